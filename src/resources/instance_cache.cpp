/*
 * Makes instances of loaded resources and keeps those that are given back for reuse. Create copies
 * a source and records the copy in created_ with its path, clear type and scale; Park and Destroy
 * find that record by identity, and TakeParked hands a parked instance out again. The record stays
 * while the instance moves between use and its queue, until Destroy or Clear removes it. A source
 * that is not copied is returned as it is and gets no record, which is how IsSharedAsset tells it
 * from a copy.
 */
#include "resources/instance_cache.h"

#include "engine/base/log.h"
#include "engine/graphics/material.h"
#include "engine/reflection/stored_fields.h"

namespace qx {
namespace {

// Addresses of scene objects are reused, their serial numbers never. An asset lives while it is recorded.
uint64_t IdentityOf(const AnyRef& object) {
  return object.life.IsBound() ? object.life.Serial() : reinterpret_cast<uintptr_t>(object.address);
}

AnyRef CopyOfStoredData(const AnyRef& source) {
  const TypeInfo& type = *source.type;
  std::shared_ptr<void> made = type.share(type.create());
  const AnyRef copy{made.get(), &type, made};
  // References to other objects are taken over unchanged, so the copy points to the same targets
  // as its source.
  CopyFields(type, copy.address, source.address, [](const AnyRef& handle) { return handle; });
  copy.As<Asset>()->SetName(source.As<Asset>()->Name());
  // This comes last, so that it sees the copied fields and the name.
  copy.As<Asset>()->OnLoaded();
  return copy;
}

// False for an asset that is shared instead.
AnyRef CopyOf(const AnyRef& source) {
  if (const auto* tree = source.As<Template>()) return AnyRef::To(&tree->Instantiate());
  if (const auto* material = source.As<Material>()) return AnyRef::To(material->Clone().Get());
  const auto* data = source.As<DataAsset>();
  // The type must have a share function, because CopyOfStoredData calls it to own what it creates.
  if (data && data->SourcePath().ends_with(".asset.json") && source.type->share)
    return CopyOfStoredData(source);
  return {};
}

}  // namespace

void DestroyEngineObject(const AnyRef& object, bool immediate) {
  if (auto* node = object.As<SceneObject>()) {
    immediate ? node->DestroyNow() : node->Destroy();
  } else if (auto* component = object.As<Component>()) {
    immediate ? component->DestroyNow() : component->Destroy();
  } else if (auto* asset = object.As<Asset>()) {
    // Assets have a single way to go, whatever `immediate` says.
    asset->Destroy();
  }
}

AnyRef InstanceCache::Create(const AnyRef& source, const std::string& path, AutoInstanceClearType clearType) {
  ParkedOf(clearType);  // Refuses a clear type that does not exist.
  const AnyRef instance = CopyOf(source);
  if (!instance.address) return source;
  const auto* node = instance.As<SceneObject>();
  // The scale is recorded because it may change while the instance is in use; Park puts it back.
  created_[IdentityOf(instance)] = {instance, path, clearType, node ? node->LocalScale() : kOne};
  return instance;
}

AnyRef InstanceCache::TakeParked(const std::string& path) {
  // Clear types are searched in the order of their values, so the oldest instance is the oldest
  // within the first queue that has one. A queue that ran empty stays in the map, hence the test
  // for empty.
  for (Parked& parked : parked_) {
    std::deque<AnyRef>* waiting = FindValue(parked, path);
    if (!waiting || waiting->empty()) continue;
    const AnyRef instance = std::move(waiting->front());
    waiting->pop_front();
    if (auto* node = instance.As<SceneObject>()) node->SetActive(true);
    return instance;
  }
  return {};
}

bool InstanceCache::Park(std::string_view path, const AnyRef& instance) {
  if (!instance || IsSharedAsset(instance)) return false;
  if (auto* node = instance.As<SceneObject>()) {
    node->SetActive(false);
    node->SetParent(CachedInstanceParent, Keep::Local);
  }
  AutoInstanceClearType clearType = kDefaultClearType;
  // For a recorded instance the caller's path is ignored. It counts only for an object without a
  // record, which is parked under the default clear type.
  if (const AutoInstanceInfo* info = FindValue(created_, IdentityOf(instance))) {
    path = info->ResourcePath;
    clearType = info->ClearType;
    if (auto* node = instance.As<SceneObject>()) node->SetLocalScale(info->DefaultScale);
  }
  if (path.empty()) {
    DestroyEngineObject(instance, false);
    Log::Error("[Resource Load] 缓存Object实例失败！没有找到实例的路径");
    return false;
  }
  std::deque<AnyRef>& waiting = ParkedOf(clearType)[std::string(path)];
  const auto is_same = [&](const AnyRef& other) { return IdentityOf(other) == IdentityOf(instance); };
  // Parking an instance twice succeeds but leaves one entry; with two, TakeParked would give the
  // same instance to two users.
  if (std::none_of(waiting.begin(), waiting.end(), is_same)) waiting.push_back(instance);
  return true;
}

void InstanceCache::Destroy(const AnyRef& instance, bool immediate) {
  if (!instance || IsSharedAsset(instance)) return;
  const uint64_t identity = IdentityOf(instance);
  if (const AutoInstanceInfo* info = FindValue(created_, identity)) {
    // The instance must leave its queue as well, or TakeParked would hand out a destroyed object.
    if (std::deque<AnyRef>* waiting = FindValue(ParkedOf(info->ClearType), info->ResourcePath))
      std::erase_if(*waiting, [&](const AnyRef& other) { return IdentityOf(other) == identity; });
    created_.erase(identity);
  }
  DestroyEngineObject(instance, immediate);
}

void InstanceCache::Clear(AutoInstanceClearType clearType) {
  // This takes every recorded instance of the clear type, those in use as well as the parked ones.
  for (auto entry = created_.begin(); entry != created_.end();) {
    const bool goes = entry->second.ClearType == clearType;
    if (goes) DestroyEngineObject(entry->second.instance, false);
    entry = goes ? created_.erase(entry) : std::next(entry);
  }
  // This loop also reaches instances that were parked without a record, which the one above cannot
  // find.
  for (const auto& [path, waiting] : std::exchange(ParkedOf(clearType), {})) {
    for (const AnyRef& instance : waiting) DestroyEngineObject(instance, false);
  }
}

std::string InstanceCache::PathOf(const AnyRef& instance) const {
  const AutoInstanceInfo* info = FindValue(created_, IdentityOf(instance));
  return info ? info->ResourcePath : "";
}

bool InstanceCache::IsSharedAsset(const AnyRef& object) const {
  const auto* asset = object.As<Asset>();
  // A source path alone does not make an asset shared: a copy that carries one is in created_ and
  // may be parked and destroyed.
  return asset && !asset->SourcePath().empty() && !created_.contains(IdentityOf(object));
}

}  // namespace qx
