#pragma once

#include <cstdint>
#include <vector>

namespace qx {

// A map from 64-bit keys to floats. A search gives the entry's index, so that an update needs no second one.
class FDictionaryLF {
 public:
  explicit FDictionaryLF(int capacity = 0);

  int Count() const { return static_cast<int>(entries_.size()) - free_count_; }
  bool ContainsKey(int64_t key) const { return IndexOf(key) >= 0; }
  // -1, and the value 0, if the key is absent.
  int TryGetValue(int64_t key, float& value) const;
  // Throws if the key is absent.
  float Get(int64_t key) const;

  // Both give the entry's index. Add throws if the key is present.
  int Add(int64_t key, float value);
  int Set(int64_t key, float value);
  void SetValue(int index, float value) { entries_.at(index).value = value; }
  bool Remove(int64_t key);
  void Clear();

  static int32_t GetHashCode(int64_t key) { return static_cast<int32_t>(key ^ (key >> 32)); }

 private:
  struct Entry {
    int64_t key;
    float value;
    int next;  // In its bucket's chain, or in the free list.
  };

  size_t BucketOf(int64_t key) const { return (GetHashCode(key) & 0x7FFFFFFF) % buckets_.size(); }
  int IndexOf(int64_t key) const;
  void Link(int index);
  void Grow(size_t min_size);

  std::vector<int> buckets_;
  std::vector<Entry> entries_;
  int free_list_ = -1, free_count_ = 0;
};

}  // namespace qx
