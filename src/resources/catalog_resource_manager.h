#pragma once

#include "engine/base/log.h"
#include "resources/resource_types.h"

namespace qx {

// The catalogue layer's trace of what it loads and releases, which is off unless a developer switches it on.
// Failures go to the engine's log whatever the switch says.
struct CatalogLogManager {
  static inline bool IsShowLog = false;

  template <class... Args>
  static void LogI(fmt::format_string<Args...> format, Args&&... args) {
    if (IsShowLog) Log::Info(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void LogW(fmt::format_string<Args...> format, Args&&... args) {
    if (IsShowLog) Log::Warning(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void LogE(fmt::format_string<Args...> format, Args&&... args) {
    if (IsShowLog) Log::Error(format, std::forward<Args>(args)...);
  }
};

// The resource manager's way to the catalogue: it turns paths into addresses, counts what is held, and points
// the catalogue at the bundles that the updater has downloaded.
class CatalogResourceManager {
 public:
  // Calls back in a later frame, if the catalogue can be opened.
  static void Init(Callback<void()> callback);
  // The new catalogue and its bundles are in force when it returns.
  static void UpdateCataLog();
  static std::string CatalogRuntimePath();
  static std::string LocalLoadInternalIdTransformFunc(const std::string& id);

  // What the catalogue lacks is looked for among the built-in resources.
  static void LoadResourceAsync(const TypeInfo& type, std::string_view path, ObjectFunctionCallback callback);
  static AnyRef LoadResourceSync(const TypeInfo& type, std::string_view path);
  template <class T>
  static Ref<T> LoadResourceSync(std::string_view path) {
    return LoadResourceSync(TypeOf<T>(), path).template Share<T>();
  }
  // The instance lasts until the next ClearCachedResourceTemplate.
  static void CreateInstance(std::string_view path, ObjectFunctionCallback callback);

  static void UnLoad(const TypeInfo& type, std::string_view path);
  static void UnLoad(std::string_view address);
  static void ClearCachedResourceTemplate();

  // "Medias/Role/Hero 01" as a Template is "role/hero01_template".
  static std::string GetAllLoadPath(const TypeInfo& type, std::string_view path);
  static std::string_view GetSuffixByType(const TypeInfo& type);
};

}  // namespace qx
