/*
 * Turns a decoded model into the assets that callers ask for: a template of scene objects, a
 * single mesh or a single material. The loaders fetch the whole Model through Model::Of and pick
 * their part from its nodes. BuildTree turns the flat node list into a hierarchy and adds the
 * renderers.
 */
#include "engine/graphics/model.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/template.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

Ref<Asset> LoadTemplate(AssetFile& file) {
  const Ref<Model> model = Model::Of(file);
  return MakeAsset<Template>(model->BuildTree(model->Name()));
}

Ref<Asset> LoadMesh(AssetFile& file) {
  const Ref<Model> model = Model::Of(file);
  // Without a part name the first mesh in node order is taken. With one, either the mesh's or the
  // node's name may match, and the earliest node wins.
  for (const Model::Node& node : model->nodes) {
    if (node.mesh && (file.part.empty() || node.mesh->Name() == file.part || node.name == file.part))
      return node.mesh;
  }
  throw Error("there is no such mesh");
}

Ref<Asset> LoadMaterial(AssetFile& file) {
  const Ref<Model> model = Model::Of(file);
  for (const Model::Node& node : model->nodes) {
    for (const Ref<Material>& material : node.materials) {
      if (material && material->Name() == file.part) return material;
    }
  }
  throw Error("there is no such material");
}

// Needs a node with a mesh, and parents already linked, since the search for the root bone walks
// the hierarchy.
void AddRenderer(const Model::Node& node, SceneObject& object, std::span<SceneObject* const> objects) {
  if (node.bones.empty() && node.mesh->blend_shapes.empty()) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = node.mesh;
    renderer.materials.assign(node.materials.begin(), node.materials.end());
    return;
  }
  auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
  renderer.mesh = node.mesh;
  renderer.materials.assign(node.materials.begin(), node.materials.end());
  for (const int bone : node.bones) {
    renderer.bones.push_back(objects[bone]);
    // Climbs to the topmost bone: with a hand listed before the arm that holds it, the root moves
    // from hand to arm. Bones on separate branches leave it alone.
    if (!renderer.root_bone || renderer.root_bone->IsWithin(*objects[bone]))
      renderer.root_bone = objects[bone];
  }
}

}  // namespace

QX_TYPE(Model, Asset) {}

Ref<Model> Model::Of(AssetFile& file) {
  // The things inside one file tend to be loaded one after another, so the last one read is kept.
  static std::mutex mutex;
  static auto& last = *new Ref<Model>;
  // Loaded outside the lock, so a slow read does not hold up other threads; the lock guards only
  // `last`.
  const Ref<Model> model = file.Load<Model>(file.path);
  const std::lock_guard lock(mutex);
  return last = model;
}

void Model::RegisterLoaders() {
  for (const char* ending : {".glb", ".gltf"}) {
    RegisterAssetLoader(ending, TypeOf<Template>(), LoadTemplate);
    RegisterAssetLoader(ending, TypeOf<Mesh>(), LoadMesh);
    RegisterAssetLoader(ending, TypeOf<Material>(), LoadMaterial);
    RegisterAssetLoader(ending, TypeOf<Model>(),
                        [](AssetFile& file) -> Ref<Asset> { return Decode(file.Read()); });
  }
}

std::unique_ptr<SceneObject> Model::BuildTree(std::string root_name) const {
  std::unique_ptr<SceneObject> root = SceneObject::CreateDormant(std::move(root_name));
  std::vector<SceneObject*> objects;
  // All objects exist before any is linked, because a node's parent may come later in the list.
  for (const Node& node : nodes) objects.push_back(&SceneObject::Create(node.name, *root));
  for (size_t i = 0; const Node& node : nodes) {
    SceneObject& object = *objects[i++];
    if (node.parent >= 0) object.SetParent(objects[node.parent], Keep::Local);
    object.SetLocalPose(node.position, Normalized(node.rotation), node.scale);
  }
  // A pass of its own, since a skin may name any node as a bone and needs the final hierarchy.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].mesh) AddRenderer(nodes[i], *objects[i], objects);
  }
  return root;
}

// Gives "hips/spine/head" for a head two levels down. The recursion ends only if the parents form
// no circle, which Decode checks.
std::string Model::PathOf(int node) const {
  const Node& last = nodes.at(node);
  return last.parent < 0 ? last.name : PathOf(last.parent) + "/" + last.name;
}

}  // namespace qx
