#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qx {

// A view of a table of numbers that its owner builds, read from one copy that all owners of an equal table
// share. Models of one kind rest in the same pose, and bind their clips and masks to the same slots; while
// they all read one copy, it stays in the cache from one model to the next. Tables are told apart by their
// bits, so sharing one changes no value. T is made of numbers, with no padding between them.
//
// Sharing allocates nothing: the copy that an owner may offer to others is made ahead by Reserve. Should that
// copy be in use elsewhere when the owner's table changes, the owner reads its own table until the next
// Share.
template <class T>
class SharedTable {
  static_assert(std::is_standard_layout_v<T>);

 public:
  SharedTable() = default;
  SharedTable(SharedTable&& other) noexcept = default;
  SharedTable& operator=(SharedTable&& other) noexcept = default;

  std::span<const T> View() const { return view_; }
  // False from a Reset until the next Share.
  bool IsCurrent() const { return is_current_; }
  void Reset() { view_ = {}, holder_ = nullptr, is_current_ = false; }

  // Room for this many items in its own copy. It may allocate.
  void Reserve(size_t capacity) {
    Listed();
    if (!spare_ || spare_.use_count() > Holds(spare_) + 1 || spare_->items.capacity() < capacity) {
      spare_ = std::make_shared<Block>();
      spare_->items.reserve(capacity);
    }
  }

  // Reads `items` from now on. If it has to read them where they are, they must stay as they are until the
  // next Share or Reset.
  void Share(std::span<const T> items) {
    Reset();
    is_current_ = true;
    const size_t hash = HashOf(items);
    std::shared_ptr<Block> found = Find(items, hash);
    if (!found && spare_ && spare_.use_count() == 1 && spare_->items.capacity() >= items.size()) {
      // Nobody else reads the copy, so it may change.
      Unlist(*spare_);
      spare_->items.assign(items.begin(), items.end());
      List(*spare_, hash);
      found = spare_;
    }
    view_ = found ? std::span<const T>(found->items) : items;
    holder_ = std::move(found);
  }

 private:
  struct Block : std::enable_shared_from_this<Block> {
    ~Block() { Unlist(*this); }
    std::vector<T> items;
    size_t hash = 0;
    Block* next = nullptr;
    bool is_listed = false;
  };

  // By hash. A block leaves before it is freed, so while the lock is held every listed block can be read.
  struct Blocks {
    static constexpr size_t kBuckets = 1024;
    std::mutex mutex;
    std::array<Block*, kBuckets> buckets{};
  };

  static Blocks& Listed() {
    static auto& blocks = *new Blocks;
    return blocks;
  }

  static size_t HashOf(std::span<const T> items) {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(items.data()), items.size_bytes()));
  }

  static std::shared_ptr<Block> Find(std::span<const T> items, size_t hash) {
    Blocks& blocks = Listed();
    const std::lock_guard lock(blocks.mutex);
    for (Block* block = blocks.buckets[hash % Blocks::kBuckets]; block; block = block->next) {
      if (block->hash != hash || block->items.size() != items.size()) continue;
      if (!items.empty() && std::memcmp(block->items.data(), items.data(), items.size_bytes()) != 0) continue;
      // One whose last holder has just let go waits for the lock to leave, and cannot be had again.
      if (std::shared_ptr<Block> found = block->weak_from_this().lock()) return found;
    }
    return nullptr;
  }

  static void List(Block& block, size_t hash) {
    Blocks& blocks = Listed();
    const std::lock_guard lock(blocks.mutex);
    Block*& head = blocks.buckets[hash % Blocks::kBuckets];
    block.hash = hash, block.next = head, block.is_listed = true;
    head = &block;
  }

  static void Unlist(Block& block) {
    if (!block.is_listed) return;
    Blocks& blocks = Listed();
    const std::lock_guard lock(blocks.mutex);
    for (Block** link = &blocks.buckets[block.hash % Blocks::kBuckets]; *link; link = &(*link)->next) {
      if (*link == &block) {
        *link = block.next;
        break;
      }
    }
    block.is_listed = false;
  }

  int Holds(const std::shared_ptr<Block>& block) const { return holder_ == block ? 1 : 0; }

  std::span<const T> view_;
  bool is_current_ = false;
  std::shared_ptr<Block> holder_;  // What `view_` reads, unless it reads the owner's table.
  std::shared_ptr<Block> spare_;   // Its own copy, which others may read too.
};

}  // namespace qx
