#pragma once

#include "engine/base/block_pool.h"
#include "engine/base/text.h"
#include "engine/graphics/texture.h"
#include "engine/math/matrix.h"

namespace qx {

// The name of a shader property or keyword, as its hash. Hot code keeps it in a constant.
struct PropertyId {
  constexpr PropertyId() = default;
  constexpr PropertyId(int32_t name_hash) : hash(name_hash) {}
  constexpr PropertyId(std::string_view name) : hash(NameHash(name)) {}
  constexpr PropertyId(const char* name) : hash(NameHash(name)) {}
  PropertyId(const std::string& name) : hash(NameHash(name)) {}
  bool operator==(const PropertyId&) const = default;

  int32_t hash = 0;
};

// Values for the uniforms of shaders. Numbers of every kind are kept as runs of four-vectors, so a colour can
// be read as a vector. Clearing and assigning keep the memory, and the lists take their room from the pool,
// as blocks are made by the hundred with the objects that draw.
class PropertyBlock {
 public:
  // A copy shares the stamp, but is not watched. The block that is moved from takes a stamp of its own, as it
  // no longer holds those values.
  PropertyBlock() = default;
  PropertyBlock(const PropertyBlock& other);
  PropertyBlock& operator=(const PropertyBlock& other);
  PropertyBlock(PropertyBlock&& other) noexcept;
  PropertyBlock& operator=(PropertyBlock&& other) noexcept;
  ~PropertyBlock();

  void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
  void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
  void SetColor(PropertyId id, const Color& value) { SetVector(id, value.ToVector()); }
  void SetVector(PropertyId id, const Vector4& value) { SetVectors(id, {&value, 1}); }
  void SetMatrix(PropertyId id, const Matrix4& m) { SetVectors(id, std::array{m[0], m[1], m[2], m[3]}); }
  void SetVectors(PropertyId id, std::span<const Vector4> values);
  void SetTexture(PropertyId id, Ref<Texture> texture);
  void Clear();

  // What is not set reads as zero, or as missing.
  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  Color GetColor(PropertyId id) const { return Color::FromVector(GetVector(id)); }
  Vector4 GetVector(PropertyId id) const;
  std::span<const Vector4> GetVectors(PropertyId id) const;
  const Ref<Texture>& GetTexture(PropertyId id) const;
  bool Has(PropertyId id) const { return !GetVectors(id).empty() || GetTexture(id); }
  bool IsEmpty() const { return runs_.empty() && textures_.empty(); }

  // Names what the block holds now. Every change gives it a stamp that no block has had before, and a copy
  // shares it with its source until either changes, so a caller that remembers the stamp after its own edit
  // knows, while the stamp is the same, that the block still holds what it wrote. Blocks that were never
  // changed read 0.
  uint64_t Stamp() const { return stamp_; }
  // From now on, each change of this block, and its end, moves WatchedChanges on. So one who watches many
  // blocks, and has seen each of them hold what it wanted at one count, need look at none of them while the
  // count stands still.
  void Watch() { watched_ = true; }
  static uint64_t WatchedChanges();

 protected:
  void Restamp();

 private:
  struct Run {
    PropertyId id;
    uint32_t first, count, capacity;
  };

  void CountIfWatched() const;

  uint64_t stamp_ = 0;
  bool watched_ = false;
  PoolVector<Run> runs_;
  PoolVector<Vector4> numbers_;
  PoolVector<std::pair<PropertyId, Ref<Texture>>> textures_;
};

// Properties, and the keywords that choose a shader's variant.
class ShaderInputs : public PropertyBlock {
 public:
  void SetKeyword(PropertyId keyword, bool enabled);
  bool HasKeyword(PropertyId keyword) const {
    return std::ranges::find(keywords_, keyword) != keywords_.end();
  }

 private:
  std::vector<PropertyId> keywords_;
};

// What every shader sees. A uniform takes its value from the draw's block, else the material, else these.
ShaderInputs& ShaderGlobals();

}  // namespace qx
