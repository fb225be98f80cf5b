/*
 * Keeps an ordered list of shared model entries and checks each index against it, so that a bad
 * one gives null or does nothing. AddInfo also records the root and counts the parts, which later
 * edits leave alone.
 */
#include "avatar/model_info.h"

#include "engine/base/numbers.h"

namespace qx {

void CreateUnitModelInfoCollection::Add(std::string model_path, std::string default_path,
                                        bool is_root_model) {
  AddInfo(
      std::make_shared<CreateUnitModelInfo>(std::move(model_path), std::move(default_path), is_root_model));
}

void CreateUnitModelInfoCollection::AddInfo(Info info) {
  if (!info) return;
  if (info->IsRootModel) {
    // A second root takes over here, while the first stays in the list.
    RootModelInfo = info;
  } else {
    ++PartModelCount;
  }
  list_.push_back(std::move(info));
}

void CreateUnitModelInfoCollection::SetLightInfo(std::string path, float x, float y, float z) {
  LightModelPath = std::move(path);
  LightPosition = {x, y, z};
}

CreateUnitModelInfoCollection::Info CreateUnitModelInfoCollection::Get(int index) const {
  return HasIndex(list_, index) ? list_[index] : nullptr;
}

void CreateUnitModelInfoCollection::Set(int index, Info info) {
  // None may stand in an entry; the visual loads nothing for it.
  if (HasIndex(list_, index)) list_[index] = std::move(info);
}

void CreateUnitModelInfoCollection::Remove(const Info& info) {
  // Compares pointers, not contents. Without a match the distance is the list's size, which
  // RemoveAt ignores.
  RemoveAt(static_cast<int>(std::ranges::find(list_, info) - list_.begin()));
}

void CreateUnitModelInfoCollection::RemoveAt(int index) {
  if (HasIndex(list_, index)) list_.erase(list_.begin() + index);
}

}  // namespace qx
