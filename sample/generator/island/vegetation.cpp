// The island's grass, trees and rocks: their models in three levels of detail, the collections that name
// them, and for each tile the instance data that places them, cell by cell and arc by arc.
#include <future>

#include "core/util/string_hash.h"
#include "render/instances/asset_types.h"
#include "render/instances/data/game_asset_instances.h"
#include "sample/generator/generator.h"
#include "sample/generator/island.h"
#include "sample/generator/shapes.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/hexagon_grid.h"

namespace qx::island {

using namespace sample;
namespace {

constexpr Color kBark{0.36f, 0.25f, 0.16f}, kLeaves{0.2f, 0.42f, 0.17f}, kDarkLeaves{0.16f, 0.34f, 0.15f};
constexpr Color kBlade{0.52f, 0.72f, 0.3f}, kBladeTip{0.72f, 0.84f, 0.42f}, kRock{0.5f, 0.49f, 0.47f};
constexpr int kThreads = 4;
constexpr int kGrassGrid = AssetLayerInfo::kGrassGrid;
constexpr float kGrassStep = kTileSize / kGrassGrid;

// What the collections hold, in the order of their records. The ids name them in the tiles' data.
struct Kind {
  // Also the name of the model file: WriteCollection builds the mesh paths from it, so it must
  // match what WriteModels writes.
  const char* name;
  AssetType type;
  // Its hash is the AssetGUID in the tiles, so a changed id must reach the collections and the
  // tiles together.
  const char* id;
};
// Add tells kinds apart by their address, so pass these constants themselves and not copies.
constexpr Kind kMeadowGrass{"MeadowGrass", AssetType::Asset_Grass, "2b6f0cc4-1d8e-4a51-9d3c-6f1e0a3b7c21"};
constexpr Kind kPine{"Pine", AssetType::Asset_Tree, "7c0e4a19-52b3-4f6d-8e21-93a5d7c4b0e8"};
constexpr Kind kBoulder{"Boulder", AssetType::Asset_Object, "e41d9b72-0c6a-4b38-a5f7-2d8c61e9f3a4"};

// A tuft of blades, each a thin bent triangle that is drawn from both sides. The levels drop blades.
Ref<Mesh> MakeTuft(int blades, const char* name) {
  Shapes tuft;
  for (int i = 0; i < blades; ++i) {
    // The blades share the full turn evenly: five stand 72 degrees apart, three 120.
    const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(blades) * kDegreesToRadians;
    // `across` lies level and at right angles to `out`. It is half the width at the foot, 0.035,
    // and shrinks to 0.6 of that, 0.021, at the bend.
    const Vector3 out(std::cos(angle), 0, std::sin(angle)), across = Vector3(-out.z, 0, out.x) * 0.035f;
    const Vector3 foot = out * 0.06f, bend = foot + out * 0.1f + kUp * 0.24f,
                  tip = foot + out * 0.26f + kUp * 0.42f;
    tuft.Paint(kBlade).Face({foot - across, bend - across * 0.6f, bend + across * 0.6f, foot + across});
    tuft.Paint(kBladeTip).Face({bend - across * 0.6f, tip, bend + across * 0.6f});
  }
  return tuft.ToMesh(name);
}

// A pine: a trunk under cones of needles. Further levels have fewer sides and fewer cones, and the last is
// two crossed boards.
Ref<Mesh> MakePine(int level, const char* name) {
  Shapes pine;
  if (level == 2) {
    // Both sides of each board, so that the pines can leave out the faces that look away.
    for (const Vector3& across :
         {Vector3(1.6f, 0, 0), Vector3(-1.6f, 0, 0), Vector3(0, 0, 1.6f), Vector3(0, 0, -1.6f)}) {
      pine.Paint(kDarkLeaves).Face({-across + kUp * 1.2f, kUp * 7.5f, across + kUp * 1.2f});
      pine.Paint(kBark).Face(
          {-across * 0.12f, -across * 0.12f + kUp * 1.2f, across * 0.12f + kUp * 1.2f, across * 0.12f});
    }
    return pine.ToMesh(name);
  }
  const int sides = level == 0 ? 6 : 4;
  // The trunk begins 0.2 below the origin, so that its foot stays in the ground on a slope.
  pine.Roughen(0, level == 0 ? 0.08f : 0).Paint(kBark).Taper({0, -0.2f, 0}, {0, 2, 0}, 0.24f, 0.16f, sides);
  const int cones = level == 0 ? 3 : 2;
  for (int i = 0; i < cones; ++i) {
    // Three cones start at heights 1.2, 2.87 and 4.53, and each is 7 / 3 + 0.8 = 3.13 tall, so
    // each reaches past the start of the next. Two cones start at 1.2 and 3.7 and are 4.3 tall.
    // The top then lies near 7.7 or 8, close to the 7.5 of the boards.
    const float t = static_cast<float>(i) / static_cast<float>(cones);
    pine.Paint(i % 2 ? kDarkLeaves : kLeaves)
        .Taper({0, 1.2f + 5 * t, 0}, {0, 1.2f + 5 * t + 7.0f / static_cast<float>(cones) + 0.8f, 0},
               1.7f - 1.1f * t, 0, level == 0 ? 7 : 5);
  }
  return pine.ToMesh(name);
}

// The last level is also the collider of the rocks, so a change to its shape changes what is
// bumped into.
Ref<Mesh> MakeBoulder(int level, const char* name) {
  Shapes rock;
  rock.Roughen(level == 0 ? 0.18f : 0.1f, 0.08f).Paint(kRock);
  rock.Ball({0, 0.35f, 0}, Vector3(1.1f, 0.8f, 0.95f),
            level == 0   ? 7
            : level == 1 ? 5
                         : 4,
            level == 0 ? 4 : 3);
  return rock.ToMesh(name);
}

// The collections refer to these meshes by file and name, as in "Pine.glb#LOD1", so the names
// given here must stay LOD0 to LOD2.
void WriteModels(const Output& out) {
  out.Write("Vegetation/MeadowGrass.glb",
            EncodeMeshes({MakeTuft(5, "LOD0"), MakeTuft(3, "LOD1"), MakeTuft(2, "LOD2")}));
  out.Write("Vegetation/Pine.glb",
            EncodeMeshes({MakePine(0, "LOD0"), MakePine(1, "LOD1"), MakePine(2, "LOD2")}));
  out.Write("Vegetation/Boulder.glb",
            EncodeMeshes({MakeBoulder(0, "LOD0"), MakeBoulder(1, "LOD1"), MakeBoulder(2, "LOD2")}));
  // The pine's collider is its trunk.
  Shapes trunk;
  // A little wider than the drawn trunk, 0.3 against 0.24 at the foot, and without the cones.
  trunk.Taper({0, -0.2f, 0}, {0, 3, 0}, 0.3f, 0.3f, 6);
  out.Write("Vegetation/PineTrunk.glb", EncodeMeshes({trunk.ToMesh("Collider")}));
}

Json Vector(std::initializer_list<float> values) {
  Json::Array items;
  for (const float value : values) items.emplace_back(value);
  return items;
}

// A collection of one asset of the kind, with its material, its three meshes and the settings given.
void WriteCollection(const Output& out, const char* collection, const Kind& kind,
                     const Json::Object& material, const Json::Object& settings, const Json::Object& record) {
  out.WriteJson(fmt::format("Vegetation/{}.material.json", collection), material);
  Json::Object info{{"AssetID", kind.id},
                    {"AssetName", kind.name},
                    {"AssetLOD", fmt::format("Vegetation/{}.glb#LOD0", kind.name)},
                    {"AssetLOD1", fmt::format("Vegetation/{}.glb#LOD1", kind.name)},
                    {"AssetLOD2", fmt::format("Vegetation/{}.glb#LOD2", kind.name)}};
  // The extra fields are appended as they are, so they should not repeat a key from above.
  info.insert(info.end(), record.begin(), record.end());
  // Indexed by the value of AssetType, so the order must follow that enum.
  constexpr std::array kTypes{"Asset_Grass", "Asset_Tree", "Asset_Object"};
  Json::Object assets{{"type", "GameAssets"},
                      {"GameAssetName", collection},
                      {"Type", kTypes[static_cast<size_t>(kind.type)]},
                      {"AssetMaterial", fmt::format("Vegetation/{}.material.json", collection)},
                      {"Assets", Json::Array{std::move(info)}}};
  assets.insert(assets.end(), settings.begin(), settings.end());
  out.WriteJson(fmt::format("Vegetation/{}.asset.json", collection), assets);
}

// Writes the three collections and the list that names them. The list and the distance vectors
// below it share one order: grass, trees, rocks.
void WriteCollections(const Output& out) {
  const Json::Object two_sided{{"_Cull", 0}};
  WriteCollection(out, "Grass", kMeadowGrass,
                  {{"shader", "vegetation"},
                   {"keywords", Json::Array{"_GRASS", "_SHADOWS_SOFT_ON"}},
                   {"properties", two_sided}},
                  {{"MaxGrassRes", 6}},
                  {{"GrassResolution", 1.5f},
                   {"GrassOffset", 0.4f},
                   {"ScaleRangle", Vector({0.8f, 1.4f, 1, 1})},
                   {"FarFadeFactor", 0.2f},
                   {"GrassFade", 0.6f},
                   {"WindParameters", Vector({2, 2.5f, 0.35f, 1})}});
  // The nearest level of grass and trees takes soft shadows where the pipeline has them; the batcher takes
  // them off the far levels, and gives them to rocks itself.
  WriteCollection(out, "Trees", kPine,
                  {{"shader", "vegetation"}, {"keywords", Json::Array{"_SHADOWS_SOFT_ON"}}}, {},
                  {{"ItemID", 3001},
                   {"CastShaow", true},
                   {"Action", "Action_Broken"},
                   {"Collider", "Vegetation/PineTrunk.glb#Collider"},
                   {"BrokenTemplate", "Vegetation/PineBroken.template.json"},
                   {"ScaleRangle", Vector({0.8f, 0.92f, 1, 1})},
                   {"WindParameters", Vector({1, 0.8f, 0.6f, 1})}});
  WriteCollection(out, "Rocks", kBoulder, {{"shader", "vegetation"}}, {},
                  {{"ItemID", 3002}, {"CastShaow", true}, {"Collider", "Vegetation/Boulder.glb#LOD2"}});

  // Grass is seen to 40 m, trees to 200 m and rocks to 150 m; trees cast shadows to 60 m and rocks to 40 m.
  out.WriteJson(
      "Global/GameAssetResources.asset.json",
      Json::Object{{"type", "GameAssetResources"},
                   {"GameAssets", Json::Array{"Vegetation/Grass.asset.json", "Vegetation/Trees.asset.json",
                                              "Vegetation/Rocks.asset.json"}},
                   {"GlobalViewDistance", 150},
                   {"VegetationShadowDistance", Vector({10, 60, 40})},
                   {"LOD0DistanceParameters", Vector({18, 100, 50, 0})},
                   {"LOD1DistanceParameters", Vector({28, 150, 100, 0})},
                   {"LOD2DistanceParameters", Vector({40, 200, 150, 0})}});
}

// A hash of a place, from 0 to 1.
float Chance(Vector2 at, uint32_t seed) {
  // The cast to unsigned needs coordinates that are not negative. It also drops fractions, so
  // places that agree in both products share a value; a step in x is 1 / 7.31, about 0.14. The
  // seed gives each use its own series of values, and the same place and seed give the same result
  // on each run and thread.
  uint32_t hash = static_cast<uint32_t>(at.x * 7.31f) * 0x9E3779B1u ^
                  static_cast<uint32_t>(at.y * 5.17f) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
  // The shift leaves 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and 1 is not reached.
  return static_cast<float>((hash ^ hash >> 13) >> 8) / 0x1000000;
}

// Keeps plants 1.2 above the sea, clear of the water's edge, and off built ground.
bool IsDry(Vector2 at) { return ShapeAt(at) > kSeaLevel + 1.2f && !IsBuiltOn(at.x, at.y); }

// One tile's instances, gathered by cell, then by asset, then by arc.
class TilePlanting {
 public:
  explicit TilePlanting(Vector2Int index)
      : corner_(static_cast<float>(index.x) * kTileSize, static_cast<float>(index.y) * kTileSize),
        cells_(HexagonTerrainHelper::LayOutCells(Bounds::FromMinMax(kZero, Vector3(kTileSize)))) {
    tile_.DelatilHToTerrainW = kGrassStep;
    // The six arrays are indexed together and must stay equally long.
    tile_.Xs = tile_.Ys = tile_.Zs = tile_.Rs = tile_.Ss = tile_.Hash = {0};  // Index 0 is no instance.
  }

  void Plant() {
    // A sea tile gets no plants, but Finish still encodes its data and a file is written for it.
    if (!IsLandTile(static_cast<int>(corner_.x / kTileSize), static_cast<int>(corner_.y / kTileSize))) return;
    PlantGrass();
    PlantTreesAndRocks();
  }

  // Flattens what Add gathered into the lists of each cell. Being a map, cells_found_ gives the
  // cells in order of their ids.
  Bytes Finish() {
    for (auto& [cell_id, items] : cells_found_) {
      GameAssetLayerCell& cell = tile_.AssetChunks.emplace_back();
      cell.ChunkID = cell_id;
      for (auto& [item, arcs] : items) {
        GameAssetLayerItems& entry = cell.ChunkAssetItems.emplace_back();
        entry.AssetGUID = StringHash(item->id);
        // Taken before the table is appended, so it is where this asset's table starts: 0 for the
        // first in a cell, INDEX_LENGTH_COUNT for the second.
        entry.Index = static_cast<int32_t>(cell.BatchedArcIndexLength.size());
        std::array<uint16_t, AssetLayerInfo::INDEX_LENGTH_COUNT> table{};
        for (int arc = 0; arc < AssetLayerInfo::ARC_NUM; ++arc) {
          // The table holds the start of each arc's run and, ARC_NUM places later, its length. If
          // the first three arcs of a cell's first asset hold 2, 0 and 3 instances, their starts
          // are 0, 2 and 2. Starts are 16 bits wide, which limits how many entries a cell may
          // hold.
          table[arc] = static_cast<uint16_t>(cell.BatchedVegetationIndex.size());
          table[arc + AssetLayerInfo::ARC_NUM] = static_cast<uint16_t>(arcs[arc].size());
          entry.TotalCount = static_cast<uint16_t>(entry.TotalCount + arcs[arc].size());
          for (const auto& [word, byte] : arcs[arc]) {
            // Word and byte of an instance go to the same index in two lists, so push them
            // together.
            cell.BatchedVegetationIndex.push_back(word);
            cell.BatchedVegetationRes.push_back(byte);
          }
        }
        cell.BatchedArcIndexLength.insert(cell.BatchedArcIndexLength.end(), table.begin(), table.end());
      }
    }
    return tile_.Encode();
  }

 private:
  using Arcs = std::array<std::vector<std::pair<uint16_t, uint8_t>>, AssetLayerInfo::ARC_NUM>;

  // The cell and the arc of a tile-local position.
  std::pair<uint16_t, int> Locate(const Vector3& local) const {
    const uint16_t id = HexagonTerrainHelper::CellIdAt(cells_, local);
    // The result of the search is used unchecked, since the id was just taken from these same
    // cells.
    const HexagonCellInfo& cell = *std::ranges::find(cells_, id, &HexagonCellInfo::CellID);
    int best = 0;
    float nearest = kInfinity;
    for (int arc = 0; arc < AssetLayerInfo::ARC_NUM; ++arc) {
      // Compares distances on the ground plane alone, so height plays no part. Of two arcs equally
      // near, the first wins.
      const float away = SqrLength(XZ(cell.GetSubChunk(arc).BCenter - local));
      if (away < nearest) std::tie(nearest, best) = std::pair(away, arc);
    }
    return {id, best};
  }

  // Files an instance under its cell, kind and arc. What `word` and `byte` mean depends on the
  // kind: for grass they pack the grid place and look, for the rest `word` is an index into the
  // tile's arrays and `byte` is 0.
  void Add(const Kind& kind, const Vector3& local, uint16_t word, uint8_t byte) {
    const auto [cell, arc] = Locate(local);
    auto& items = cells_found_[cell];
    auto found = std::ranges::find(items, &kind, &std::pair<const Kind*, Arcs>::first);
    // A kind is entered when it first turns up in a cell, so the assets stand in the order they
    // were planted, with grass first.
    if (found == items.end()) found = items.insert(items.end(), {&kind, Arcs{}});
    found->second[arc].emplace_back(word, byte);
  }

  // Patches of the grass grid on open, green ground, denser where the noise says so.
  void PlantGrass() {
    for (int z = 0; z < kGrassGrid; ++z) {
      for (int x = 0; x < kGrassGrid; ++x) {
        const Vector2 local(static_cast<float>(x) * kGrassStep, static_cast<float>(z) * kGrassStep);
        const Vector2 at = corner_ + local;
        if (!IsDry(at) || GroundAt(at.x, at.y) != Ground::Grass) continue;
        const float lush = 0.5f + 0.5f * Noise(at, 18, 21);
        // A patch stays with a chance of 0.25 where `lush` is 0, rising to 0.85 where it is 1.
        if (Chance(at, 3) > 0.25f + 0.6f * lush) continue;
        // At most 14, because half of it has to fit in three bits below.
        const int resolution = Clamp(RoundToInt(2 + 10 * lush), 2, 14);
        const int scale = Clamp(RoundToInt(7 * Chance(at, 4)), 0, 7);
        // The word has 9 bits for x and the low 7 of z; the byte has the next 2 bits of z, then 3
        // for half the resolution and 3 for the scale. For x = 5, z = 300, resolution 7 and scale
        // 4, the word is 5 + 44 * 512 = 22533 and the byte is 2 + 3 * 4 + 4 * 32 = 142.
        const auto word = static_cast<uint16_t>(x | (z & 0x7F) << 9);
        const auto byte = static_cast<uint8_t>((z >> 7 & 3) | (resolution / 2) << 2 | scale << 5);
        Add(kMeadowGrass, Vector3(local.x, 0, local.y), word, byte);
      }
    }
  }

  // Forests where the ground says so and lone pines elsewhere, on a jittered grid; boulders more sparsely.
  void PlantTreesAndRocks() {
    constexpr float kSpacing = 9;
    for (float z = kSpacing / 2; z < kTileSize; z += kSpacing) {
      for (float x = kSpacing / 2; x < kTileSize; x += kSpacing) {
        // Hashed from the place within the tile, so each tile has the same jitter; the rolls below
        // use the place in the world and differ.
        const Vector2 jitter(Chance({x, z}, 5) - 0.5f, Chance({x, z}, 6) - 0.5f);
        // The shift is at most 3.6 each way in a square of 9, so a plant stays in its own square
        // and neighbours keep 1.8 or more apart along an axis.
        const Vector2 local = Vector2(x, z) + jitter * (kSpacing * 0.8f);
        const Vector2 at = corner_ + local;
        if (!IsDry(at) || local.x <= 0 || local.y <= 0 || local.x >= kTileSize || local.y >= kTileSize)
          continue;
        const Ground ground = GroundAt(at.x, at.y);
        // One roll decides between pine, boulder and nothing, so the order of the tests below
        // matters.
        const float roll = Chance(at, 7);
        const bool forest = ground == Ground::Forest && roll < 0.55f;
        // A ring of lone pines around the meadow, so that some stand near the spawn point.
        const float from_meadow = Distance(at, kMeadow);
        const float lone_chance = from_meadow < kMeadowRadius - 30   ? 0
                                  : from_meadow < kMeadowRadius + 40 ? 0.08f
                                                                     : 0.02f;
        const bool lone = ground == Ground::Grass && roll < lone_chance;
        if (forest || lone) {
          // The rolls below 0.002 in forests, and on grass where lone pines may grow, have already
          // become pines. Stray boulders therefore appear on the other grounds and on the grass in
          // the middle of the meadow.
          AddInstance(kPine, local, static_cast<uint8_t>(80 + Chance(at, 8) * 175));
        } else if ((ground == Ground::Rock && roll < 0.05f) || roll < 0.002f) {
          AddInstance(kBoulder, local, static_cast<uint8_t>(20 + Chance(at, 9) * 60));
        }
      }
    }
    // And the one that the server makes into a world object.
    const Vector2 logging = kLoggingPine - corner_;
    // Just the tile that holds the place plants it, with a fixed size and without the tests for
    // ground and buildings that the others pass.
    if (logging.x > 0 && logging.y > 0 && logging.x < kTileSize && logging.y < kTileSize)
      AddInstance(kPine, logging, 200);
  }

  void AddInstance(const Kind& kind, Vector2 local, uint8_t scale) {
    // An instance is named by a 16-bit index, so once the arrays are full any further ones are
    // dropped without notice.
    if (tile_.Xs.size() >= std::numeric_limits<uint16_t>::max()) return;
    // Turns metres into whole steps, rounded down and capped at 32766. The input must not be
    // negative, which is why heights are raised to 0 first.
    const auto packed = [](float metres) {
      return static_cast<uint16_t>(std::min(metres * AssetLayerInfo::P_FACTOR, 32766.0f));
    };
    const Vector2 at = corner_ + local;
    const auto yaw = static_cast<uint16_t>(Chance(at, 10) * 255);
    tile_.Xs.push_back(packed(local.x));
    tile_.Ys.push_back(packed(std::max(HeightAt(at.x, at.y), 0.0f)));
    tile_.Zs.push_back(packed(local.y));
    tile_.Rs.push_back(0);
    // The turn takes the high byte and the scale the low one: 64 and 200 give 64 * 256 + 200 =
    // 16584.
    tile_.Ss.push_back(static_cast<uint16_t>(yaw << 8 | scale));
    tile_.Hash.push_back(static_cast<uint16_t>(Chance(at, 11) * 65535));
    // The index is that of the entry just pushed, so this has to follow the pushes.
    Add(kind, Vector3(local.x, 0, local.y), static_cast<uint16_t>(tile_.Xs.size() - 1), 0);
  }

  Vector2 corner_;
  std::vector<HexagonCellInfo> cells_;
  GameAssetInstances tile_;
  // For each cell id, the kinds found there with their instances by arc. Filled by Add and read by
  // Finish.
  std::map<uint16_t, std::vector<std::pair<const Kind*, Arcs>>> cells_found_;
};

const Generator kVegetation([](const Output& out) {
  WriteModels(out);
  WriteCollections(out);
  // Shared by the workers, each of which takes the next tile number until none is left. Declared
  // before `workers`, so that it is still there while their futures wait on the way out.
  std::atomic<int> next = 0;
  std::vector<std::future<void>> workers;
  for (int worker = 0; worker < kThreads; ++worker) {
    workers.push_back(std::async(std::launch::async, [&] {
      for (int i = next++; i < kTiles * kTiles; i = next++) {
        const Vector2Int index(i % kTiles, i / kTiles);
        // Each tile has its own planting, so the threads share nothing but the counter and `out`.
        TilePlanting planting(index);
        planting.Plant();
        out.Write(
            TileFile::BasePath(kMapName, index.x, index.y) + TileFile::kGrass + ".instances.asset.bytes",
            planting.Finish());
      }
    }));
  }
  for (std::future<void>& worker : workers) worker.get();
});

}  // namespace
}  // namespace qx::island
