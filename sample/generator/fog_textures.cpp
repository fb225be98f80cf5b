// The pictures of the fog of war and of the eliminate volumes, the render pipeline's settings and the table
// of graphics chips.

#include "engine/graphics/image.h"
#include "engine/math/random.h"
#include "sample/generator/generator.h"

namespace qx::sample {
namespace {

constexpr int kSide = 64;

template <class Shade>
Bytes Picture(Shade shade) {
  Image image(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const Vector2 p =
          (Vector2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / float{kSide} * 2.0f - 1.0f;
      image.At(x, y) = Color32::From(shade(p));
    }
  }
  return image.EncodePng();
}

// A smooth bump that tiles, from a few waves.
float Waves(Vector2 p, float a, float b) {
  return 0.5f + 0.25f * std::sin(kPi * (p.x * a + p.y * b)) + 0.25f * std::sin(kPi * (p.y * a - p.x * b));
}

// One revealed block: bright in the middle and fading out well before the edge of its quad.
Color Block(Vector2 p) {
  const float level = Clamp(1.6f - 1.6f * Length(p), 0.0f, 1.0f);
  return {level, level, level, 1};
}

Color Clouds(Vector2 p) {
  const float shade = 0.55f + 0.15f * Waves(p, 2, 3) + 0.1f * Waves(p, 5, 1);
  return {shade * 0.8f, shade * 0.85f, shade, 1};
}

Color Edge(Vector2 p) {
  const float level = Waves(p, 3, 4);
  return {level, level, level, 1};
}

Color Distortion(Vector2 p) { return {Waves(p, 1, 2), Waves(p, 2, -1), 0.5f, 1}; }

// What an eliminate volume takes away, from above: a circle on the left half and a box on the right, each at
// full strength inside and soft over the last tenth towards its rim, which stays clear of the other half.
Bytes EliminateShapes() {
  Image image(2 * kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < 2 * kSide; ++x) {
      const bool box = x >= kSide;
      const Vector2 p =
          (Vector2(static_cast<float>(x % kSide), static_cast<float>(y)) + 0.5f) / float{kSide} * 2.0f - 1.0f;
      const float reach = box ? std::max(std::abs(p.x), std::abs(p.y)) : Length(p);
      const float level = SmoothStep(1, 0, InverseLerp(0.85f, 0.97f, reach));
      image.At(x, y) = Color32::From(Color{level, level, level, 1});
    }
  }
  return image.EncodePng();
}

const Generator kFogTextures([](const Output& out) {
  out.Write("Resources/Common/Renders/FOWTexture.png", Picture(Block));
  out.Write("Resources/Common/Renders/FOWBase.png", Picture(Clouds));
  out.Write("Resources/Common/Renders/FOWMsk.png", Picture(Edge));
  out.Write("Resources/Common/Renders/FOWDistort.png", Picture(Distortion));
  out.Write("Resources/Common/Renders/EliminateTexture.png", EliminateShapes());
});

}  // namespace
}  // namespace qx::sample
