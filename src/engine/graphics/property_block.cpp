/*
 * Keeps shader values as runs within one array of four-vectors, beside a list of textures, and
 * finds both by linear search. Setters and Clear take a new stamp through Restamp, whereas copies
 * and moves carry the source's stamp along. Watched blocks also advance a counter shared by all
 * blocks, which lets a caller skip looking at each one.
 */
#include "engine/graphics/property_block.h"

#include <atomic>

namespace qx {
namespace {

// Loading threads build materials too.
std::atomic<uint64_t> last_stamp = 0, watched_changes = 0;

}  // namespace

PropertyBlock::PropertyBlock(const PropertyBlock& other)
    : stamp_(other.stamp_), runs_(other.runs_), numbers_(other.numbers_), textures_(other.textures_) {}

PropertyBlock& PropertyBlock::operator=(const PropertyBlock& other) {
  if (this == &other) return *this;
  runs_ = other.runs_;
  numbers_ = other.numbers_;
  textures_ = other.textures_;
  stamp_ = other.stamp_;
  // Whether this block is watched is not assigned, so a watched one stays so and counts the new
  // values as a change.
  CountIfWatched();
  return *this;
}

PropertyBlock::PropertyBlock(PropertyBlock&& other) noexcept
    : stamp_(other.stamp_),
      runs_(std::move(other.runs_)),
      numbers_(std::move(other.numbers_)),
      textures_(std::move(other.textures_)) {
  other.Restamp();
}

PropertyBlock& PropertyBlock::operator=(PropertyBlock&& other) noexcept {
  if (this == &other) return *this;
  runs_ = std::move(other.runs_);
  numbers_ = std::move(other.numbers_);
  textures_ = std::move(other.textures_);
  stamp_ = other.stamp_;
  CountIfWatched();
  other.Restamp();
  return *this;
}

PropertyBlock::~PropertyBlock() { CountIfWatched(); }

uint64_t PropertyBlock::WatchedChanges() { return watched_changes.load(std::memory_order_relaxed); }

void PropertyBlock::Restamp() {
  // fetch_add gives the former value, so the first stamp is 1 and 0 stays with unchanged blocks.
  // The addition is atomic, which is enough to keep stamps unique across threads.
  stamp_ = last_stamp.fetch_add(1, std::memory_order_relaxed) + 1;
  CountIfWatched();
}

void PropertyBlock::CountIfWatched() const {
  if (watched_) watched_changes.fetch_add(1, std::memory_order_relaxed);
}

void PropertyBlock::SetVectors(PropertyId id, std::span<const Vector4> values) {
  Restamp();
  auto run = std::ranges::find(runs_, id, &Run::id);
  if (run == runs_.end()) run = runs_.insert(run, {id, 0, 0, 0});
  run->count = static_cast<uint32_t>(values.size());
  // A run that outgrows its room moves to the end, and its old room lies idle until Clear. Three
  // vectors get room for 4; five set later get 8 new ones. Fewer values reuse the room, and an
  // empty span leaves a run that reads as not set.
  if (run->count > run->capacity) {
    run->first = static_cast<uint32_t>(numbers_.size());
    run->capacity = std::bit_ceil(run->count);
    numbers_.resize(run->first + run->capacity);
  }
  std::ranges::copy(values, numbers_.begin() + run->first);
}

void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) {
  Restamp();
  for (auto& [key, held] : textures_) {
    if (key == id) return void(held = std::move(texture));
  }
  textures_.emplace_back(id, std::move(texture));
}

void PropertyBlock::Clear() {
  Restamp();
  runs_.clear();
  numbers_.clear();
  textures_.clear();
}

Vector4 PropertyBlock::GetVector(PropertyId id) const {
  const std::span<const Vector4> values = GetVectors(id);
  return values.empty() ? Vector4(0) : values[0];
}

// The span points into numbers_, so it holds only until the block is next changed.
std::span<const Vector4> PropertyBlock::GetVectors(PropertyId id) const {
  const auto run = std::ranges::find(runs_, id, &Run::id);
  if (run == runs_.end()) return {};
  return {numbers_.data() + run->first, run->count};
}

const Ref<Texture>& PropertyBlock::GetTexture(PropertyId id) const {
  // Static, because the result is returned by reference.
  static const Ref<Texture> kNone;
  for (const auto& [key, texture] : textures_) {
    if (key == id) return texture;
  }
  return kNone;
}

void ShaderInputs::SetKeyword(PropertyId keyword, bool enabled) {
  Restamp();
  // Erasing first keeps a keyword in the list at most once, however often it is enabled.
  std::erase(keywords_, keyword);
  if (enabled) keywords_.push_back(keyword);
}

ShaderInputs& ShaderGlobals() {
  static ShaderInputs& globals = *new ShaderInputs;
  return globals;
}

}  // namespace qx
