/*
 * Releases models to the resource manager or destroys them, and holds shared objects until the
 * end-of-frame stage clears the list.
 */
#include "units/recycling.h"

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "resources/resource_manager.h"

namespace qx {

void ReleaseModel(Handle<SceneObject> model) {
  if (!model) return;
  if (!ResourceManager::GetResourceInstancePath(model).empty()) {
    ResourceManager::CollectResourceInstance(model);
    return;
  }
  model->SetActive(false);
  model->Destroy();
}

void KeepUntilFrameEnds(std::shared_ptr<void> object) {
  // Initialised on the first call only, so a single end-of-frame handler is registered.
  static auto& kept = []() -> auto& {
    auto* list = new std::vector<std::shared_ptr<void>>;
    FrameLoop::On(Stage::EndOfFrame).Add([list] { list->clear(); });
    return *list;
  }
  ();
  kept.push_back(std::move(object));
}

}  // namespace qx
