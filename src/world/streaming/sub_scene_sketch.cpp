#include "world/streaming/sub_scene_sketch.h"

#include "core/game_layer.h"
#include "engine/assets/template.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "world/streaming/world_assets.h"

namespace qx {
namespace {

Ref<Material>& sSketchMaterial = *new Ref<Material>;

// Sketches bring their colours in their vertices.
const Ref<Material>& GetSketchMaterial() {
  if (!sSketchMaterial) sSketchMaterial = MakeAsset<Material>(Shader::BuiltIn("lit"));
  return sSketchMaterial;
}

}  // namespace

SubSceneSketch::SubSceneSketch(const SubSceneIndex& index)
    : SceneIndex(index),
      SceneSketchRes(TileFile::BasePath<PoolText>(SubSceneManager::ActivedMapName, index.X, index.Z) +
                     TileFile::kSketch) {
  LoadWorldAsset<Template>(SceneSketchRes, [self = Handle(this), path = SceneSketchRes](const auto& sketch) {
    if (!self) return ResourceManager::ClearResourceFromCache<Template>(path);
    if (sketch) self->Show(*sketch);
  });
}

SubSceneSketch::~SubSceneSketch() {
  ResourceManager::ClearResourceFromCache<Template>(SceneSketchRes);
  if (object_) object_->DestroyNow();
}

void SubSceneSketch::Show(const Template& sketch) {
  object_ = sketch.Instantiate();
  // Made in place, so that the name goes into the room of the copy's own, which is longer.
  char name[64];
  const auto made =
      fmt::format_to_n(name, sizeof name, "Terrain_{}_{}_tersketch", SceneIndex.X, SceneIndex.Z);
  object_->SetName({name, made.out});
  ResetSceneSketch();
  // Walked in place of a list of them: a change of layer or material, and what components do about it, adds,
  // removes and switches off nothing in the tree, so the walk meets the same renderers.
  object_->WalkComponents(SceneObject::Scope::Descendants, Inactive::Skip, [](Component& component) {
    if (auto* renderer = dynamic_cast<Renderer*>(&component)) {
      renderer->Object().SetLayer(GameLayer::LAYER_TREEAIN);
      renderer->SetSharedMaterial(GetSketchMaterial());
      renderer->shadows = ShadowCasting::Off;
      renderer->receive_shadows = false;
    }
    return true;
  });
}

void SubSceneSketch::ResetSceneSketch() {
  if (!object_) return;
  object_->SetLocalPosition(SceneIndex.ClientPosition());
  object_->SetLocalScale(kOne);
  object_->SetLayer(GameLayer::LAYER_TREEAIN);
}

void SubSceneSketch::ReleaseSketchMaterial() { sSketchMaterial = nullptr; }

}  // namespace qx
