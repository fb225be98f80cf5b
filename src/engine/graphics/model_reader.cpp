/*
 * Decodes glTF bytes into a Model, converting to the engine's space on the way. The constructor
 * parses the document with tinygltf, and Read then goes through materials, nodes with their
 * meshes, parent links and animations in that order. Numbers come out of the buffers through Each,
 * which checks ranges and widens them to double, and pass through small converters that mirror or
 * flip them. References between parts of the document go through Item, so a bad index becomes an
 * error instead of a stray read. Damage is reported by throwing.
 */
#include <tiny_gltf.h>

#include "engine/graphics/model.h"

namespace qx {
namespace {

// Bounds the walk up the parents in LinkNodes, which would not end in a circle.
constexpr int kMaxNodeDepth = 128;

template <class List>
auto& Item(List& list, int index) {
  if (!HasIndex(list, index)) throw Error("the model refers to something that it does not hold");
  return list[index];
}

template <class T>
T Unaligned(const uint8_t* bytes) {
  T value;
  // Copied byte by byte, since a file's offsets need not suit the alignment of T.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Returns double because it holds each 32-bit index exactly, where a float would do so only up to
// 2^24.
double NumberAt(const uint8_t* bytes, const tinygltf::Accessor& accessor) {
  const auto scaled = [&]<class T>(T value) {
    // Signed types reach one step further below zero than above: a byte of -128 gives -128 / 127,
    // just under -1, and is held at -1. An unsigned byte of 255 gives 1.
    return accessor.normalized ? std::max(value / double{std::numeric_limits<T>::max()}, -1.0) : value;
  };
  // clang-format off
  switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return scaled(Unaligned<int8_t>(bytes));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return scaled(Unaligned<uint8_t>(bytes));
    case TINYGLTF_COMPONENT_TYPE_SHORT: return scaled(Unaligned<int16_t>(bytes));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return scaled(Unaligned<uint16_t>(bytes));
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Unaligned<uint32_t>(bytes);
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return static_cast<double>(Unaligned<float>(bytes));
  }
  // clang-format on
  throw Error("the model has numbers of an unknown kind");
}

// Takes at most four numbers and leaves the rest of `vector` as passed in, so a colour of three
// numbers gets an alpha of 1 and an empty list gives the default. Infinities and values that are
// not numbers stop here, before they reach bounds or poses.
Vector4 VectorOf(std::span<const double> numbers, Vector4 vector = {0, 0, 0, 1}) {
  for (int i = 0; i < std::min<int>(4, static_cast<int>(numbers.size())); ++i)
    vector[i] = static_cast<float>(numbers[i]);
  if (!IsFinite(vector)) throw Error("the model has a number that is not finite");
  return vector;
}

Matrix4 MatrixOf(std::span<const double> numbers) {
  if (numbers.size() != 16) throw Error("the model has a malformed matrix");
  // The numbers come column by column, and VectorOf reads just the first four of each remainder.
  // Mirroring on both sides turns a shift of (5, 0, 0) into (-5, 0, 0).
  return Mirrored({VectorOf(numbers), VectorOf(numbers.subspan(4)), VectorOf(numbers.subspan(8)),
                   VectorOf(numbers.subspan(12))});
}

Vector3 MirroredVector(std::span<const double> numbers) { return Vector3(VectorOf(numbers)) * kMirror; }

class ModelReader {
 public:
  explicit ModelReader(ByteView glb) {
    tinygltf::TinyGLTF parser;
    // Empty callbacks leave the parser no way to open files that the document names.
    parser.SetFsCallbacks({});
    // Images stay encoded as they are parsed. ReadMaterial decodes those that a base colour uses.
    parser.SetImageLoader(KeepEncodedImage, nullptr);
    std::string error, warning;
    const auto size = static_cast<unsigned>(glb.size());
    // The text form must have its buffers inside, since the parser is given no files.
    const bool parsed =
        AsText(glb).starts_with('{')
            ? parser.LoadASCIIFromString(&file_, &error, &warning, AsText(glb).data(), size, "")
            : parser.LoadBinaryFromMemory(&file_, &error, &warning, glb.data(), size);
    if (!parsed) throw Error("this is no glTF file: {}", Trim(error));
  }

  // Call it once for each reader, as it appends to materials_. The materials come first because
  // ReadNode looks them up by index.
  Ref<Model> Read() {
    for (const tinygltf::Material& material : file_.materials) materials_.push_back(ReadMaterial(material));
    const Ref<Model> model = MakeAsset<Model>();
    for (const tinygltf::Node& node : file_.nodes) model->nodes.push_back(ReadNode(node));
    // Has to wait until every node is there, since children may stand later in the list than their
    // parent.
    LinkNodes(model->nodes);
    for (const tinygltf::Animation& animation : file_.animations)
      model->animations.push_back(ReadAnimation(animation));
    return model;
  }

 private:
  static bool KeepEncodedImage(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                               const unsigned char* bytes, int size, void*) {
    image->image.assign(bytes, bytes + size);
    return true;
  }

  // Hands over the numbers of each element in turn.
  void Each(int index, FunctionRef<void(std::span<const double>)> take) const {
    const tinygltf::Accessor& accessor = Item(file_.accessors, index);
    if (accessor.sparse.isSparse) throw Error("the model has sparse data, which cannot be read");
    const tinygltf::BufferView& view = Item(file_.bufferViews, accessor.bufferView);
    // A data view without a buffer has an index below 0, which Item refuses.
    const Bytes& buffer = Item(file_.buffers, view.buffer).data;
    const int stride = accessor.ByteStride(view), width = tinygltf::GetNumComponentsInType(accessor.type);
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    const size_t start = view.byteOffset + accessor.byteOffset;
    // Leaves before the range check, whose count - 1 would wrap round for an empty accessor.
    if (accessor.count == 0) return;
    // Each offset and the count are first held to the buffer's size, so that the sum after them
    // cannot wrap round and seem to fit. The last element needs only its own width, not a whole
    // stride, so interleaved data may end right after it.
    if (std::min({stride, width, size}) <= 0 ||
        std::max({view.byteOffset, accessor.byteOffset, accessor.count}) > buffer.size() ||
        start + (accessor.count - 1) * stride + width * size > buffer.size())
      throw Error("the model's data lies outside its buffer");
    std::array<double, 16> numbers;
    for (size_t i = 0; i < accessor.count; ++i) {
      for (int n = 0; n < width; ++n) numbers[n] = NumberAt(&buffer[start + i * stride + n * size], accessor);
      take(std::span(numbers).first(width));
    }
  }

  // Appends a primitive's values. Where only some primitives have them, the others get defaults.
  template <class T, class Convert>
  void Append(std::vector<T>& list, size_t first, const std::map<std::string, int>& attributes,
              const char* name, Convert convert) const {
    if (!attributes.contains(name)) return;
    // Fills the gap that earlier primitives without this attribute left: if 100 vertices had no
    // texture coordinates, the next ones start at 100. A list that ran past its vertices is cut
    // back the same way. Gaps at the end are closed in ReadMesh.
    list.resize(first);
    Each(attributes.at(name), [&](std::span<const double> numbers) { list.push_back(convert(numbers)); });
  }

  void ReadWeights(MeshData& mesh, size_t first, const std::map<std::string, int>& attributes) const {
    std::vector<Vector4> bones, weights;
    const auto plain = [](std::span<const double> numbers) { return VectorOf(numbers); };
    Append(bones, 0, attributes, "JOINTS_0", plain);
    Append(weights, 0, attributes, "WEIGHTS_0", plain);
    // Bones and weights mean something only in pairs, so a primitive with just one of them counts
    // as unskinned.
    if (bones.empty() || bones.size() != weights.size()) return;
    mesh.bone_weights.resize(first);
    for (size_t v = 0; v < bones.size(); ++v) {
      std::array order{0, 1, 2, 3};
      // Sorts positions rather than weights, so that each bone can follow its weight.
      std::ranges::sort(order, std::greater(), [&](int i) { return weights[v][i]; });
      BoneWeights& vertex = mesh.bone_weights.emplace_back();
      const float sum = Dot(weights[v], Vector4(1));
      // Bones (5, 3, 9, 9) with weights (0.2, 0.6, 0, 0) sum to 0.8 and become bones (3, 5, 0, 0)
      // with (0.75, 0.25, 0, 0). A vertex whose weights sum to 0 keeps the default, bone 0 in
      // full.
      for (int i = 0; i < 4 && sum > 0; ++i) {
        vertex.weights[i] = weights[v][order[i]] / sum;
        // The bone of an unused slot stays 0, since whatever number the file has there could fail
        // Validate.
        if (vertex.weights[i] > 0) vertex.bones[i] = TruncateToInt<uint16_t>(bones[v][order[i]]);
      }
    }
  }

  void ReadPrimitive(MeshData& mesh, const tinygltf::Primitive& primitive) const {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
      throw Error("the model has something other than triangles");
    // Taken before anything is appended: they are where this primitive's vertices and indices
    // begin.
    const uint32_t first = mesh.VertexCount(), first_index = static_cast<uint32_t>(mesh.indices.size());
    const auto& attributes = primitive.attributes;
    Append(mesh.positions, first, attributes, "POSITION", MirroredVector);
    Append(mesh.normals, first, attributes, "NORMAL", MirroredVector);
    Append(mesh.uvs, first, attributes, "TEXCOORD_0",
           [](auto n) { return Vector2(VectorOf(n).x, 1 - VectorOf(n).y); });
    Append(mesh.colors, first, attributes, "COLOR_0",
           [](auto n) { return Color32::From(Color::FromVector(VectorOf(n))); });
    ReadWeights(mesh, first, attributes);
    // Primitives may have different numbers of targets; the mesh gets as many shapes as the
    // largest.
    mesh.blend_shapes.resize(std::max(mesh.blend_shapes.size(), primitive.targets.size()));
    for (size_t i = 0; i < primitive.targets.size(); ++i) {
      Append(mesh.blend_shapes[i].positions, first, primitive.targets[i], "POSITION", MirroredVector);
      Append(mesh.blend_shapes[i].normals, first, primitive.targets[i], "NORMAL", MirroredVector);
    }

    // Without indices, each three vertices in a row make a triangle.
    if (primitive.indices < 0) {
      for (uint32_t v = first; v < mesh.VertexCount(); ++v) mesh.indices.push_back(v);
    } else {
      // A primitive counts from its own first vertex. After 24 earlier vertices its index 0
      // becomes 24.
      Each(primitive.indices, [&](auto n) { mesh.indices.push_back(first + TruncateToInt<uint32_t>(n[0])); });
    }
    // Mirroring x reverses the way the corners run, so (0, 1, 2) becomes (0, 2, 1) to keep facing
    // outwards. A leftover of one or two indices is not touched here and makes Validate throw.
    for (size_t i = first_index; i + 2 < mesh.indices.size(); i += 3)
      std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    // One sub-mesh for each primitive, even an empty one, so they line up with the materials that
    // ReadNode collects.
    mesh.sub_meshes.push_back({first_index, static_cast<uint32_t>(mesh.indices.size()) - first_index});
  }

  Ref<Mesh> ReadMesh(const tinygltf::Mesh& source, int skin) const {
    MeshData mesh;
    for (const tinygltf::Primitive& primitive : source.primitives) ReadPrimitive(mesh, primitive);
    // Brings a list to the vertex count if some primitive filled it, and leaves it empty if none
    // did, as Validate demands.
    const auto complete = [&](auto& list) { list.resize(list.empty() ? 0 : mesh.positions.size()); };
    // Without a skin there are no bind poses, and weights that name bones would be refused.
    if (skin < 0) mesh.bone_weights.clear();
    complete(mesh.uvs), complete(mesh.colors), complete(mesh.bone_weights);
    for (int i = 0; BlendShape & shape : mesh.blend_shapes) {
      complete(shape.positions), complete(shape.normals);
      if (!source.extras.Has("targetNames")) continue;
      const tinygltf::Value& names = source.extras.Get("targetNames");
      // Names go to the shapes in order. If there are fewer names than shapes, the rest stay
      // unnamed.
      if (static_cast<size_t>(i) < names.ArrayLen()) shape.name = names.Get(i++).Get<std::string>();
    }
    if (skin >= 0) {
      const tinygltf::Skin& bones = Item(file_.skins, skin);
      if (bones.inverseBindMatrices >= 0)
        Each(bones.inverseBindMatrices, [&](auto numbers) { mesh.bind_poses.push_back(MatrixOf(numbers)); });
      // Joints without a matrix of their own get the identity, so there is one bind pose for each
      // joint.
      mesh.bind_poses.resize(bones.joints.size(), Matrix4(1));
    }
    // Stands after the other lists are complete, because RecalculateNormals validates all of them.
    if (mesh.normals.size() != mesh.positions.size()) mesh.RecalculateNormals();
    const Ref<Mesh> asset = MakeAsset<Mesh>(std::move(mesh));
    asset->SetName(source.name);
    return asset;
  }

  Ref<Material> ReadMaterial(const tinygltf::Material& source) const {
    const Ref<Material> material = MakeAsset<Material>(Shader::BuiltIn("lit"));
    material->SetName(source.name);
    // A missing factor means white, hence the default of all ones.
    material->SetVector(kColorProperty, VectorOf(source.pbrMetallicRoughness.baseColorFactor, Vector4(1)));
    material->SetVector("_EmissionColor", VectorOf(source.emissiveFactor));
    if (const int index = source.pbrMetallicRoughness.baseColorTexture.index; index >= 0) {
      const Ref<Texture> texture =
          MakeAsset<Texture>(Image::DecodePng(Item(file_.images, Item(file_.textures, index).source).image));
      texture->mipmaps = true;
      material->SetTexture(kTextureProperty, texture);
    }
    if (source.doubleSided) material->SetInt("_Cull", static_cast<int>(CullMode::Off));
    // Any other mode leaves the shader's own blending and queue in force.
    if (source.alphaMode == "MASK") {
      material->SetKeyword("_ALPHATEST_ON", true);
      material->SetFloat("_Cutoff", static_cast<float>(source.alphaCutoff));
      material->queue = kCutoutQueue;
    } else if (source.alphaMode == "BLEND") {
      material->SetInt("_Blend", static_cast<int>(BlendMode::Alpha));
      material->SetInt("_ZWrite", 0);
      material->queue = kTransparentQueue;
    }
    return material;
  }

  static void ReadPose(Model::Node& node, const tinygltf::Node& source) {
    if (source.matrix.empty()) {
      // Under a mirrored x a turn about x stays the same and turns about y and z reverse, which is
      // why y and z change sign. A missing rotation gives (0, 0, 0, 1), no turn.
      const Vector4 rotation = VectorOf(source.rotation) * kMirrorRotation;
      node.position = MirroredVector(source.translation);
      node.rotation = Quaternion(rotation.w, rotation.x, rotation.y, rotation.z);
      // Scale is not mirrored: negating x before and after scaling cancels out.
      node.scale = VectorOf(source.scale, Vector4(1));
      return;
    }
    const Matrix4 matrix = MatrixOf(source.matrix);
    node.position = matrix[3];
    node.rotation = LookRotation(matrix[2], matrix[1]);
    // A negative determinant means the matrix mirrors, which lengths cannot show, so the sign goes
    // to x. A plain scale of (-2, 1, 1) has lengths 2, 1, 1 and determinant -2, and comes back as
    // (-2, 1, 1).
    node.scale = {Length(matrix[0]) * Sign(glm::determinant(matrix)), Length(matrix[1]), Length(matrix[2])};
  }

  Model::Node ReadNode(const tinygltf::Node& source) {
    Model::Node node{.name = source.name};
    ReadPose(node, source);
    if (source.mesh < 0) return node;
    const tinygltf::Mesh& mesh = Item(file_.meshes, source.mesh);
    // The skin is part of the key because it decides the bind poses and whether weights are kept,
    // so one mesh under two skins becomes two assets.
    Ref<Mesh>& shared = meshes_[{source.mesh, source.skin}];
    node.mesh = shared ? shared : shared = ReadMesh(mesh, source.skin);
    // A primitive without a material adds a null, so later ones keep their places.
    for (const tinygltf::Primitive& primitive : mesh.primitives)
      node.materials.push_back(primitive.material < 0 ? nullptr : Item(materials_, primitive.material));
    if (source.skin >= 0) node.bones = Item(file_.skins, source.skin).joints;
    // Called only for its check, as AddRenderer uses these indices to pick objects without one of
    // its own.
    for (const int bone : node.bones) Item(file_.nodes, bone);
    return node;
  }

  void LinkNodes(std::vector<Model::Node>& nodes) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
      // The file lists children and the Model stores parents. If two nodes claim one child, the
      // later keeps it.
      for (const int child : file_.nodes[i].children) Item(nodes, child).parent = static_cast<int>(i);
    }
    for (const Model::Node& node : nodes) {
      // Walks up from each node and counts its ancestors: 128 pass and the next one throws. A
      // circle has no top, so it always gets that far. BuildTree and PathOf depend on this.
      for (int above = node.parent, depth = 0; above >= 0; above = nodes[above].parent) {
        if (++depth > kMaxNodeDepth) throw Error("the model's nodes are nested in a circle, or too deeply");
      }
    }
  }

  Model::Animation ReadAnimation(const tinygltf::Animation& source) const {
    using Target = Model::Channel::Target;
    Model::Animation animation{.name = source.name};
    for (const tinygltf::AnimationChannel& track : source.channels) {
      if (track.target_path == "weights") continue;  // Blend shapes are set by the game.
      // Only the check is wanted. It also refuses a channel that names no node, whose index is
      // below 0.
      Item(file_.nodes, track.target_node);
      const tinygltf::AnimationSampler& sampler = Item(source.samplers, track.sampler);
      // Paths other than rotation and scale are read as positions, whose x is negated.
      const auto [target, mirror] =
          track.target_path == "rotation" ? std::pair(Target::Rotation, kMirrorRotation)
          : track.target_path == "scale"  ? std::pair(Target::Scale, Vector4(1))
                                          : std::pair(Target::Position, Vector4(kMirror, 1));
      Model::Channel channel{
          .node = track.target_node, .target = target, .stepped = sampler.interpolation == "STEP"};
      Each(sampler.input, [&](auto numbers) { channel.times.push_back(VectorOf(numbers).x); });
      // A cubic key is a value between two tangents, of which only the value is used.
      const bool cubic = sampler.interpolation == "CUBICSPLINE";
      size_t element = 0;
      Each(sampler.output, [&](auto numbers) {
        // Two cubic keys come as six elements, of which those at 1 and 4 are the values. `element`
        // advances only for cubic data.
        if (!cubic || element++ % 3 == 1) channel.values.push_back(VectorOf(numbers) * mirror);
      });
      // Comes after the tangents are dropped, so that times and values can be compared one to one.
      // Equal neighbouring times pass.
      if (channel.times.empty() || channel.times.size() != channel.values.size() ||
          !std::ranges::is_sorted(channel.times))
        throw Error("the keys of the animation \"{}\" are malformed", source.name);
      animation.channels.push_back(std::move(channel));
    }
    return animation;
  }

  tinygltf::Model file_;
  std::vector<Ref<Material>> materials_;
  std::map<std::pair<int, int>, Ref<Mesh>> meshes_;  // By mesh and skin.
};

}  // namespace

// The reader and its parsed document last only for this call.
Ref<Model> Model::Decode(ByteView glb) { return ModelReader(glb).Read(); }

}  // namespace qx
