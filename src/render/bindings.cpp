#include "core/services/worker_thread_queue.h"
#include "engine/assets/asset_loader.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/view/camera_helper.h"

namespace qx {

void RegisterInstanceBatching();
void RegisterRenderSettings();
void RegisterRenderView();

void RegisterRender() {
  RegisterInstanceBatching();
  RegisterRenderSettings();
  RegisterRenderView();
  RegisterAssetLoader(".instances.asset.bytes", TypeOf<GameAssetInstances>(),
                      [](AssetFile& file) -> Ref<Asset> { return GameAssetInstances::Decode(file.Read()); });
  // The instance renderer refreshes the camera cache late in each frame. Where nothing did, the cache still
  // follows the game camera, or at least the main camera's position; but not while a render task reads it.
  FrameLoop::On(Stage::Layout).Add([] {
    if (WorkerThreadQueue::TaskRunning() || CameraHelper::RefreshedFrame() == Time::FrameCount()) return;
    if (const Handle<Camera> game = CameraHelper::GameCamera())
      return CameraHelper::CollectCameraFrustum(game);
    if (const Handle<Camera> camera = Camera::Main())
      CameraHelper::CameraPosition = camera->Object().Position();
  });
}

}  // namespace qx
