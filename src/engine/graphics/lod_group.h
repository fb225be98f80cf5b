#pragma once

#include "engine/graphics/renderer.h"

namespace qx {

class Camera;

struct LodLevel {
  float screen_height = 0;  // It is shown while the group fills at least this share of the screen's height.
  float fade_width = 0;     // Kept for content that states it; levels switch at once.
  std::vector<Handle<Renderer>> renderers;
};

// Shows one of several sets of renderers, by how large it appears. Below the last level it shows none.
class LodGroup : public Component {
 public:
  // The most detailed first. Setting them also measures the group.
  const std::vector<LodLevel>& Levels() const { return levels_; }
  void SetLevels(std::vector<LodLevel> levels);
  void RecalculateBounds();
  // -1 for none.
  int LevelFor(const Camera& camera) const;

  void OnCreate() override { SetLevels(levels_); }
  void OnFieldsChanged() override { SetLevels(levels_); }

  int forced_level = -1;

 private:
  friend Declaration<LodGroup>;

  std::vector<LodLevel> levels_;
  Vector3 center_;  // Both in its own space.
  float size_ = 1;
};

}  // namespace qx
