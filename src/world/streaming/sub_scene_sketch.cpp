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
      SceneSketchRes(TileFile::BasePath(SubSceneManager::ActivedMapName, index.X, index.Z) +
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
  object_->SetName(fmt::format("Terrain_{}_{}_tersketch", SceneIndex.X, SceneIndex.Z));
  ResetSceneSketch();
  for (const Handle<Renderer>& renderer : object_->GetComponentsInChildren<Renderer>()) {
    renderer->Object().SetLayer(GameLayer::LAYER_TREEAIN);
    renderer->SetSharedMaterial(GetSketchMaterial());
    renderer->shadows = ShadowCasting::Off;
    renderer->receive_shadows = false;
  }
}

void SubSceneSketch::ResetSceneSketch() {
  if (!object_) return;
  object_->SetLocalPosition(SceneIndex.ClientPosition());
  object_->SetLocalScale(kOne);
  object_->SetLayer(GameLayer::LAYER_TREEAIN);
}

void SubSceneSketch::ReleaseSketchMaterial() { sSketchMaterial = nullptr; }

}  // namespace qx
