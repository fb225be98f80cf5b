#pragma once

#include <optional>

#include "render/instances/data/game_assets.h"

namespace qx {

// The copies of a collection's material for the three levels of detail. Further levels leave more out.
class MaterialInfo {
 public:
  explicit MaterialInfo(const GameAssets& collection);

  // Costs one comparison unless a setting has changed.
  void FollowSettings(const GameAssets& collection);
  const std::array<Ref<Material>, 3>& Levels() const { return levels_; }

 private:
  struct Switches {
    bool operator==(const Switches&) const = default;

    bool waving, eliminate, interact, depth_prepass;
    bool cutoff, shadows, lod2_shadows, soft_shadows;  // For objects only.
  };

  void ApplyToObjects(const Switches& switches);
  void SetQueues(int first);

  std::array<Ref<Material>, 3> levels_;
  std::optional<Switches> applied_;
};

}  // namespace qx
