#include "engine/graphics/camera.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"

namespace qx {

void RegisterRender() {
  FrameLoop::On(Stage::Layout).Add([] {
    if (const Handle<Camera> camera = Camera::Main())
      CameraHelper::CameraPosition = camera->Object().Position();
  });
}

}  // namespace qx
