#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class RenderTexture;

// Draws a role into a texture for the interface to show.
class RolePreViewCamera : public Component {
 public:
  // For an area of that many pixels, at the render scale. Another size destroys the last texture.
  Ref<RenderTexture> GetMainTexture(int width, int height);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseTexture(); }

 private:
  void HideFrameLines();
  void ReleaseTexture();

  Handle<Camera> CurrentCamera;
  Ref<RenderTexture> CurrentRenderTexture;
};

}  // namespace qx
