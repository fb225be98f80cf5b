/*
 * Tests the spheres of each enabled watch on one camera against its frustum and band limits, and
 * reports those whose state differs from the last update.
 */
#include "engine/graphics/sphere_watch.h"

#include "engine/scene/scene_object.h"

namespace qx {

void SphereWatch::UpdateAll(const Camera& seen_by, const Frustum& frustum) {
  // Taken out for the duration, so that a callback that draws another camera cannot disturb it.
  static auto& spare = *new std::vector<Handle<SphereWatch>>;
  std::vector<Handle<SphereWatch>> watches = std::move(spare);
  watches.assign(All().begin(), All().end());
  for (const Handle<SphereWatch>& watch : watches) {
    if (watch && watch->enabled && watch->camera.Get() == &seen_by) watch->Update(frustum);
  }
  spare = std::move(watches);
}

void SphereWatch::Update(const Frustum& frustum) {
  const Handle<SphereWatch> self = this;
  const Vector3 origin = (reference ? *reference : camera->Object()).Position();
  states_.resize(spheres.size());
  // A callback may destroy the watch or resize its lists, so both are asked again before each
  // sphere.
  for (size_t i = 0; self && i < std::min(spheres.size(), states_.size()); ++i) {
    const auto [position, radius] = spheres[i];
    // With limits 10 and 20, a surface at 14 gives band 1, one at exactly 10 gives band 0, and one
    // at 25 gives band 2, out of range.
    const auto limit = std::ranges::lower_bound(band_limits, Distance(position, origin) - radius);
    const bool in_range = band_limits.empty() || limit != band_limits.end();
    const State now{in_range && frustum.Touches(position, radius),
                    static_cast<int>(limit - band_limits.begin())};
    const State before = std::exchange(states_[i], now);
    if (now != before) Guarded([&] { on_change({static_cast<int>(i), now, before}); });
  }
}

}  // namespace qx
