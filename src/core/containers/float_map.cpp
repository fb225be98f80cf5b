/*
 * Chains entries by index: buckets_ holds the first entry of each chain, Entry::next leads to the
 * following one, and -1 ends it. Set looks for the key, then takes a slot from the free list or
 * the end of entries_, growing first when both vectors are equally long. Remove unhooks the entry
 * and puts its slot on the free list. An entry keeps its index, even through growth, until it is
 * removed or the map is cleared.
 */
#include "core/containers/float_map.h"

#include "engine/base/error.h"

namespace qx {
namespace {

// Setting the lowest bit makes the start odd: from 8 it tries 9, which 3 divides, and gives 11.
size_t OddPrimeFrom(size_t min) {
  for (size_t candidate = std::max<size_t>(min, 3) | 1;; candidate += 2) {
    size_t divisor = 3;
    while (divisor * divisor <= candidate && candidate % divisor != 0) divisor += 2;
    if (divisor * divisor > candidate) return candidate;
  }
}

}  // namespace

FDictionaryLF::FDictionaryLF(int capacity) {
  if (capacity > 0) Grow(capacity);
}

int FDictionaryLF::IndexOf(int64_t key) const {
  int index = buckets_.empty() ? -1 : buckets_[BucketOf(key)];
  while (index >= 0 && entries_[index].key != key) index = entries_[index].next;
  return index;
}

int FDictionaryLF::TryGetValue(int64_t key, float& value) const {
  const int index = IndexOf(key);
  value = index < 0 ? 0 : entries_[index].value;
  return index;
}

float FDictionaryLF::Get(int64_t key) const {
  float value;
  if (TryGetValue(key, value) < 0) throw Error("the key {} is not in the map", key);
  return value;
}

int FDictionaryLF::Add(int64_t key, float value) {
  if (ContainsKey(key)) throw Error("the key {} is already in the map", key);
  return Set(key, value);
}

int FDictionaryLF::Set(int64_t key, float value) {
  int index = IndexOf(key);
  if (index >= 0) return SetValue(index, value), index;

  if (free_count_ > 0) {
    index = std::exchange(free_list_, entries_[free_list_].next);
    --free_count_;
  } else {
    if (entries_.size() == buckets_.size()) Grow(entries_.size() * 2);
    index = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  entries_[index] = {key, value};
  Link(index);
  return index;
}

bool FDictionaryLF::Remove(int64_t key) {
  const int index = IndexOf(key);
  if (index < 0) return false;
  int* link = &buckets_[BucketOf(key)];
  while (*link != index) link = &entries_[*link].next;
  *link = entries_[index].next;
  entries_[index] = {.next = std::exchange(free_list_, index)};
  ++free_count_;
  return true;
}

void FDictionaryLF::Clear() {
  std::fill(buckets_.begin(), buckets_.end(), -1);
  entries_.clear();
  free_list_ = -1;
  free_count_ = 0;
}

void FDictionaryLF::Link(int index) {
  entries_[index].next = std::exchange(buckets_[BucketOf(entries_[index].key)], index);
}

// Only while no entry is free.
void FDictionaryLF::Grow(size_t min_size) {
  // Another bucket count puts keys into other chains, so the links are rebuilt. A map made without
  // a capacity goes to 3 buckets, then 7, then 17.
  buckets_.assign(OddPrimeFrom(min_size), -1);
  entries_.reserve(buckets_.size());
  for (int index = 0; index < Count(); ++index) Link(index);
}

}  // namespace qx
