#include "engine/tween/ease.h"

#include "engine/base/numbers.h"
#include "engine/math/scalar.h"
#include "engine/reflection/declare.h"

namespace qx {

#define QX_EASES(Shape) \
  {"In" #Shape, Ease::In##Shape}, {"Out" #Shape, Ease::Out##Shape}, { "InOut" #Shape, Ease::InOut##Shape }
QX_ENUM(Ease, {"Linear", Ease::Linear}, QX_EASES(Sine), QX_EASES(Quad), QX_EASES(Cubic), QX_EASES(Back),
        QX_EASES(Elastic), QX_EASES(Bounce));

namespace {

// Parabolic hops, each twice as long and four times as high as the one before. The last ends at its top.
float Bounce(float t) {
  const float fall = (1 - t) * 2.75f;
  if (fall < 1) return 1 - fall * fall;
  const float half_hop = fall < 2 ? 0.5f : fall < 2.5f ? 0.25f : 0.125f;
  const float from_top = fall - (3 - 3 * half_hop);
  return half_hop * half_hop - from_top * from_top;
}

// Each shape as it eases in. The other two forms are mirrors of that.
constexpr float (*kShapes[])(float) = {
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / 0.3f); },
    Bounce,
};

}  // namespace

float Eased(Ease ease, float time) {
  const int index = static_cast<int>(ease) - 1;
  if (time <= 0 || time >= 1 || index < 0 || !HasIndex(kShapes, index / 3)) return Clamp01(time);

  const auto in = kShapes[index / 3];
  if (index % 3 == 0) return in(time);
  if (index % 3 == 1) return 1 - in(1 - time);
  return time < 0.5f ? in(2 * time) / 2 : 1 - in(2 - 2 * time) / 2;
}

}  // namespace qx
