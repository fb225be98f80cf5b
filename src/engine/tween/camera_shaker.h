#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

// Smooth noise that waits, swells and dies away. Times are seconds.
struct CameraShake {
  float magnitude = 1;
  float roughness = 1;  // Swings a second, roughly.
  float fade_in = 0, fade_out = 0, delay = 0;
  float noise_start = 0;                            // Equal starts give equal shakes.
  Vector3 position_influence{0.15f, 0.15f, 0.15f};  // Metres at magnitude 1.
  Vector3 rotation_influence = kOne;                // Degrees at magnitude 1.
};

// Owns its object's local position and rotation: the sum of the running shakes, and zero while there is none.
class CameraShaker : public Component {
 public:
  void Shake(const CameraShake& shake) { running_.push_back({shake, -shake.delay}); }
  void LateUpdate() override;

 private:
  struct Running {
    CameraShake shake;
    float age;
  };
  std::vector<Running> running_;
};

}  // namespace qx
