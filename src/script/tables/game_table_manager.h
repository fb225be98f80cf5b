#pragma once

#include "engine/base/ordered_map.h"
#include "script/tables/record.h"

namespace qx::Data {

// Typed rows of the scripts' game tables, each read once. The records are declared beside this file, by
// topic.
class GameTableManager {
 public:
  // Null stands for an id that was asked for and has no row.
  template <class T>
  using Rows = OrderedMap<int, std::shared_ptr<const T>>;

  // Null if there is no such row, which is remembered, or if the row is malformed, which is not. Never
  // throws.
  template <class T>
  static std::shared_ptr<const T> GetData(int key) {
    std::shared_ptr<void>& slot = DataMap()[&TypeOf<T>()];
    if (!slot) slot = std::make_shared<Rows<T>>();
    const auto rows = std::static_pointer_cast<Rows<T>>(slot);
    if (const auto* known = FindValue(*rows, key)) return *known;
    try {
      return rows->try_emplace(key, T::Parse(key)).first->second;
    } catch (const std::exception&) {
      return nullptr;
    }
  }

  // Reads every row, and gives the cache's own map; null if that has never had an entry. Throws if the table
  // is missing or has a key that is no integer.
  template <class T>
  static std::shared_ptr<const Rows<T>> GetDataList() {
    for (const auto& [key, row] : ExpectTable(TableOf(TypeOf<T>())).Entries()) {
      if (TextOf(key) != "length") GetData<T>(Read<int>(key));
    }
    const auto* rows = FindValue(DataMap(), &TypeOf<T>());
    return rows ? std::static_pointer_cast<Rows<T>>(*rows) : nullptr;
  }

  static void Clear() { DataMap().clear(); }

 private:
  using Cache = std::unordered_map<const TypeInfo*, std::shared_ptr<void>>;
  static Cache& DataMap() {
    static Cache& cache = *new Cache;
    return cache;
  }
};

}  // namespace qx::Data
