/*
 * Offers typed shorthands for loading by path, which supply the TypeInfo and the defaults and end
 * in the two untemplated functions. `autoInstance` decides whether the caller gets an instance or
 * the shared asset itself.
 */
#pragma once

#include "resources/resource_types.h"

namespace qx {

// Loads with the client's defaults: an instance, of the default clear type, at the global priority.
class ResourceLoader {
 public:
  using LoadResourceCompleteEventHandler = qx::LoadResourceCompleteEventHandler;
  using Handler = LoadResourceCompleteEventHandler;
  using Priority = ResourceLoadPriority;

  // The callback may run before this returns, if the object is cached or parked. `clearType`
  // counts only with `autoInstance`.
  static bool LoadResource(const TypeInfo& type, std::string_view path, bool autoInstance,
                           AutoInstanceClearType clearType, Handler callback, Priority priority);
  // The result is empty if nothing could be loaded, so test it before use.
  static AnyRef LoadResourceSync(const TypeInfo& type, std::string_view path, bool autoInstance,
                                 AutoInstanceClearType clearType = kDefaultClearType);

  // Delivers an instance; for the asset itself, use an overload that takes `autoInstance` and pass
  // false.
  template <class T>
  static bool LoadResource(std::string_view path, Handler callback,
                           Priority priority = Priority::Priority_Auto) {
    return LoadResource(TypeOf<T>(), path, true, kDefaultClearType, std::move(callback), priority);
  }
  template <class T>
  static bool LoadResource(std::string_view path, bool autoInstance, Handler callback,
                           Priority priority = Priority::Priority_Auto) {
    return LoadResource(TypeOf<T>(), path, autoInstance, kDefaultClearType, std::move(callback), priority);
  }
  template <class T>
  static bool LoadResource(std::string_view path, bool autoInstance, AutoInstanceClearType clearType,
                           Handler callback, Priority priority = Priority::Priority_Auto) {
    return LoadResource(TypeOf<T>(), path, autoInstance, clearType, std::move(callback), priority);
  }
  template <class T>
  static AnyRef LoadResourceSync(std::string_view path, bool autoInstance,
                                 AutoInstanceClearType clearType = kDefaultClearType) {
    return LoadResourceSync(TypeOf<T>(), path, autoInstance, clearType);
  }
};

}  // namespace qx
