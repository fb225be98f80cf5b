#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/bytes.h"

namespace qx {

class GameAssets;
class HexagonTerrain;
class TerrainData;
class Texture;

// A texture that carries the density of up to four grasses, one in each colour channel. Each channel names a
// grass of the bake asset's collection; the indexes are kept for the tools and not read here.
struct GrassBakeInfo {
  GrassBakeInfo Clone() const { return *this; }  // The texture is shared.

  Ref<Texture> GrassTexture;
  int32_t GrassRIndex = 0;
  std::string GrassAssetNameR;
  int32_t GrassGIndex = 0;
  std::string GrassAssetNameG;
  int32_t GrassBIndex = 0;
  std::string GrassAssetNameB;
  int32_t GrassAIndex = 0;
  std::string GrassAssetNameA;
};

// Moves grass density between a terrain's detail layers and density textures, for the tools that author the
// ground; the game itself calls none of it. A density of 10 or more fills a channel.
class GrassBakeAsset : public DataAsset {
 public:
  static constexpr std::string_view NONE_ASSET = "None";  // A channel of this name is unused.

  // Counts of one layer by row, as TerrainData keeps them.
  using Grid = std::vector<int32_t>;

  void AddGrassBakeInfo() { GrassInfos.emplace_back(); }
  // Takes the collection and copies of the records of another, unless there is none.
  void Copy(const GrassBakeAsset* GrassInfo);

  // PNG images of a tile's detail layers: with a layer, one that holds its density in all four channels;
  // with -1, one for each whole group of four layers, in order red, green, blue and alpha. With -1 and
  // fewer than four layers there are none. MaxRes is not used. Throws for a layer the terrain lacks.
  static std::vector<Bytes> ExportGrassTextureFromTerrain(const HexagonTerrain& terrain, int Layer,
                                                          int MaxRes);
  static std::vector<Bytes> ExportGrassTextureFromTerrain(const TerrainData& terrain, int Layer);

  // Makes one detail prototype for each grass that the channels name, and fills their layers with the
  // textures' densities, MaxRes for a full channel. A name that the collection lacks is logged and changes
  // nothing; a record without a texture is logged and left out.
  void BakeGrassTextureIntoTerrain(HexagonTerrain& terrain, int MaxRes) const;
  void BakeGrassTextureIntoTerrain(TerrainData& terrainData, int MaxRes) const;

  // The layer's grid, which is added zeroed with Resolution a side if there is none.
  static Grid& GetGrassdatas(std::map<int, Grid>& GrassDatas, int LayerIndex, int Resolution);

  Ref<GameAssets> SourceAssets;
  std::vector<GrassBakeInfo> GrassInfos;
};

}  // namespace qx
