/*
 * Turns engine folders and asset paths into the text under which bundles are filed. One helper
 * normalises the folders, and both kinds of bundle name take their extension from the same type
 * table.
 */
#include "resources/resources_path_helper.h"

#include "core/game_util.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "engine/reflection/type_info.h"

namespace qx {
namespace {

std::string FolderText(const Path& folder) {
  // Separators are changed before the end check, which looks for a forward slash only, so
  // "C:\data\" becomes "C:/data/" and gains no second slash.
  return ResourcesPathHelper::CheckPathEndSeparator(ReplaceAll(folder.string(), "\\", "/"));
}

}  // namespace

std::string_view ResourcesPathHelper::GetObjectPostfix(const TypeInfo& type) {
  constexpr std::pair<std::string_view, std::string_view> kPostfixes[] = {
      {"AudioClip", "sound"}, {"Texture", "tga"},      {"Sprite", "sprint"}, {"Template", "template"},
      {"Material", "mat"},    {"SceneAsset", "scene"}, {"TextAsset", "txt"}};
  for (const auto& [name, postfix] : kPostfixes) {
    // The whole name must match, so a type that is not listed gets "asset" whatever it derives
    // from.
    if (type.name == name) return postfix;
  }
  return "asset";
}

std::string ResourcesPathHelper::GetBundleName(std::string_view assetPath, const TypeInfo& type) {
  // "ui\icon" asked for as a Texture gives "ui/icon.tga".
  return fmt::format("{}.{}{}", ReplaceAll(assetPath, "\\", "/"), GetObjectPostfix(type), GetBundleSuffix());
}

std::string ResourcesPathHelper::GetStreamingPath(std::string_view assetPath, const TypeInfo& type) {
  return fmt::format("{}.{}", assetPath, GetObjectPostfix(type));
}

std::optional<std::string_view> ResourcesPathHelper::GetPlatformForAssetBundles(int platform) {
  // GetPlatformName dereferences the answer for kAndroid unchecked, so that row must stay.
  constexpr std::pair<int, std::string_view> kFolders[] = {
      {1, "osx"}, {2, "windows"}, {8, "ios"}, {kAndroid, "android"}, {17, "webgl"}};
  for (const auto& [number, folder] : kFolders) {
    if (number == platform) return folder;
  }
  return std::nullopt;
}

bool ResourcesPathHelper::StringEndsWith(std::string_view a, std::string_view b) {
  return GameUtil::StringEndsWith(a, b);
}

std::string ResourcesPathHelper::PersistentDataPath() { return FolderText(Device::DataFolder()); }
std::string ResourcesPathHelper::ApplicationDataPath() { return FolderText(Device::ContentFolder()); }
std::string ResourcesPathHelper::StreamingAssetsPath() { return FolderText(Device::ContentFolder()); }

}  // namespace qx
