#include "resources/resources_path_helper.h"

#include "engine/base/text.h"
#include "engine/device/device.h"
#include "engine/reflection/type_info.h"

namespace qx {
namespace {

std::string FolderText(const Path& folder) {
  return ResourcesPathHelper::CheckPathEndSeparator(ReplaceAll(folder.string(), "\\", "/"));
}

}  // namespace

std::string_view ResourcesPathHelper::GetObjectPostfix(const TypeInfo& type) {
  constexpr std::pair<std::string_view, std::string_view> kPostfixes[] = {
      {"AudioClip", "sound"}, {"Texture", "tga"},      {"Sprite", "sprint"}, {"Template", "template"},
      {"Material", "mat"},    {"SceneAsset", "scene"}, {"TextAsset", "txt"}};
  for (const auto& [name, postfix] : kPostfixes) {
    if (type.name == name) return postfix;
  }
  return "asset";
}

std::string ResourcesPathHelper::GetBundleName(std::string_view assetPath, const TypeInfo& type) {
  return fmt::format("{}.{}", ReplaceAll(assetPath, "\\", "/"), GetObjectPostfix(type));
}

std::string ResourcesPathHelper::PersistentDataPath() { return FolderText(Device::DataFolder()); }
std::string ResourcesPathHelper::ApplicationDataPath() { return FolderText(Device::ContentFolder()); }
std::string ResourcesPathHelper::StreamingAssetsPath() { return FolderText(Device::ContentFolder()); }

}  // namespace qx
