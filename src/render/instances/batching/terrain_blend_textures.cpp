/*
 * Draws the ground near the camera into two render textures, one of heights and one of base maps,
 * and publishes them in the shader globals with the numbers that place them. Each update picks the
 * tiles that have both maps, finds the corner of their window and fingerprints them; only a
 * fingerprint that differs from the last one drawn leads on to Draw and to new globals. Those last
 * fingerprints are static and so shared by all instances. The sorted tiles and the fresh
 * fingerprint sit in members that both updates overwrite, so a span or reference to them must not
 * be kept from one update to the next.
 */
#include "render/instances/batching/terrain_blend_textures.h"

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "render/settings/engine_render_settings.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {
namespace {

constexpr PropertyId kHeightTexture = "_TerrainHeightTexture", kBlendTexture = "_TerrainNormalTexture";
constexpr PropertyId kBlendCoord = "_TerrainBlendCoord", kMinMaxHeight = "_TerrainMinMaxHeight";
constexpr PropertyId kHeightCoord = "_TerrainHeightCoord", kHeightMinMax = "_TerrainHeightMinMaxHeight";
constexpr PropertyId kBaseMap = "_BaseMap";
constexpr PropertyId kMeshBlend = "_TERRAIN_MESH_BLEND";  // Trees and objects take on the ground's colour.
// Passes of the blend material. Draw also picks its command list by them.
constexpr int kBlendPass = 1, kHeightPass = 2;
constexpr int kHeightWindow = 4, kBlendWindow = 2;                   // Tiles along a side.
constexpr std::array TerrainHeightOffset{-1.5f, -0.5f, 0.5f, 1.5f};  // Quad centres, in quarter widths.
constexpr std::array TerrainBlendingOffset{-1.0f, 1.0f};
// Where the search in RangeOf starts. It gives the right range as long as ground heights lie
// between -10000 and 10000.
constexpr float kNoHeight = 10000;

bool HasMaps(const TerrainBlendTextures::Tile& tile) { return tile.TerrainBasemap && tile.HeightMapData; }

// The lowest and the highest ground of the tiles.
Vector2 RangeOf(std::span<const TerrainBlendTextures::Tile> tiles) {
  // The range starts inside out, so that the first tile replaces both ends. With no usable tile it
  // stays (10000, -10000), which Draw treats like flat ground. The heights are relative to a
  // tile's position; the callers add its y.
  Vector2 range(kNoHeight, -kNoHeight);
  for (const auto& tile : tiles) {
    if (!HasMaps(tile)) continue;
    range.x = std::min(range.x, tile.HeightMapData->TerrainMinMaxY.x);
    range.y = std::max(range.y, tile.HeightMapData->TerrainMinMaxY.y);
  }
  return range;
}

// The corner of the lowest column and the lowest row among the tiles, whether or not a tile stands there:
// with a neighbour still loading, the tiles need not fill a rectangle, and every one of them must still lie
// in the window that starts at the origin.
std::optional<TerrainBlendTextures::Tile> OriginOf(std::span<const TerrainBlendTextures::Tile> tiles) {
  // Both the minimum and front() below need at least one tile.
  if (tiles.empty()) return {};
  TerrainBlendTextures::Tile origin;
  // Column and row are searched separately: tiles at (3, 5) and (4, 4) give the origin (3, 4).
  origin.TerrainX = std::ranges::min(tiles, {}, &TerrainBlendTextures::Tile::TerrainX).TerrainX;
  origin.TerrainZ = std::ranges::min(tiles, {}, &TerrainBlendTextures::Tile::TerrainZ).TerrainZ;
  const TerrainBlendTextures::Tile& first = tiles.front();
  const float size = SubSceneManager::GlobalSubSceneTerrainSize;
  // Steps back from the first tile by whole tiles: from (4, 4) to (3, 4) is one tile size along x
  // and none along z. The height stays that of the first tile.
  origin.TerrainPos =
      first.TerrainPos - Vector3(static_cast<float>(first.TerrainX - origin.TerrainX) * size, 0,
                                 static_cast<float>(first.TerrainZ - origin.TerrainZ) * size);
  return origin;
}

bool SameOwner(const std::weak_ptr<Asset>& a, const std::weak_ptr<Asset>& b) {
  // Neither comes before the other, so they share one owner. This also works once the asset is
  // gone, when lock() would give null for both sides.
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// A forgotten fingerprint differs from whatever FingerprintOf gives, because that one is always
// valid. The maps are compared pairwise in drawing order, so the same tiles must be sorted the
// same way to match.
bool TerrainBlendTextures::Fingerprint::operator==(const Fingerprint& other) const {
  return valid == other.valid && origin == other.origin &&
         std::ranges::equal(maps, other.maps, [](const auto& a, const auto& b) {
           return SameOwner(a.first, b.first) && SameOwner(a.second, b.second);
         });
}

void TerrainBlendTextures::Fingerprint::Forget() {
  valid = false;
  maps.clear();
  origin = {};
}

TerrainBlendTextures::Fingerprint& TerrainBlendTextures::CachedRebuildHeightID() {
  // Never destroyed, so a destructor that runs at program exit can still reset it through
  // ReleaseTerrainBlendingResources.
  static auto& fingerprint = *new Fingerprint;
  return fingerprint;
}

TerrainBlendTextures::Fingerprint& TerrainBlendTextures::CachedRebuildBlendID() {
  static auto& fingerprint = *new Fingerprint;
  return fingerprint;
}

// Copies the usable tiles into sorted_ and gives a view of it, which the next call overwrites.
// Code after this may read HeightMapData and TerrainBasemap without a null check.
std::span<const TerrainBlendTextures::Tile> TerrainBlendTextures::SortForDrawing(
    std::span<const Tile> tiles) {
  sorted_.clear();
  for (const Tile& tile : tiles) {
    if (HasMaps(tile)) sorted_.push_back(tile);
  }
  // By their diagonal, and otherwise as they came. An insertion sort keeps that order without the buffer that
  // a stable sort takes, and there are a few tiles at most.
  const auto diagonal = [](const Tile& tile) { return tile.TerrainX + tile.TerrainZ; };
  for (size_t i = 1; i < sorted_.size(); ++i) {
    // The strict comparison stops at an equal sum: the diagonals 5, 3, 5 become 3, 5, 5 with the
    // two fives still in the order in which they came.
    for (size_t j = i; j > 0 && diagonal(sorted_[j]) < diagonal(sorted_[j - 1]); --j)
      std::swap(sorted_[j], sorted_[j - 1]);
  }
  return sorted_;
}

// Refills the one scratch fingerprint and returns it by reference; an update that draws copies it
// into the cached one. It holds weak pointers, so remembering a set of tiles does not keep their
// maps loaded.
const TerrainBlendTextures::Fingerprint& TerrainBlendTextures::FingerprintOf(std::span<const Tile> tiles,
                                                                             const Vector3& origin) {
  fingerprint_.valid = true;
  fingerprint_.maps.clear();
  for (const Tile& tile : tiles)
    fingerprint_.maps.emplace_back(tile.TerrainBasemap.Untyped(), tile.HeightMapData.Untyped());
  fingerprint_.origin = origin;
  return fingerprint_;
}

void TerrainBlendTextures::ResetCachedRebuildIDs() {
  CachedRebuildHeightID().Forget();
  CachedRebuildBlendID().Forget();
}

bool TerrainBlendTextures::EnableTerrainBlending() { return EngineRenderSettings::EnableVegetationWaving; }

// Makes what is missing, and makes a texture anew when its resolution setting no longer matches
// its width. The result tells the caller that a texture is new and has nothing drawn in it yet.
TerrainBlendTextures::ResChangedType TerrainBlendTextures::InitTerrainBlendingResources(bool Basemap) {
  if (!TerrainBlendMaterial) TerrainBlendMaterial = MakeAsset<Material>(Shader::BuiltIn("terrain_blend"));
  if (!PlaneMesh) PlaneMesh = Mesh::MakePlane("TerrainBlendPlane");
  ResChangedType changed = ResChangedType::Res_None;
  const auto make = [](int side) {
    const auto texture = MakeAsset<RenderTexture>(TargetSpec{side, side, TargetFormat::Rgba8, false});
    texture->filter = TextureFilter::Linear;
    // Just past their rim the ground goes on as it was just within.
    texture->wrap = TextureWrap::Mirror;
    return texture;
  };
  // The blend texture is made only on request and while blending is on, so the height update,
  // which passes false, leaves it alone.
  if (EnableTerrainBlending() && Basemap &&
      (!TerrainBlendingTex || TerrainBlendingTex->Spec().width != BlendingResolution)) {
    TerrainBlendingTex = make(BlendingResolution);
    TerrainBlendingTex->mipmaps = true;
    changed = ResChangedType::Res_Basemap;
  }
  if (!TerrainHeightTex || TerrainHeightTex->Spec().width != HeightmapResolution) {
    TerrainHeightTex = make(HeightmapResolution);
    return ResChangedType::Res_Heightmap;
  }
  return changed;
}

const TerrainBlendTextures::Tile* TerrainBlendTextures::Draw(const Ref<RenderTexture>& target,
                                                             const Color& clear, std::span<const Tile> tiles,
                                                             const Tile& origin, int window, float quad_share,
                                                             std::span<const float> offsets, int pass) {
  CommandList& commands = pass == kHeightPass ? TerrainHeightBuffer : TerrainBlendingBuffer;
  const auto res = static_cast<float>(target->Spec().width);
  commands.Clear();
  commands.SetTarget(target);
  commands.ClearTarget(clear);
  // The view spans `res` units of the plane, looking down on it.
  Matrix4 view_projection(0);
  // Maps x to clip x and z to clip y, and drops the height. With res 1024, x = 512 lands on the
  // right edge at 1 and x = -512 on the left edge at -1.
  view_projection[0][0] = 2 / res;
  view_projection[2][1] = 2 / res;
  view_projection[3][3] = 1;
  commands.SetViewProjection(view_projection);

  const Vector2 global = RangeOf(tiles);
  // A flat set of tiles has no range to divide by.
  const float inverse_range = global.y > global.x ? 1 / (global.y - global.x) : 0;
  const float quarter = res * 0.25f;
  PropertyBlock& block = tile_values_;
  const Tile* last = nullptr;
  for (const Tile& tile : tiles) {
    // Columns and rows count from the origin and index `offsets`, so the check below also keeps
    // that index in range; `offsets` must have `window` entries. With the origin at column 7 and a
    // window of 4, a tile at column 11 is left out.
    const int dx = tile.TerrainX - origin.TerrainX, dz = tile.TerrainZ - origin.TerrainZ;
    if (dx < 0 || dz < 0 || dx >= window || dz >= window) continue;
    const float y = tile.TerrainPos.y;
    const Vector2 own = tile.HeightMapData->TerrainMinMaxY;
    // Points into the caller's span, and skips tiles outside the window, so the result is a tile
    // that really is in the texture.
    last = &tile;
    block.Clear();
    // The tile's own lowest and highest ground, then the lowest of all and one over the whole
    // range. With y = 5, own heights 10 to 30 and a range of 0 to 50, this is {15, 35, 5, 0.02}.
    block.SetVector(kMinMaxHeight, {y + own.x, y + own.y, y + global.x, inverse_range});
    block.SetTexture(kBaseMap, tile.TerrainBasemap);
    // With res 1024 a quarter is 256. Column 0 of the height window is centred at -1.5 * 256 =
    // -384 and 256 wide, so it covers -512 to -256. Column 0 of the blend window is centred at
    // -256 and 512 wide, so it covers -512 to 0.
    const Matrix4 place = Compose(Vector3(offsets[dx] * quarter, 0, offsets[dz] * quarter), kIdentity,
                                  Vector3(res * quad_share, 1, res * quad_share));
    commands.DrawMesh(PlaneMesh, place, TerrainBlendMaterial, pass, &block);
  }
  // The list holds copies of what it draws with.
  block.Clear();
  commands.Run();
  return last;
}

bool TerrainBlendTextures::UpdateGlobalTerrainHeightTexture(std::span<const Tile> all_tiles) {
  // Set before the early returns, so a changed setting takes effect even when nothing is redrawn.
  // It is not the setting that EnableTerrainBlending reads.
  ShaderGlobals().SetKeyword(kMeshBlend, EngineRenderSettings::TerrainBlending);
  // A new texture is empty, so the same tiles must be drawn into it again.
  if (InitTerrainBlendingResources(false) == ResChangedType::Res_Heightmap || AutoRebuildex)
    CachedRebuildHeightID().Forget();
  const std::span<const Tile> HeightTerrains = SortForDrawing(all_tiles);
  const std::optional<Tile> origin = OriginOf(HeightTerrains);
  // With no usable tile, the last texture and its globals stay in place.
  if (!origin) return false;
  // The coordinates are in client space, so a new world centre needs a new texture even over the same tiles.
  const Fingerprint& fingerprint = FingerprintOf(HeightTerrains, origin->TerrainPos);
  if (fingerprint == CachedRebuildHeightID()) return false;
  CachedRebuildHeightID() = fingerprint;

  // Four quads, each a quarter of the width, fill a side. Where no tile is drawn, the white of the
  // clear remains.
  const Tile* last = Draw(TerrainHeightTex, kWhite, HeightTerrains, *origin, kHeightWindow, 0.25f,
                          TerrainHeightOffset, kHeightPass);
  // Turns a client position into a texture coordinate: x * share plus the offset is 0 at the
  // origin and 1 four tiles further. With tiles of 100, share is 0.0025, and a point 200 past the
  // origin gets 0.5.
  const float share = 0.25f / SubSceneManager::GlobalSubSceneTerrainSize;
  ShaderInputs& globals = ShaderGlobals();
  globals.SetVector(kHeightCoord,
                    {-origin->TerrainPos.x * share, -origin->TerrainPos.z * share, share, share});
  const Vector2 global = RangeOf(HeightTerrains);
  const float y = last ? last->TerrainPos.y : 0;
  // The last tile's y is added to the heights of the whole set. The second number is the middle of
  // the range: y = 5 with 0 to 50 gives (10 + 0 + 50) / 2 = 30, halfway between 5 and 55.
  globals.SetVector(kHeightMinMax,
                    last ? Vector4(y + last->HeightMapData->TerrainMinMaxY.x,
                                   (2 * y + global.x + global.y) / 2, y + global.x, y + global.y)
                         : Vector4(0));
  globals.SetTexture(kHeightTexture, TerrainHeightTex);
  return true;
}

bool TerrainBlendTextures::UpdateGlobalTerrainBlendingTexture(std::span<const Tile> all_tiles,
                                                              bool RedbuldHeightmap) {
  // Nothing is touched while blending is off, neither the texture nor its globals.
  if (!EnableTerrainBlending()) return false;
  const ResChangedType changed = InitTerrainBlendingResources(true);
  const std::span<const Tile> BlendingTerrains = SortForDrawing(all_tiles);
  if (BlendingTerrains.empty()) return false;
  // Must come before the comparison below, which would otherwise find the same tiles and skip the
  // drawing.
  if (changed == ResChangedType::Res_Basemap || AutoRebuildex || RedbuldHeightmap)
    CachedRebuildBlendID().Forget();
  // The check for an empty set above guarantees that there is an origin.
  const Tile origin = *OriginOf(BlendingTerrains);
  const Fingerprint& fingerprint = FingerprintOf(BlendingTerrains, origin.TerrainPos);
  if (fingerprint == CachedRebuildBlendID()) return false;
  CachedRebuildBlendID() = fingerprint;

  const Tile* last = Draw(TerrainBlendingTex, Color(0, 1, 0, 0), BlendingTerrains, origin, kBlendWindow, 0.5f,
                          TerrainBlendingOffset, kBlendPass);
  // Half a texture for each tile, as the blend window is two tiles wide.
  const float share = 0.5f / SubSceneManager::GlobalSubSceneTerrainSize;
  ShaderInputs& globals = ShaderGlobals();
  globals.SetVector(kBlendCoord, {-origin.TerrainPos.x * share, -origin.TerrainPos.z * share, share, share});
  const Vector2 global = RangeOf(BlendingTerrains);
  const float y = last ? last->TerrainPos.y : 0;
  // Shares its name with the value that Draw sets for each tile, but not its layout: here the last
  // number is the top of the whole range, not one over its size.
  globals.SetVector(kMinMaxHeight,
                    last ? Vector4(y + last->HeightMapData->TerrainMinMaxY.x,
                                   y + last->HeightMapData->TerrainMinMaxY.y, y + global.x, y + global.y)
                         : Vector4(0));
  globals.SetTexture(kBlendTexture, TerrainBlendingTex);
  return true;
}

// The static fingerprints outlive the textures, so they are forgotten too; the next update then
// draws into new ones. The sorted tiles and command lists are emptied because they hold references
// to maps and drawing resources. The destructor runs this as well, so it must bear being called
// twice.
void TerrainBlendTextures::ReleaseTerrainBlendingResources() {
  ResetCachedRebuildIDs();
  sorted_.clear();
  TerrainBlendingBuffer.Clear();
  TerrainHeightBuffer.Clear();
  TerrainBlendingTex = TerrainHeightTex = nullptr;
  TerrainBlendMaterial = nullptr;
  PlaneMesh = nullptr;
}

}  // namespace qx
