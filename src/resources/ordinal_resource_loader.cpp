/*
 * Turns an owner's loads, collects and destroys into actions of its executor, so that they run one
 * at a time. A load action asks ResourceLoader for its path, gets the answer in ResourceOnLoaded,
 * may fall back to the default path, and then calls Complete to let the queue move on. The other
 * requests are plain calls that are over when they return.
 */
#include "resources/ordinal_resource_loader.h"

#include "engine/base/error.h"
#include "engine/base/text.h"
#include "resources/instance_cache.h"
#include "resources/resource_loader.h"
#include "resources/resource_manager.h"

namespace qx {

OrdinalLoadResourceAction::OrdinalLoadResourceAction(const TypeInfo& type, ResourceRequest request,
                                                     LoadResourceCompleteEventHandler onComplete)
    : type_(type), request_(std::move(request)), ResourceOnLoadedCallback(std::move(onComplete)) {
  // Tests the member, since the parameter has been moved from by now.
  if (request_.ResourcePath.empty()) throw Error("OrdinalLoadResourceAction Path == nil");
}

std::string OrdinalLoadResourceAction::ToString() const {
  return fmt::format(
      "OrdinalLoadResourceAction ResourcePath = {}, DefaultResourcePath = {} AutoInstance = {} ClearType = "
      "{} "
      "Priority = {} IsLoadingOriginalRerouce = {}",
      request_.ResourcePath, request_.DefaultResourcePath, BoolText(request_.AutoInstance),
      static_cast<int>(request_.ClearType), static_cast<int>(request_.Priority),
      BoolText(IsLoadingOriginalRerouce));
}

void OrdinalLoadResourceAction::OnExecute() {
  // Set before Load, because a cached or parked object is delivered inside that call and
  // ResourceOnLoaded reads the flag.
  IsLoadingOriginalRerouce = true;
  Load(request_.ResourcePath);
}

void OrdinalLoadResourceAction::Load(const std::string& path) {
  // The executor has let go of the action by now, so the handler's copy of `self` keeps it alive
  // until the answer comes.
  const auto self = std::static_pointer_cast<OrdinalLoadResourceAction>(shared_from_this());
  ResourceLoader::LoadResource(
      type_, path, request_.AutoInstance, request_.ClearType,
      [self](const std::string& loaded, const AnyRef& object) { self->ResourceOnLoaded(loaded, object); },
      request_.Priority);
}

// Say the request is "a" with the default "b" and neither loads. The answer for "a" clears the
// flag and starts "b"; the answer for "b" finds the flag clear, so the callback gets "b" with no
// object and the queue moves on.
void OrdinalLoadResourceAction::ResourceOnLoaded(const std::string& path, const AnyRef& object) {
  if (Stopped || !ResourceOnLoadedCallback) {
    if (request_.AutoInstance && object.As<SceneObject>()) ResourceManager::CollectResourceInstance(object);
  } else if (!object && IsLoadingOriginalRerouce && !request_.DefaultResourcePath.empty()) {
    IsLoadingOriginalRerouce = false;
    // Returns without Complete, so the queue stays held up until the default path is answered.
    return Load(request_.DefaultResourcePath);
  } else if (object) {
    // If this throws, the manager calls again with no object.
    ResourceOnLoadedCallback(path, object);
  } else {
    Guarded([&] { ResourceOnLoadedCallback(path, object); });
  }
  Complete();
}

void OrdinalResourceLoader::LoadResource(const TypeInfo& type, ResourceRequest request, Handler onComplete,
                                         bool isTop) {
  // The action is built first, so an empty path throws before anything is queued.
  NewAction(std::make_shared<OrdinalLoadResourceAction>(type, std::move(request), std::move(onComplete)),
            isTop);
}

void OrdinalResourceLoader::LoadResourceHighPriority(const TypeInfo& type, ResourceRequest request,
                                                     Handler onComplete) {
  NewHighPriorityAction(
      std::make_shared<OrdinalLoadResourceAction>(type, std::move(request), std::move(onComplete)));
}

void OrdinalResourceLoader::CollectInstanceResource(AnyRef instance) {
  NewEmptyAction([instance = std::move(instance)] { ResourceManager::CollectResourceInstance(instance); });
}

void OrdinalResourceLoader::DestroyAutoInstanceResource(AnyRef instance, bool immediate) {
  NewEmptyAction([instance = std::move(instance), immediate] {
    ResourceManager::DestroyResourceInstance(instance, immediate);
  });
}

void OrdinalResourceLoader::DestroyResource(AnyRef object, bool immediate) {
  NewEmptyAction([object = std::move(object), immediate] { DestroyEngineObject(object, immediate); });
}

void OrdinalSceneObjectLoader::LoadSceneObject(std::string path,
                                               LoadResourceCompleteEventHandler onComplete) {
  // The action's constructor throws on an empty path, so this answer is queued as a plain call and
  // still waits for its turn.
  if (path.empty()) return NewEmptyAction([onComplete] { onComplete({}, {}); });
  NewAction(std::make_shared<OrdinalLoadResourceAction>(TypeOf<Template>(), ResourceRequest{std::move(path)},
                                                        std::move(onComplete)));
}

}  // namespace qx
