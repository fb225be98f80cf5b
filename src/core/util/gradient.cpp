/*
 * Evaluates a colour gradient from stored keys or from keys set at run time. Both kinds pass
 * through Adopt, which makes them fit for the engine's gradient. The stored ones are converted on
 * first use, inside const methods, so even a read may write to in_use_.
 */
#include "core/util/gradient.h"

#include "engine/reflection/declare.h"

namespace qx {
namespace {

template <class Key>
void Adopt(std::vector<Key>& in_use, std::vector<Key> keys) {
  if (keys.empty()) return;
  // A single key is doubled at both ends, which gives one constant value over the whole range.
  if (keys.size() == 1) {
    keys.push_back(keys[0]);
    keys[0].time = 0;
    keys[1].time = 1;
  }
  // Keys with equal times keep their order.
  std::ranges::stable_sort(keys, {}, &Key::time);
  in_use = std::move(keys);
}

template <class Key>
const std::vector<Key>& InUse(std::vector<Key>& in_use, const std::vector<Key>& stored) {
  if (!in_use.empty()) return in_use;
  std::vector<Key> keys = stored;
  // Works on a copy, so the stored 50 stays 50 while the key in use gets 0.5.
  for (Key& key : keys) key.time /= 100;
  Adopt(in_use, std::move(keys));
  return in_use;
}

}  // namespace

QX_TYPE(FGradient) {
  type.Field("m_mode", &FGradient::mode);
  type.Field("m_serializedColorKeys", &FGradient::m_serializedColorKeys);
  type.Field("m_serializedAlphaKeys", &FGradient::m_serializedAlphaKeys);
}

const std::vector<FGradient::ColorKey>& FGradient::colorKeys() const {
  return InUse(in_use_.color_keys, m_serializedColorKeys);
}
const std::vector<FGradient::AlphaKey>& FGradient::alphaKeys() const {
  return InUse(in_use_.alpha_keys, m_serializedAlphaKeys);
}
void FGradient::SetColorKeys(std::vector<ColorKey> keys) { Adopt(in_use_.color_keys, std::move(keys)); }
void FGradient::SetAlphaKeys(std::vector<AlphaKey> keys) { Adopt(in_use_.alpha_keys, std::move(keys)); }

float FGradient::NormalizeTime(float time, GradientRepeatMode repeat) {
  switch (repeat) {
    case GradientRepeatMode::Clamped:
      return Clamp01(time);
    case GradientRepeatMode::Repeat:
      return Repeat(time, 1);
    case GradientRepeatMode::PingPong:
      return PingPong(time, 1);
  }
  return 0;
}

Color FGradient::Evaluate(float time, GradientRepeatMode repeat) const {
  // Both getters are called to fill in_use_ before it is evaluated.
  colorKeys();
  alphaKeys();
  // Copied at each evaluation, so a changed mode needs no UpdateGradient.
  in_use_.mode = mode;
  return in_use_.Evaluate(NormalizeTime(time, repeat));
}

}  // namespace qx
