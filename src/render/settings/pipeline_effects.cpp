#include "render/settings/pipeline_effects.h"

#include "core/game_layer.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/object_outline.h"
#include "render/settings/reflection_render.h"
#include "render/settings/render_pipeline.h"

namespace qx {
namespace {

constexpr PropertyId kOutlineOffset = "_OutlineOffset", kOutlineKeyword = "_OUTLINE";
constexpr PropertyId kReflectionSkyFlip = "_ReflectionSkyFilp";
constexpr float kOutlineWidthScale = 1.5f;

int outlines_drawn = 0;

const Ref<Material>& OutlineMaterial() {
  static auto& material = *new Ref<Material>(MakeAsset<Material>(Shader::BuiltIn("outline")));
  return material;
}

// Only the game camera draws this layer, so only it outlines.
constexpr int kOutlineLayer = GameLayer::LAYER_POSTPROCESSING;

// A material with a depth-only pass lays its silhouette down as its depth would be, cut-outs, wind and fades
// and all; any other is drawn whole.
const Ref<Material>& SilhouetteOf(const Ref<Material>& material) {
  return material->shader && material->HasPass(material->shader->depth_pass) ? material : OutlineMaterial();
}

// Each record lays its silhouette into the camera's effect texture, from which the post-processing draws the
// rim. A renderer is drawn as it is drawn in this frame, so a skinned model is outlined in its pose.
void DrawOutline(const ObjectOutlineStats& record) {
  if (!record.OutlineMaterial) return;
  const Ref<Material>& material = SilhouetteOf(record.OutlineMaterial);
  if (record.OutlineRender) {
    Graphics::DrawRenderer(record.OutlineRender, material, kOutlineLayer, true);
    ++outlines_drawn;
  } else if (record.OutlineMesh) {
    const Matrix4 matrices[] = {record.OutlineRTS};
    for (int sub_mesh = 0; sub_mesh < record.OutlineMesh->SubMeshCount(); ++sub_mesh) {
      Graphics::DrawInstanced(record.OutlineMesh, material, matrices,
                              {.block = record.MaterialBlock,
                               .shadows = ShadowCasting::Off,
                               .receive_shadows = false,
                               .layer = kOutlineLayer,
                               .sub_mesh = sub_mesh,
                               .effect = true});
    }
    ++outlines_drawn;
  }
}

// Water is drawn once its reflection is ready, and never into the reflection itself.
void DrawWater(const RenderVisibleInfo& info) {
  const auto* renderer = info.Render ? dynamic_cast<const MeshRenderer*>(&*info.Render) : nullptr;
  if (!renderer || !renderer->mesh || !info.Visible || !renderer->Object().IsActiveInHierarchy()) return;
  const Matrix4 matrices[] = {renderer->Object().LocalToWorld()};
  for (int sub_mesh = 0; sub_mesh < renderer->mesh->SubMeshCount(); ++sub_mesh) {
    const Ref<Material>& material =
        renderer->materials.empty()
            ? nullptr
            : renderer->materials[std::min<size_t>(sub_mesh, renderer->materials.size() - 1)];
    if (!material) continue;
    Graphics::DrawInstanced(renderer->mesh, material, matrices,
                            {.block = &renderer->properties,
                             .shadows = ShadowCasting::Off,
                             .receive_shadows = renderer->receive_shadows,
                             .layer = renderer->Object().Layer(),
                             .sub_mesh = sub_mesh});
  }
}

}  // namespace

void PipelineEffects::BeginFrame() {
  outlines_drawn = 0;
  // The queue holds this frame's records until the next frame fills it, so that a picture that is taken again
  // after the frame, as a screenshot is, shows them too. What an earlier frame queued is not drawn again.
  std::vector<ObjectOutlineStats>& queue = GameOutlineObjects();
  if (OutlineQueueFrame() != Time::FrameCount()) queue.clear();
  for (const ObjectOutlineStats& record : queue) DrawOutline(record);
  for (const RenderVisibleInfo& info : EngineRenderSettings::ReflectionPassAddtionRenders) DrawWater(info);
}

void PipelineEffects::BeginCamera(Camera& camera, bool game_camera) {
  ShaderGlobals().SetKeyword(kOutlineKeyword, false);
  const bool sky_pass = RenderPipeline::Asset().Reflection == ReflectionQuality::Skybox_SkyPass;
  ShaderGlobals().SetFloat(kReflectionSkyFlip, sky_pass ? 1.0f : 0.0f);
  if (sky_pass) SkyReflectionPass::BeginCamera(camera);
  camera.draw_effects = game_camera && outlines_drawn > 0;
  if (!camera.draw_effects) return;
  const Vector2 params = RenderPipeline::Asset().OutlineParams;
  const float pixels = params.x + params.y * EngineRenderSettings::RenderScale;
  ShaderGlobals().SetVector(kOutlineOffset, {kOutlineWidthScale * pixels, 1, 0, 0});
  ShaderGlobals().SetKeyword(kOutlineKeyword, true);
}

void PipelineEffects::EndCamera(Camera& camera) {
  camera.draw_effects = false;
  SkyReflectionPass::EndCamera(camera);
}

int PipelineEffects::OutlinesDrawn() { return outlines_drawn; }

}  // namespace qx
