#pragma once

#include "engine/math/vector.h"

namespace qx {

struct CreateUnitModelInfo {
  std::string ModelPath;
  std::string DefaultModelPath;  // Loaded instead if the first yields nothing. May be empty.
  bool IsRootModel = false;
};

// The models that a unit is made of, in loading order: the skeleton first, then the parts.
class CreateUnitModelInfoCollection {
 public:
  using Info = std::shared_ptr<CreateUnitModelInfo>;

  void Add(std::string model_path, std::string default_path, bool is_root_model);
  void AddInfo(Info info);
  void SetLightInfo(std::string path, float x, float y, float z);

  // An index outside the list reads as null and changes nothing.
  int Count() const { return static_cast<int>(list_.size()); }
  Info Get(int index) const;
  void Set(int index, Info info);
  void Remove(const Info& info);
  void RemoveAt(int index);
  const std::vector<Info>& Entries() const { return list_; }

  // A cursor for scripts.
  bool MoveNext() { return ++Index < Count(); }
  Info Current() const { return Get(Index); }
  void Reset() { Index = -1; }

  // These two tell what was added, whatever has been removed or replaced since.
  Info RootModelInfo;
  int PartModelCount = 0;

  // An optional light, and its place under the model.
  std::string LightModelPath;
  Vector3 LightPosition;

 private:
  std::vector<Info> list_;
  int Index = -1;
};

}  // namespace qx
