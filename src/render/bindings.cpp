#include "core/services/worker_thread_queue.h"
#include "engine/assets/asset_loader.h"
#include "engine/graphics/camera.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/view/camera_helper.h"

namespace qx {

void RegisterInstanceBatching();

void RegisterRender() {
  RegisterInstanceBatching();
  RegisterAssetLoader(".instances.asset.bytes", TypeOf<GameAssetInstances>(),
                      [](AssetFile& file) -> Ref<Asset> { return GameAssetInstances::Decode(file.Read()); });
  // Without a renderer at work the view centre follows the main camera. A running render task reads it; the
  // renderer refreshes it itself before each task.
  FrameLoop::On(Stage::Layout).Add([] {
    if (WorkerThreadQueue::TaskRunning()) return;
    if (const Handle<Camera> camera = Camera::Main())
      CameraHelper::CameraPosition = camera->Object().Position();
  });
}

}  // namespace qx
