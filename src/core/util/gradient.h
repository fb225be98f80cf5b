#pragma once

#include "engine/math/curve.h"

namespace qx {

enum class GradientRepeatMode { Clamped, Repeat, PingPong };

// A colour gradient over the time from 0 to 1, whose stored keys have their times in percent.
class FGradient {
 public:
  using ColorKey = Gradient::ColorKey;
  using AlphaKey = Gradient::AlphaKey;

  Color Evaluate(float time, GradientRepeatMode repeat = GradientRepeatMode::Clamped) const;
  static float NormalizeTime(float time, GradientRepeatMode repeat);

  // The keys in use, sorted by time. Setting them leaves the stored ones alone, and setting none is ignored.
  const std::vector<ColorKey>& colorKeys() const;
  const std::vector<AlphaKey>& alphaKeys() const;
  void SetColorKeys(std::vector<ColorKey> keys);
  void SetAlphaKeys(std::vector<AlphaKey> keys);
  // Goes back to the stored keys.
  void UpdateGradient() { in_use_ = {}; }
  void OnFieldsChanged() { UpdateGradient(); }

  Gradient::Mode mode = Gradient::Mode::Blend;
  std::vector<ColorKey> m_serializedColorKeys{{kWhite, 0}, {kWhite, 100}};
  std::vector<AlphaKey> m_serializedAlphaKeys{{1, 0}, {1, 100}};

 private:
  mutable Gradient in_use_;
};

}  // namespace qx
