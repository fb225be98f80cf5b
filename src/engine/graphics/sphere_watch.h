#pragma once

#include "engine/graphics/camera.h"

namespace qx {

struct BoundingSphere {
  Vector3 position;
  float radius = 0;
};

// A culling group: it tells when spheres enter or leave a camera's view, or pass from one distance band to
// another. It reports after that camera's culling, also when headless.
class SphereWatch : public Tracked, public Running<SphereWatch> {
 public:
  // A band is the number of limits that the sphere's surface lies beyond. Beyond them all it is not visible.
  struct State {
    bool operator==(const State&) const = default;

    bool visible = false;
    int band = -1;  // Until the first report.
  };
  struct Change {
    int index;
    State now, before;
  };

  SphereWatch() { Enlist(); }
  ~SphereWatch() override { Delist(); }

  // For the pipeline.
  static void UpdateAll(const Camera& seen_by, const Frustum& frustum);

  bool enabled = true;
  Handle<Camera> camera;
  Handle<SceneObject> reference;  // Distances are measured from it, or without it from the camera.
  // Watches come and go with the ground around the player, so their lists take their room from the pool.
  PoolVector<BoundingSphere> spheres;
  PoolVector<float> band_limits;            // Rising.
  Callback<void(const Change&)> on_change;  // It may change or destroy any watch.

 private:
  void Update(const Frustum& frustum);

  PoolVector<State> states_;
};

}  // namespace qx
