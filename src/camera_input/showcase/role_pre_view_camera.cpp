#include "camera_input/showcase/role_pre_view_camera.h"

#include "core/scene_object_helper.h"
#include "engine/base/text.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/engine_render_settings.h"

namespace qx {

QX_TYPE(RolePreViewCamera, Component) {}

void RolePreViewCamera::OnEnable() {
  HideFrameLines();
  if (!CurrentCamera) {
    CurrentCamera = Object().GetOrAddComponent<Camera>();
    CurrentCamera->background = kClear;
    CurrentCamera->near_clip = 0.3f;
    CurrentCamera->far_clip = 5;
  }
  CameraDataHelper::SetFastCameraData(*CurrentCamera);
  CurrentCamera->SetEnabled(true);
}

void RolePreViewCamera::OnDisable() {
  if (CurrentCamera) CurrentCamera->SetEnabled(false);
}

void RolePreViewCamera::HideFrameLines() {
  for (Handle<SceneObject> frame = Object(); frame; frame = frame->Parent()) {
    if (!Contains(frame->Name(), "ECGPreViewFrame")) continue;
    if (const Handle<SceneObject> lines = SceneObjectHelper::GetSceneObject(frame, "LineAniObj"))
      lines->SetActive(false);
  }
}

Ref<RenderTexture> RolePreViewCamera::GetMainTexture(int width, int height) {
  const float scale = EngineRenderSettings::RenderScale;
  const auto scaled = [&](int side) { return FloorToInt(scale * static_cast<float>(side)); };
  const TargetSpec spec{.width = scaled(width), .height = scaled(height), .depth_buffer = true};
  if (CurrentRenderTexture && CurrentRenderTexture->Spec() == spec) return CurrentRenderTexture;

  const Ref<RenderTexture> texture = MakeAsset<RenderTexture>(spec);
  texture->SetName("_PreviewRenderTexture");
  ReleaseTexture();
  if (!CurrentCamera) CurrentCamera = Object().GetOrAddComponent<Camera>();
  CurrentCamera->target = CurrentRenderTexture = texture;
  CurrentCamera->depth = -10;
  CurrentCamera->clear = ClearMode::Color;
  return texture;
}

void RolePreViewCamera::ReleaseTexture() {
  if (CurrentRenderTexture) CurrentRenderTexture->Destroy();
  CurrentRenderTexture = nullptr;
}

}  // namespace qx
