/*
 * Keeps the entries in a linked list, which gives the order, and a hash index from key to list
 * position, which gives the quick lookup. Inserting, erasing and clearing change both, so the two
 * hold the same keys between calls. A key is stored twice, once in its entry and once in the
 * index. Text keys are hashed as views, so a search needs no string.
 */
#pragma once

#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace qx {

// An unordered_map takes a view for lookup only if both the hash and the equality are marked
// transparent, hence std::equal_to<> beside this.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// A hash map by text that is searched with a string_view, without making a string.
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// A hash map that iterates in order of insertion, with the standard containers' spelling. References and
// iterators stay valid until their own entry is erased.
template <class Key, class Value,
          class Hash = std::conditional_t<std::is_same_v<Key, std::string>, TextHash, std::hash<Key>>>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;
  using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, const Key&>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) try_emplace(key, value);
  }
  // The index holds iterators into its own list, so a copy builds both afresh; copied iterators
  // would still point into `other`.
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) try_emplace(key, value);
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  // Taking `other` by value serves copying, moving and self-assignment alike. Swapped lists keep
  // their iterators valid, so each index still fits its list.
  OrderedMap& operator=(OrderedMap other) noexcept {
    entries_.swap(other.entries_);
    index_.swap(other.index_);
    return *this;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(KeyView key) {
    const auto found = index_.find(key);
    return found == index_.end() ? end() : found->second;
  }
  const_iterator find(KeyView key) const { return const_cast<OrderedMap*>(this)->find(key); }
  bool contains(KeyView key) const { return index_.find(key) != index_.end(); }

  template <class... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    // A key already present keeps its value and its place in the order, and `args` go unused.
    if (const auto found = find(key); found != end()) return {found, false};
    // Builds the value in place from `args`; with none, as from operator[], a number starts at 0.
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    return {index_.emplace(key, std::prev(end())).first->second, true};
  }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  iterator erase(const_iterator position) {
    // The index goes first, since `position->first` lives in the list entry and would dangle once
    // that is erased.
    index_.erase(position->first);
    return entries_.erase(position);
  }
  size_t erase(KeyView key) {
    const auto found = find(key);
    if (found == end()) return 0;
    erase(found);
    return 1;
  }
  void clear() {
    index_.clear();
    entries_.clear();
  }

 private:
  std::list<value_type> entries_;
  std::unordered_map<Key, iterator, Hash, std::equal_to<>> index_;
};

// The value under `key` in any map, or null.
template <class Map, class Key>
auto* FindValue(Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace qx
