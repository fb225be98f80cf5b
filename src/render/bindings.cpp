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
  FrameLoop::On(Stage::Layout).Add([] {
    if (const Handle<Camera> camera = Camera::Main())
      CameraHelper::CameraPosition = camera->Object().Position();
  });
}

}  // namespace qx
