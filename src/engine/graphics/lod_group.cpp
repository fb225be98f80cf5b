/*
 * Picks which set of renderers a group shows, by how much of the camera's view height it fills.
 * SetLevels marks each renderer with its group and one bit per level that lists it, then measures
 * the group in its own space. LevelFor scales that measure back to world size and tries the levels
 * from the first on.
 */
#include "engine/graphics/lod_group.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr size_t kMaxLevels = 8;

float Largest(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

QX_TYPE(LodLevel) {
  type.Field("screenHeight", &LodLevel::screen_height).Field("fadeWidth", &LodLevel::fade_width);
  type.Field("renderers", &LodLevel::renderers);
}

QX_TYPE(LodGroup, Component) {
  type.Field("levels", &LodGroup::levels_).Field("forcedLevel", &LodGroup::forced_level);
}

void LodGroup::SetLevels(std::vector<LodLevel> levels) {
  if (levels.size() > kMaxLevels) throw Error("a group cannot have {} levels of detail", levels.size());
  const auto each_renderer = [&](auto visit) {
    for (size_t i = 0; i < levels_.size(); ++i) {
      for (const Handle<Renderer>& renderer : levels_[i].renderers) {
        if (renderer) visit(*renderer, 1u << (i % kMaxLevels));
      }
    }
  };
  // Old links go before the new ones are set, so a renderer that left keeps no bits, and one in
  // levels 0 and 2 ends with 1 | 4 = 5.
  each_renderer(
      [](Renderer& renderer, uint32_t) { renderer.lod_group_ = nullptr, renderer.lod_levels_ = 0; });
  levels_ = std::move(levels);
  each_renderer(
      [&](Renderer& renderer, uint32_t bit) { renderer.lod_group_ = this, renderer.lod_levels_ |= bit; });
  RecalculateBounds();
}

void LodGroup::RecalculateBounds() {
  std::optional<Bounds> all;
  for (const LodLevel& level : levels_) {
    for (const Handle<Renderer>& renderer : level.renderers) {
      if (!renderer) continue;
      if (!all) all = renderer->WorldBounds();
      all->Encapsulate(renderer->WorldBounds());
    }
  }
  // With nothing to measure, the earlier centre and size stay.
  if (!all || all->extents == kZero) return;
  center_ = Object().InverseTransformPoint(all->center);
  // A world size of 4 under a scale of 2 is kept as 2; LevelFor multiplies by the scale of the
  // moment.
  size_ = Largest(all->Size()) / std::max(Largest(Object().LossyScale()), kTinyLength);
}

int LodGroup::LevelFor(const Camera& camera) const {
  const int count = static_cast<int>(std::min(levels_.size(), kMaxLevels));
  if (forced_level >= 0) return std::min(forced_level, count - 1);
  const float distance = Distance(Object().TransformPoint(center_), camera.Object().Position());
  const float size = size_ * Largest(Object().LossyScale()) * Graphics::Quality().lod_bias;
  for (int i = 0; i < count; ++i) {
    // With heights 0.5 and 0.2, a size of 3 and a view 10 high, level 0 needs 5 and level 1 needs
    // 2, so i is 1. The quality limit can only raise it.
    if (size >= levels_[i].screen_height * camera.ViewHeightAt(distance))
      return std::clamp(Graphics::Quality().maximum_lod_level, i, count - 1);
  }
  return -1;
}

}  // namespace qx
