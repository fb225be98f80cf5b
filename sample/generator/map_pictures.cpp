// The island seen from above, cut into the tiles of the map pictures: the minimap's and the big map's two
// layers. Each picture shows the whole world of 30000 m in tiles of 512 interface units, named by column and
// row from 1 at the bottom left.

#include "engine/graphics/image.h"
#include "sample/generator/generator.h"
#include "sample/generator/island.h"

namespace qx::sample {
namespace {

constexpr float kWorld = 30000;
constexpr int kPixels = 128;  // A side of a tile's picture; the map stretches it.

Color32 Shade(float x, float z) {
  const float height = island::ShapeAt({x, z});
  if (height < island::kSeaLevel - 0.5f) {
    const float depth = Clamp01((island::kSeaLevel - height) / 12);
    return Color32::From(Lerp(Color{0.22f, 0.5f, 0.62f, 1}, Color{0.12f, 0.3f, 0.45f, 1}, depth));
  }
  switch (island::GroundAt(x, z)) {
    case island::Ground::Sand:
      return Color32::From(Color{0.86f, 0.8f, 0.6f, 1});
    case island::Ground::Rock:
      return Color32::From(Color{0.55f, 0.55f, 0.52f, 1});
    case island::Ground::Forest:
      return Color32::From(Color{0.22f, 0.42f, 0.2f, 1});
    case island::Ground::Grass:
      break;
  }
  const float rise = Clamp01((height - island::kSeaLevel) / 120);
  return Color32::From(Lerp(Color{0.45f, 0.62f, 0.3f, 1}, Color{0.6f, 0.62f, 0.42f, 1}, rise));
}

// The tiles of a picture `side` units wide. Those that lie beyond `land` metres hold only the open sea.
void Picture(const Output& out, const std::string& name, float side, float land) {
  const float tile = 512 / side * kWorld;
  const int tiles = static_cast<int>(side / 512);
  for (int column = 1; column <= tiles; ++column) {
    for (int row = 1; row <= tiles; ++row) {
      const std::string path =
          fmt::format("Scenes/GameWorld/Gamemap/Assets/UIMap/{}/Map_{:02}_{:02}.png", name, column, row);
      if (static_cast<float>(column - 1) * tile > land || static_cast<float>(row - 1) * tile > land) {
        out.Write(path, Image(4, 4, Shade(kWorld / 2, kWorld / 2)).EncodePng());
        continue;
      }
      Image image(kPixels, kPixels);
      for (int y = 0; y < kPixels; ++y) {
        for (int x = 0; x < kPixels; ++x) {
          const float wx = (static_cast<float>(column - 1) + (static_cast<float>(x) + 0.5f) / kPixels) * tile;
          const float wz = (static_cast<float>(row - 1) + (static_cast<float>(y) + 0.5f) / kPixels) * tile;
          image.At(x, y) = Shade(wx, wz);
        }
      }
      out.Write(
          fmt::format("Scenes/GameWorld/Gamemap/Assets/UIMap/{}/Map_{:02}_{:02}.png", name, column, row),
          image.EncodePng());
    }
  }
}

const Generator kMapPictures([](const Output& out) {
  // The island and its shallows lie within the first 8750 m.
  Picture(out, "Big1", 1024, 8750);
  Picture(out, "Big2", 2048, 8750);
  Picture(out, "Mini", 16384, 8750);
});

}  // namespace
}  // namespace qx::sample
