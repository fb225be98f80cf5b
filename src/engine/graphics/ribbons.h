#pragma once

#include "engine/graphics/renderer.h"

namespace qx {

// Base of the bands that run through points and face the camera. Width and colour go from the start to the
// end.
class Ribbon : public Renderer {
 public:
  Ribbon() { shadows = ShadowCasting::Off; }

  Bounds WorldBounds() const override;
  void EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) override;

  float start_width = 0.1f, end_width = 0.1f;
  Color start_color = kWhite, end_color = kWhite;

 protected:
  virtual size_t PointCount() const = 0;
  virtual Vector3 WorldPoint(size_t index) const = 0;

 private:
  Mesh mesh_;
};

class Line : public Ribbon {
 public:
  std::vector<Vector3> points;
  bool world_space = true;

 private:
  size_t PointCount() const override { return points.size(); }
  Vector3 WorldPoint(size_t index) const override;
};

// Starts at its object, and follows the way that it came.
class Trail : public Ribbon {
 public:
  void Clear() { marks_.clear(); }

  void OnDisable() override;
  void LateUpdate() override;

  bool emitting = true;
  float time = 0.5f;         // Seconds that a point lasts.
  float min_spacing = 0.1f;  // Metres between points.

 private:
  struct Mark {
    Vector3 position;
    double time;
  };

  size_t PointCount() const override { return marks_.size() + (emitting ? 1 : 0); }
  Vector3 WorldPoint(size_t index) const override;

  std::vector<Mark> marks_;  // The newest first.
};

}  // namespace qx
