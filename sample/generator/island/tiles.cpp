// The island's tiles: for each its ground in four forms (drawn, sampled, painted and sketched), its piece of
// the sea, and its scene.
#include <future>

#include "core/game_layer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/terrain_data.h"
#include "sample/generator/generator.h"
#include "sample/generator/island.h"
#include "sample/generator/island/tile_writer.h"
#include "sample/generator/shapes.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/terrain_height_map.h"
#include "world/tilescene/engine_serializers.h"
#include "world/tilescene/world_serializers.h"

namespace qx::island {

using namespace sample;
namespace {

// With this range a step of a 16-bit height is a power of two, so that level ground is exactly level.
constexpr float kHeightStep = 1.0f / 256, kHeightRange = 65535 * kHeightStep;
constexpr int kSeaBedCells = 4, kSketchCells = 24, kWaterCells = 16, kShoreWaterCells = 64;
// kControlSize is tied to the height map's grid of terrain types by the static_assert in
// WriteHeightMap, so the two must change together.
constexpr int kControlSize = 512, kBasemapSize = 32;
constexpr int kThreads = 4;

// By Ground.
constexpr Color kGroundColors[] = {
    {0.44f, 0.62f, 0.27f}, {0.89f, 0.81f, 0.6f}, {0.53f, 0.51f, 0.49f}, {0.27f, 0.46f, 0.22f}};
constexpr Color kShallows{0.36f, 0.74f, 0.76f}, kDeeps{0.1f, 0.38f, 0.62f};

// Ground at height 0 gives kDeeps and ground at sea level gives kShallows.
Color WaterColor(float ground) { return Lerp(kDeeps, kShallows, ground / kSeaLevel); }

// A square of `cells` a side over the tile. `corner` gives the height and colour at a place from 0 to 1, and
// `keeps` tells whether the cell from one such place to another is needed.
template <class Corner, class Keeps>
Ref<Mesh> MakeSheet(const char* name, int cells, Corner corner, Keeps keeps) {
  MeshData mesh;
  // Holds for each corner of the grid the number of its vertex, or -1 while it has none.
  // Neighbouring cells thus share vertices, and corners that touch no kept cell add nothing to the
  // mesh.
  std::vector<int> indexes((cells + 1) * (cells + 1), -1);
  const auto place = [&](int x, int z) { return Vector2(x, z) / static_cast<float>(cells); };
  const auto vertex = [&](int x, int z) {
    int& index = indexes[z * (cells + 1) + x];
    if (index >= 0) return index;
    const auto [height, color] = corner(place(x, z));
    mesh.positions.emplace_back(place(x, z).x * kTileSize, height, place(x, z).y * kTileSize);
    mesh.colors.push_back(Color32::From(color));
    return index = static_cast<int>(mesh.positions.size()) - 1;
  };
  for (int i = 0; i < cells * cells; ++i) {
    const int x = i % cells, z = i / cells;
    if (!keeps(place(x, z), place(x + 1, z + 1))) continue;
    // The braces evaluate their items from left to right, while the arguments of a call may be
    // evaluated in any order. Making the vertices here keeps their numbering the same whatever the
    // compiler.
    const std::array quad{vertex(x, z), vertex(x, z + 1), vertex(x + 1, z + 1), vertex(x + 1, z)};
    mesh.AddQuad(quad[0], quad[1], quad[2], quad[3]);
  }
  // With no cell kept there is no mesh, and the caller gets null. AddSea relies on this to leave
  // out the sea of a dry tile.
  if (mesh.indices.empty()) return nullptr;
  mesh.RecalculateNormals();
  const auto sheet = MakeAsset<Mesh>(std::move(mesh));
  sheet->SetName(name);
  return sheet;
}

// Samples the ground once, in the constructor, and derives all its files from that. Places within
// the tile are given as fractions from 0 to 1 in x and z, called `across` or `at`.
class Tile {
 public:
  Tile(const Output& out, Vector2Int index)
      : out_(out),
        index_(index),
        is_land_(IsLandTile(index.x, index.y)),
        cells_(is_land_ ? kLandCells : kSeaBedCells),
        path_(TileFile::BasePath(kMapName, index.x, index.y)),
        ground_(cells_ + 1, {kTileSize, kHeightRange, kTileSize}, SampleHeights()) {}

  void Write() {
    out_.Write(path_ + TileFile::kTerrain + ".terrain.asset.bytes", ground_.Encode());
    // The weights are painted once and handed on, so that the control texture and the terrain
    // types in the height map agree. A sea tile has the same weights all over, and one pixel holds
    // them.
    const Image control =
        Paint(is_land_ ? kControlSize : 1, [&](Vector2 at) { return Color::FromVector(MixAt(at)); });
    WriteTextures(control);
    WriteHeightMap(control);
    WriteSketch();
    WriteScene();
  }

 private:
  // For tile (2, 3), the place (0.5, 0.25) lies at 2.5 and 3.25 tile sizes.
  Vector2 InWorld(Vector2 across) const { return (Vector2(index_) + across) * kTileSize; }
  // Reads the rounded heights in ground_ rather than ShapeAt, so that colours, sketch and water
  // fit the ground that is stored.
  float GroundHeight(Vector2 across) const {
    return ground_.SampleHeight(across.x * kTileSize, across.y * kTileSize);
  }

  // Runs while the members are being initialized, so it may read index_, is_land_ and cells_ but
  // not ground_. The samples of a sea tile stay 0.
  std::vector<float> SampleHeights() const {
    std::vector<float> heights((cells_ + 1) * (cells_ + 1));
    for (int i = 0; is_land_ && i < std::ssize(heights); ++i) {
      const float height =
          ShapeAt(InWorld(Vector2(i % (cells_ + 1), i / (cells_ + 1)) / static_cast<float>(cells_)));
      // Heights are stored as shares of kHeightRange. A height of 10.003 is 2560.77 steps, is
      // rounded to 2561, and is stored as 2561 / 65535.
      heights[i] = std::round(height / kHeightStep) * kHeightStep / kHeightRange;
    }
    return heights;
  }

  // Gives the weight of each ground at a place, in the order of kGroundColors. Below sea level the
  // second ground takes all of it.
  Vector4 MixAt(Vector2 across) const {
    const float height = GroundHeight(across);
    if (height < kSeaLevel) return {0, 1, 0, 0};
    constexpr float kReach = 3, kStep = kReach / kTileSize;
    // The rise over kReach along x and along z gives the slope: a rise of 1.5 along x and none
    // along z is 1.5 / 3 = 0.5.
    const Vector2 rise(GroundHeight(across + Vector2(kStep, 0)) - height,
                       GroundHeight(across + Vector2(0, kStep)) - height);
    // Few shades keep the files small, and quick to write.
    return glm::round(GroundMix(InWorld(across), height, Length(rise) / kReach) * 8.0f) / 8.0f;
  }

  Color ColorAt(Vector2 across) const {
    const Vector4 mix = MixAt(across);
    Color color = kClear;
    for (int i = 0; i < 4; ++i) color = color + kGroundColors[i] * mix[i];
    // The alpha is the height across the tile's lowest and highest ground, which the terrain textures of the
    // vegetation read.
    const Bounds& bounds = ground_.GetBounds();
    // With ground from 2 to 42, a height of 12 gives an alpha of 10 / 40 = 0.25. A level tile has
    // no range to divide by and gets 0.
    const float range = bounds.Max().y - bounds.Min().y;
    return color.WithAlpha(range > 0 ? Clamp01((GroundHeight(across) - bounds.Min().y) / range) : 0);
  }

  // Asks for the colour at the middle of each pixel, row by row along z. With 4 pixels a side the
  // first lies at 0.125, and a single pixel takes the middle of the tile.
  static Image Paint(int size, FunctionRef<Color(Vector2)> color) {
    Image image(size, size);
    for (int i = 0; i < size * size; ++i)
      image.pixels[i] = Color32::From(color((Vector2(i % size, i / size) + 0.5f) / static_cast<float>(size)));
    return image;
  }

  void WriteTextures(const Image& control) const {
    const Image unused(1, 1), basemap = Paint(kBasemapSize, [&](Vector2 at) { return ColorAt(at); });
    // The order must match that of TileFile::kTextures, since `i` picks the name for each image.
    // The two places without content get an image of one pixel.
    for (int i = 0; const Image* image : {&control, &unused, &unused, &basemap})
      out_.Write(path_ + TileFile::kTextures[i++] + ".png", image->EncodePng());
  }

  void WriteHeightMap(const Image& control) const {
    TerrainHeightMap map;
    // There is one more point than cells on each side, as both edges of the tile have points.
    const int side = map.HeightmapWidth = map.HeightmapHeight = cells_ + 1;
    const float step = kTileSize / static_cast<float>(cells_);
    map.HeightmapScale = {step, kHeightStep, step};
    map.TerrainSize = ground_.Size();
    map.TerrainMinMaxY = {ground_.GetBounds().Min().y, ground_.GetBounds().Max().y};
    map.TerrainX = index_.x;
    map.TerrainZ = index_.y;
    // Here z runs fastest, while in SampleHeights it is x. The heights go out as whole steps,
    // which HeightmapScale turns back: 2561 steps of 1/256 are about 10.004.
    for (int i = 0; i < side * side; ++i)
      map.Heights.push_back(RoundToInt<uint16_t>(ground_.PointAt(i / side, i % side).y / kHeightStep));
    static_assert(kControlSize == TerrainHeightMap::kTypesPerSide);
    for (int i = 0; i < kControlSize * kControlSize; ++i) {
      const int x = i % kControlSize, z = i / kControlSize;
      const Color32 mix = control.At(x, z);
      map.SetTerrainType(x, z, static_cast<int>(Strongest({mix.r, mix.g, mix.b, mix.a})));
    }
    out_.Write(path_ + TileFile::kHeightMap + ".heights.asset.bytes", map.Encode());
  }

  void WriteSketch() const {
    const auto corner = [&](Vector2 at) {
      const float height = GroundHeight(at);
      // Ground under water is lifted to sea level and coloured by its true depth, so that one
      // sheet shows both land and sea.
      return std::pair(std::max(height, kSeaLevel), height < kSeaLevel ? WaterColor(height) : ColorAt(at));
    };
    // Each cell is kept, so the sheet cannot be null here.
    const auto sketch =
        MakeSheet("Sketch", is_land_ ? kSketchCells : kSeaBedCells, corner, [](auto, auto) { return true; });
    out_.Write(path_ + TileFile::kSketch + ".glb", EncodeMeshes({sketch}));
  }

  // Tells whether a ground point under a water cell lies below sea level; one is enough, so the
  // water reaches in under the shore. With 4 ground cells, a square from 0.25 to 0.5 covers points
  // 1 to 2 on both axes, four in all.
  bool IsWet(Vector2 from, Vector2 to) const {
    const Vector2Int first(from * static_cast<float>(cells_)), last(to * static_cast<float>(cells_));
    for (int x = first.x; x <= last.x; ++x) {
      for (int z = first.y; z <= last.y; ++z) {
        if (ground_.PointAt(x, z).y < kSeaLevel) return true;
      }
    }
    return false;
  }

  void AddSea(TileWriter& tile) const {
    // The sheet is flat at height 0, and its object below is what stands at sea level. Lifting
    // both would count the height twice.
    const auto corner = [&](Vector2 at) { return std::pair(0.0f, WaterColor(GroundHeight(at))); };
    const auto water = MakeSheet("Sea", is_land_ ? kShoreWaterCells : kWaterCells, corner,
                                 [&](Vector2 from, Vector2 to) { return IsWet(from, to); });
    if (!water) return;
    out_.Write(path_ + "_sea.glb", EncodeMeshes({water}));
    // This reference lasts until the next record is added, so both components are attached before
    // anything else goes into the tile.
    SceneObjectSerializer& sea =
        tile.AddObject("Sea", GameLayer::LAYER_WATER, tile.Corner() + kUp * kSeaLevel);
    sea.Tag = GameTag::TAG_WATER_DEEP;
    auto& surface = tile.AddComponent<MeshRenderComponentSerializer>(sea);
    surface.MeshHash = tile.Hash(path_ + "_sea");
    surface.MaterialsHash = {tile.Hash("World/Sea")};
    surface.WaterRenderVisibleFlag = 1;
    surface.DisableShadow = true;
    // The collider shares the drawn mesh, so the holes for dry cells are in both.
    tile.AddComponent<ColliderComponentSerializer>(sea).MeshHash = surface.MeshHash;
  }

  void WriteScene() const {
    TileWriter tile(index_);
    const std::string name = fmt::format("Terrain_{}_{}", index_.x, index_.y);
    tile.AddComponent<TerrainComponentSerializer>(
        tile.AddObject(name, GameLayer::LAYER_TREEAIN, tile.Corner()));
    AddSea(tile);
    if (is_land_) AddLandmarks(tile);
    out_.Write(path_ + TileFile::kScene + ".tile.asset.bytes", tile.Finish());
  }

  // Kept by reference, so the output must outlive the tile.
  const Output& out_;
  Vector2Int index_;
  bool is_land_;
  int cells_;
  std::string path_;
  // Comes last because its initializer calls SampleHeights, which reads the members above, and
  // members are initialized in the order they are declared.
  TerrainData ground_;
};

// Grain for all ground: grey is neutral, and it repeats without a seam.
Image MakeGrain() {
  constexpr int kSize = 128;
  Image grain(kSize, kSize);
  for (int i = 0; i < kSize * kSize; ++i) {
    const Vector2 at(i % kSize, i / kSize), share = at / static_cast<float>(kSize);
    // Reads the noise at a pixel, or one whole image further along.
    const auto noise = [&](float dx, float dy) {
      const Vector2 from = at + Vector2(dx, dy) * static_cast<float>(kSize);
      return 0.022f * Noise(from, 22, 11) + 0.02f * Noise(from, 5, 12) + 0.018f * Noise(from, 1.5f, 13);
    };
    // Blends from the noise one image further on to the noise in place. Column 0 takes the value
    // at 128 and column 127 nearly that at 127, so the two edges continue each other when the
    // image repeats. Rows work the same way.
    const float grey = 0.5f + Lerp(Lerp(noise(1, 1), noise(0, 1), share.x),
                                   Lerp(noise(1, 0), noise(0, 0), share.x), share.y);
    grain.pixels[i] = Color32::From({grey, grey, grey});
  }
  return grain;
}

void WriteGroundMaterial(const Output& out) {
  Json colors;
  for (const Color& color : kGroundColors) {
    // The colours become one flat list of 16 numbers, four for each ground in turn.
    for (const float channel : {color.r, color.g, color.b, color.a}) colors.Append(channel);
  }
  const Json properties =
      Json::Object{{"_LayerColors", colors}, {"_Detail", "World/Grain.png"}, {"_DetailSize", 9}};
  out.Write("World/Grain.png", MakeGrain().EncodePng());
  out.WriteJson("World/Ground.material.json",
                Json::Object{{"shader", "terrain"}, {"properties", properties}});
}

const Generator kTileSet([](const Output& out) {
  WriteGroundMaterial(out);
  // The workers draw tile numbers from this counter, so no tile is done twice and a slow one holds
  // up a single worker. It is declared before `workers`, whose futures wait for their threads when
  // destroyed, so it outlives those threads even if an exception leaves early.
  std::atomic<int> next = 0;
  std::vector<std::future<void>> workers;
  for (int worker = 0; worker < kThreads; ++worker) {
    workers.push_back(std::async(std::launch::async, [&] {
      // With 8 tiles a side, number 10 would be tile (2, 1). All workers share `out`, so its Write
      // has to bear calls from several threads at once.
      for (int i = next++; i < kTiles * kTiles; i = next++) Tile(out, {i % kTiles, i / kTiles}).Write();
    }));
  }
  // Waits for the worker, and throws here what it threw there.
  for (std::future<void>& worker : workers) worker.get();
});

}  // namespace
}  // namespace qx::island
