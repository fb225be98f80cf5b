#pragma once

#include <vector>

#include "engine/graphics/command_list.h"
#include "engine/math/geometry.h"

namespace qx {

class Material;
class Mesh;
class TerrainHeightMap;
class Texture;

// Two textures over the tiles around the camera, which the vegetation and terrain shaders read: the heights
// of up to 4 × 4 tiles, and the base maps of up to 2 × 2 near tiles, which grass blends into at its foot.
// Each is drawn anew only when its tiles, their maps or their place in client coordinates change.
class TerrainBlendTextures {
 public:
  enum class ResChangedType { Res_Heightmap, Res_Basemap, Res_None };

  // What a tile brings. One without a base map or a height map is left out.
  struct Tile {
    Ref<Texture> TerrainBasemap;
    Ref<TerrainHeightMap> HeightMapData;
    Vector3 TerrainPos;  // Its corner, in client coordinates.
    int TerrainX = 0, TerrainZ = 0;
  };

  TerrainBlendTextures() = default;
  ~TerrainBlendTextures() { ReleaseTerrainBlendingResources(); }
  TerrainBlendTextures(const TerrainBlendTextures&) = delete;
  TerrainBlendTextures& operator=(const TerrainBlendTextures&) = delete;

  ResChangedType InitTerrainBlendingResources(bool Basemap);
  // Both give whether they drew. The blend texture is drawn whenever the height texture just was.
  bool UpdateGlobalTerrainHeightTexture(std::span<const Tile> HeightTerrains);
  bool UpdateGlobalTerrainBlendingTexture(std::span<const Tile> BlendingTerrains, bool RedbuldHeightmap);
  // Both are drawn at the next update, whatever their tiles.
  static void ResetCachedRebuildIDs();
  void ReleaseTerrainBlendingResources();
  // Follows EngineRenderSettings::EnableVegetationWaving.
  static bool EnableTerrainBlending();

  const Ref<RenderTexture>& HeightTexture() const { return TerrainHeightTex; }
  const Ref<RenderTexture>& BlendingTexture() const { return TerrainBlendingTex; }

  int BlendingResolution = 1024, HeightmapResolution = 1024;  // Texels along a side.
  bool AutoRebuildex = false;                                 // Draw both in every frame.

 private:
  // What a texture was drawn from: each tile's maps, and where the first lay. Compared as values, so that two
  // different sets never pass for one another.
  // The maps are known by their owners, not their addresses, so that a freed map and a new one that happens
  // to take its place do not pass for one another.
  struct Fingerprint {
    bool operator==(const Fingerprint& other) const;
    // Matches no set of tiles again, and keeps its room for the next.
    void Forget();

    bool valid = false;
    std::vector<std::pair<std::weak_ptr<Asset>, std::weak_ptr<Asset>>> maps;
    Vector3 origin;
  };
  static Fingerprint& CachedRebuildHeightID();
  static Fingerprint& CachedRebuildBlendID();

  // The tiles with both maps, in the order in which they are drawn, and their fingerprint. Kept between
  // frames so that an unchanged set costs no allocation.
  std::span<const Tile> SortForDrawing(std::span<const Tile> tiles);
  const Fingerprint& FingerprintOf(std::span<const Tile> tiles, const Vector3& origin);
  std::vector<Tile> sorted_;
  Fingerprint fingerprint_;

  // Gives the last tile that it drew, or null.
  const Tile* Draw(const Ref<RenderTexture>& target, const Color& clear, std::span<const Tile> tiles,
                   const Tile& origin, int window, float quad_share, std::span<const float> offsets,
                   int pass);

  PropertyBlock tile_values_;  // Of the tile being drawn; it keeps its room from one to the next.
  Ref<Material> TerrainBlendMaterial;
  Ref<Mesh> PlaneMesh;
  Ref<RenderTexture> TerrainBlendingTex, TerrainHeightTex;
  CommandList TerrainBlendingBuffer, TerrainHeightBuffer;
};

}  // namespace qx
