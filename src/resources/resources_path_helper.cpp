#include "resources/resources_path_helper.h"

#include "engine/base/text.h"
#include "engine/device/device.h"

namespace qx {
namespace {

std::string FolderText(const Path& folder) {
  return ResourcesPathHelper::CheckPathEndSeparator(ReplaceAll(folder.string(), "\\", "/"));
}

}  // namespace

std::string ResourcesPathHelper::PersistentDataPath() { return FolderText(Device::DataFolder()); }
std::string ResourcesPathHelper::ApplicationDataPath() { return FolderText(Device::ContentFolder()); }
std::string ResourcesPathHelper::StreamingAssetsPath() { return FolderText(Device::ContentFolder()); }

}  // namespace qx
