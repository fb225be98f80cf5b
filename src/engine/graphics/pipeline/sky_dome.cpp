/*
 * Builds a dome mesh and a tiling cloud-noise texture on the first call, then on each call copies
 * the current environment's colours and amounts into the sky material and submits the dome to the
 * driver. The mesh and the material are kept for the life of the process.
 */
#include "engine/graphics/pipeline/sky_dome.h"

#include "engine/graphics/gl/driver.h"
#include "engine/graphics/light.h"
#include "engine/math/random.h"

namespace qx {
namespace {

MeshData MakeDome() {
  constexpr uint32_t kRings = 14, kSides = 40;
  MeshData dome;
  for (uint32_t ring = 0; ring <= kRings; ++ring) {
    for (uint32_t side = 0; side <= kSides; ++side) {
      const Vector2 at = Vector2(side, ring) / Vector2(kSides, kRings);
      const uint32_t index = dome.VertexCount();
      // The rings lie closer together near the horizon, where the colour changes fastest.
      dome.positions.push_back(Euler(-90 * std::pow(at.y, 1.5f), 360 * at.x, 0) * kForward);
      // The quad names vertices of the next ring, which are pushed later. A ring has kSides + 1 =
      // 41 vertices, so the first quad is 0, 41, 42, 1; the last ring and side only close the grid
      // and start none.
      if (ring < kRings && side < kSides)
        dome.AddQuad(index, index + kSides + 1, index + kSides + 2, index + 1);
    }
  }
  return dome;
}

// Smooth noise that repeats after `period` units.
float Noise(const Vector2& at, int period) {
  const Vector2Int cell = glm::floor(at);
  const Vector2 within = at - Vector2(cell);
  const auto corner = [&](int x, int y) {
    // Wrapping the cell makes the far edge use the near edge's corners: with a period of 8, x = 8
    // reads as 0. Cells must not be negative.
    return Random(((cell.y + y) % period * period + (cell.x + x) % period) * 977 + period).Value();
  };
  return SmoothStep(SmoothStep(corner(0, 0), corner(1, 0), within.x),
                    SmoothStep(corner(0, 1), corner(1, 1), within.x), within.y);
}

Image MakeCloudNoise() {
  constexpr int kSide = 256;
  Image image(kSide, kSide);
  for (int i = 0; i < kSide * kSide; ++i) {
    float sum = 0, weight = 0.52f;
    // Five octaves, each twice as fine and half as strong; their weights, 0.52 down to 0.0325, add
    // up to 1.0075.
    for (int period = 8; period <= 128; period *= 2, weight /= 2)
      sum += weight * Noise(Vector2(i % kSide, i / kSide) * (static_cast<float>(period) / kSide), period);
    image.pixels[i] = Color32::From(kWhite * sum);
  }
  return image;
}

Material& MakeMaterial() {
  auto& material = *new Material(Shader::BuiltIn("sky"));
  material.SetTexture("_CloudNoise", MakeAsset<Texture>(MakeCloudNoise()));
  return material;
}

}  // namespace

void PaintSkyDome() {
  static const Mesh& dome = *new Mesh(MakeDome());
  static Material& material = MakeMaterial();
  const Environment& environment = Environment::Current();
  material.SetColor("_Zenith", environment.zenith);
  material.SetColor("_CloudColor", environment.cloud_color);
  material.SetFloat("_CloudCover", environment.cloud_cover);
  material.SetFloat("_Stars", environment.stars);
  material.SetKeyword("_STARS", environment.stars > 0);
  const Matrix4 identity(1);
  gl::Submit({&dome, 0, &material, nullptr, {&identity, 1}}, 0);
}

}  // namespace qx
