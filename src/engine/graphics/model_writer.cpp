/*
 * Turns a model into a binary glTF container in memory: one JSON text, then one block of raw
 * bytes. Each Add method appends to a named top-level list and returns the new item's index, which
 * its caller embeds in the item that refers to it. Nodes instead keep the model's own numbering,
 * so they can name each other before they are written. Vertex data, key times and PNG images reach
 * the shared block through AddView. State gathers over one Write, which moves the lists out at its
 * end.
 */
#include "engine/base/json.h"
#include "engine/graphics/model.h"

namespace qx {
namespace {

// The format's numbers for kinds of components.
constexpr int kByte = 5121, kShort = 5123, kInteger = 5125, kFloat = 5126;

template <int N>
Json ArrayOf(const VectorN<N>& vector) {
  return Json::Array(&vector[0], &vector[0] + N);
}

template <class List, class Convert>
auto Converted(const List& list, Convert convert) {
  // The decltype never evaluates list[0], so an empty list is fine and gives an empty vector.
  std::vector<decltype(convert(list[0]))> converted;
  for (const auto& item : list) converted.push_back(convert(item));
  return converted;
}

class ModelWriter {
 public:
  Bytes Write(const Model& model) {
    Json::Array tops;
    // Nodes are added in the model's order, one per step, so a node's index in the file equals its
    // index here. Children, joints and animation channels rely on that.
    for (int i = 0; i < std::ssize(model.nodes); ++i) {
      AddNode(model, i);
      if (model.nodes[i].parent < 0) tops.push_back(i);
    }
    for (const Model::Animation& animation : model.animations) AddAnimation(animation);
    Add("scenes", Json::Object{{"nodes", tops}});
    // Container makes the same test, so the buffer's entry and its chunk appear together or not at
    // all.
    if (!binary_.empty()) Add("buffers", Json::Object{{"byteLength", binary_.size()}});

    Json json = Json::Object{{"asset", Json::Object{{"version", "2.0"}}}, {"scene", 0}};
    for (auto& [name, list] : lists_) json.Set(name, std::move(list));
    std::string text = json.Dump();
    // Chunks must end on a multiple of four, and trailing spaces are harmless in JSON: 45 bytes
    // become 48.
    text.resize((text.size() + 3) / 4 * 4, ' ');
    return Container(AsBytes(text));
  }

 private:
  Bytes Container(ByteView json) const {
    Bytes file;
    const auto add_bytes = [&](ByteView bytes) { file.insert(file.end(), bytes.begin(), bytes.end()); };
    const auto add_number = [&](size_t n) {
      add_bytes(std::bit_cast<std::array<uint8_t, 4>>(static_cast<uint32_t>(n)));
    };
    // The total counts the file header (12 bytes) and a header of 8 for each chunk. With 48 bytes
    // of JSON and 100 of data it is 20 + 48 + 8 + 100 = 176.
    add_bytes(AsBytes("glTF")), add_number(2),
        add_number(20 + json.size() + (binary_.empty() ? 0 : 8 + binary_.size()));
    add_number(json.size()), add_bytes(AsBytes("JSON")), add_bytes(json);
    // The length of 4 takes in the terminating NUL, which the chunk's type needs as its fourth
    // byte. AddView has already padded the data.
    if (!binary_.empty()) add_number(binary_.size()), add_bytes(AsBytes({"BIN", 4})), add_bytes(binary_);
    return file;
  }

  int Add(const std::string& list, Json item) {
    lists_[list].push_back(std::move(item));
    return static_cast<int>(lists_[list].size()) - 1;
  }

  template <class T>
  int AddView(const std::vector<T>& values) {
    const size_t offset = binary_.size(), length = values.size() * sizeof(T);
    // Rounding up keeps the block a multiple of four long, so the next view starts aligned. Six
    // bytes take up eight, while byteLength still says six.
    binary_.resize(offset + (length + 3) / 4 * 4);
    if (length > 0) std::memcpy(&binary_[offset], values.data(), length);
    return Add("bufferViews", Json::Object{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}});
  }

  template <class T>
  int AddData(const std::vector<T>& values, const char* type, int component = kFloat, Json more = {}) {
    more.Set("bufferView", AddView(values));
    more.Set("count", values.size());
    more.Set("type", type);
    more.Set("componentType", component);
    return Add("accessors", std::move(more));
  }

  int AddVectors(const std::vector<Vector3>& vectors) {
    const auto mirrored = Converted(vectors, [](const Vector3& v) { return v * kMirror; });
    // The bounds must describe the values as stored, so they are taken after mirroring: on a
    // negated axis, 2 to 5 becomes -5 to -2. An empty list throws here.
    Vector3 min = mirrored.at(0), max = min;
    for (const Vector3& v : mirrored) min = glm::min(min, v), max = glm::max(max, v);
    return AddData(mirrored, "VEC3", kFloat, Json::Object{{"min", ArrayOf(min)}, {"max", ArrayOf(max)}});
  }

  // A primitive has vertices of its own, so each sub-mesh takes the run of them that it uses.
  Json AddPrimitive(const Mesh& mesh, SubMesh part) {
    std::vector<uint32_t> indices(mesh.indices.begin() + part.first,
                                  mesh.indices.begin() + part.first + part.count);
    if (indices.empty()) throw Error("the mesh \"{}\" has an empty part", mesh.Name());
    // For a range, minmax returns copies, so low stays put while the loop below changes the
    // indices. Indices 7, 5, 6 give low 5 and high 7, become 2, 0, 1, and vertices 5 to 7 are
    // copied.
    const auto [low, high] = std::ranges::minmax(indices);
    for (uint32_t& index : indices) index -= low;
    // Mirroring turns triangles inside out, and swapping two corners turns them back: 2, 0, 1
    // becomes 2, 1, 0. This takes the indices in threes.
    for (size_t i = 0; i < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    const auto used = [&](const auto& list) {
      return std::vector(list.begin() + low, list.begin() + high + 1);
    };
    // Serves the mesh and its blend shapes alike, so both are cut to the same vertices and
    // mirrored the same way.
    const auto add_shape = [&](const auto& shape) {
      Json attributes = Json::Object{};
      if (!shape.positions.empty()) attributes.Set("POSITION", AddVectors(used(shape.positions)));
      if (!shape.normals.empty()) attributes.Set("NORMAL", AddVectors(used(shape.normals)));
      return attributes;
    };

    Json attributes = add_shape(mesh);
    // The format measures v from the top of the image, so 0.25 becomes 0.75.
    if (!mesh.uvs.empty())
      attributes.Set(
          "TEXCOORD_0",
          AddData(Converted(used(mesh.uvs), [](Vector2 uv) { return Vector2(uv.x, 1 - uv.y); }), "VEC2"));
    if (!mesh.colors.empty())
      attributes.Set("COLOR_0",
                     AddData(used(mesh.colors), "VEC4", kByte, Json::Object{{"normalized", true}}));
    if (!mesh.bone_weights.empty()) {
      const auto vertices = used(mesh.bone_weights);
      // Bones and weights are interleaved per vertex in the mesh, so they are split into two
      // packed lists.
      attributes.Set("JOINTS_0", AddData(Converted(vertices, [](const BoneWeights& v) { return v.bones; }),
                                         "VEC4", kShort));
      attributes.Set("WEIGHTS_0",
                     AddData(Converted(vertices, [](const BoneWeights& v) { return v.weights; }), "VEC4"));
    }
    Json primitive =
        Json::Object{{"attributes", attributes}, {"indices", AddData(indices, "SCALAR", kInteger)}};
    if (!mesh.blend_shapes.empty()) primitive.Set("targets", Converted(mesh.blend_shapes, add_shape));
    return primitive;
  }

  int AddMaterial(const Material& material) {
    // Keyed by address, so a material that several parts share is written once.
    if (materials_.contains(&material)) return materials_[&material];
    Json surface =
        Json::Object{{"baseColorFactor", ArrayOf(material.GetVector(kColorProperty))}, {"metallicFactor", 0}};
    if (const Ref<Texture>& texture = material.GetTexture(kTextureProperty)) {
      const int image = Add("images", Json::Object{{"bufferView", AddView(texture->Pixels().EncodePng())},
                                                   {"mimeType", "image/png"}});
      surface.Set("baseColorTexture",
                  Json::Object{{"index", Add("textures", Json::Object{{"source", image}})}});
    }
    // The keyword is tested first, so a cut-out material stays MASK even when its queue lies past
    // the opaque ones.
    const char* mode = material.HasKeyword("_ALPHATEST_ON")  ? "MASK"
                       : material.Queue() > kLastOpaqueQueue ? "BLEND"
                                                             : "OPAQUE";
    return materials_[&material] =
               Add("materials",
                   Json::Object{{"name", material.Name()},
                                {"pbrMetallicRoughness", surface},
                                {"emissiveFactor", ArrayOf(Vector3(material.GetVector("_EmissionColor")))},
                                {"alphaMode", mode},
                                {"doubleSided", material.Has("_Cull") && material.GetFloat("_Cull") == 0}});
  }

  // Written anew for each node, as the primitives carry that node's materials.
  int AddMesh(const Model::Node& node) {
    const Mesh& mesh = *node.mesh;
    mesh.Validate();
    Json::Array primitives;
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
      primitives.push_back(AddPrimitive(mesh, mesh.GetSubMesh(i)));
      if (HasIndex(node.materials, i) && node.materials[i])
        primitives.back().Set("material", AddMaterial(*node.materials[i]));
    }
    Json json =
        Json::Object{{"name", mesh.Name().empty() ? node.name : mesh.Name()}, {"primitives", primitives}};
    // The names follow the order of each primitive's targets, which is all that links the two.
    const auto names = Converted(mesh.blend_shapes, [](const BlendShape& shape) { return Json(shape.name); });
    if (!names.empty()) json.Set("extras", Json::Object{{"targetNames", names}});
    return Add("meshes", std::move(json));
  }

  void AddNode(const Model& model, int index) {
    const Model::Node& node = model.nodes[index];
    // Spelled out by component, since the format wants x, y, z, w whatever order the quaternion
    // has in memory.
    const Vector4 rotation(node.rotation.x, node.rotation.y, node.rotation.z, node.rotation.w);
    Json json = Json::Object{{"name", node.name},
                             {"translation", ArrayOf(node.position * kMirror)},
                             {"rotation", ArrayOf(rotation * kMirrorRotation)},
                             {"scale", ArrayOf(node.scale)}};
    Json::Array children;
    // Nodes know only their parent, so finding children takes a scan of all nodes for each one.
    for (int i = 0; i < std::ssize(model.nodes); ++i) {
      if (model.nodes[i].parent == index) children.push_back(i);
    }
    if (!children.empty()) json.Set("children", children);
    if (node.mesh) json.Set("mesh", AddMesh(node));
    // A node with bones must also have a mesh, whose bind poses match the joints by position.
    if (!node.bones.empty()) {
      json.Set("skin",
               Add("skins", Json::Object{{"joints", Json::Array(node.bones.begin(), node.bones.end())},
                                         {"inverseBindMatrices",
                                          AddData(Converted(node.mesh->bind_poses, Mirrored), "MAT4")}}));
    }
    Add("nodes", std::move(json));
  }

  void AddAnimation(const Model::Animation& animation) {
    using Target = Model::Channel::Target;
    // Indexed by the value of Target, so the order must follow that enum.
    constexpr const char* kPaths[] = {"translation", "rotation", "scale"};
    Json::Array samplers, channels;
    for (const Model::Channel& channel : animation.channels) {
      const Vector3 mirror = channel.target == Target::Position ? kMirror : kOne;
      const int output =
          channel.target == Target::Rotation
              ? AddData(Converted(channel.values, [](const Vector4& v) { return v * kMirrorRotation; }),
                        "VEC4")
              : AddData(Converted(channel.values, [&](const Vector4& v) { return Vector3(v) * mirror; }),
                        "VEC3");
      // Takes the first and last times as the bounds, which needs keys in ascending order. A
      // channel without keys throws.
      const Json range =
          Json::Object{{"min", Json::Array{channel.times.at(0)}}, {"max", Json::Array{channel.times.back()}}};
      const Json target =
          Json::Object{{"node", channel.node}, {"path", kPaths[static_cast<int>(channel.target)]}};
      // The size is read before the sampler is pushed, so it is the index that sampler is about to
      // get. Swapping these two steps would make each channel point one too far.
      channels.push_back(Json::Object{{"sampler", samplers.size()}, {"target", target}});
      samplers.push_back(Json::Object{{"input", AddData(channel.times, "SCALAR", kFloat, range)},
                                      {"output", output},
                                      {"interpolation", channel.stepped ? "STEP" : "LINEAR"}});
    }
    Add("animations", Json::Object{{"name", animation.name}, {"samplers", samplers}, {"channels", channels}});
  }

  std::map<std::string, Json::Array> lists_;
  std::map<const Material*, int> materials_;
  // Its length is a multiple of four between calls of AddView.
  Bytes binary_;
};

}  // namespace

Bytes Model::Encode() const { return ModelWriter().Write(*this); }

}  // namespace qx
