#pragma once

namespace qx {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Exactly 0 up to the time 0, and exactly 1 from the time 1 on. Some overshoot in between.
float Eased(Ease ease, float time);

}  // namespace qx
