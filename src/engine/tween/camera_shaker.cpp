/*
 * Adds up the running shakes once a frame and writes the sum to the object. A shake's swing
 * follows from its settings and age alone. Ages advance first, then spent shakes are erased, then
 * the rest are sampled, so no sample is taken past a shake's end.
 */
#include "engine/tween/camera_shaker.h"

#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

// After whatever places the camera's parent.
QX_TYPE(CameraShaker, Component) { type.Order(100); }

namespace {

// Glides between a random point within half a unit on each axis for every whole `time`.
Vector3 Noise(float time) {
  const auto point = [](int step) {
    Random random(static_cast<uint64_t>(step));
    return Vector3{random.Value(), random.Value(), random.Value()} - 0.5f;
  };
  const int step = FloorToInt(time);
  return Lerp(point(step), point(step + 1), SmoothStep(0, 1, time - std::floor(time)));
}

// A fade-in of 1 and a fade-out of 2 give 0.5 at age 0.5, 1 at age 1 and 0.5 at age 2.
float Strength(const CameraShake& shake, float age) {
  if (age < shake.fade_in) return InverseLerp(0, shake.fade_in, age);
  return 1 - InverseLerp(0, shake.fade_out, age - shake.fade_in);
}

}  // namespace

void CameraShaker::LateUpdate() {
  for (Running& each : running_) each.age += Time::Delta();
  std::erase_if(running_,
                [](const Running& each) { return !(each.age < each.shake.fade_in + each.shake.fade_out); });

  Vector3 position, angles;
  for (const auto& [shake, age] : running_) {
    if (age < 0) continue;
    const Vector3 swing =
        Noise(shake.noise_start + age * shake.roughness) * shake.magnitude * Strength(shake, age);
    position += swing * shake.position_influence;
    angles += swing * shake.rotation_influence;
  }
  // Written even with no shake left, so the last one leaves no offset.
  Object().SetLocalPosition(position);
  Object().SetLocalEulerAngles(angles);
}

}  // namespace qx
