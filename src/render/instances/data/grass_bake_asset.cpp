/*
 * Carries grass densities between a terrain's detail layers and the colour channels of images.
 * Exporting packs four layers, or one layer four times, into each PNG. Baking goes the other way:
 * it collects the grasses that the channels name, makes a prototype of each, samples the textures
 * into one grid per grass, and hands everything to the terrain at the end. The overloads that take
 * a tile only look up its terrain data and pass it on.
 */
#include "render/instances/data/grass_bake_asset.h"

#include "engine/base/log.h"
#include "engine/graphics/terrain.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/instances/data/game_assets.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/tilescene/serialize_helper.h"

namespace qx {
namespace {

// The density at which a channel is full.
constexpr float kFullDensity = 10;
constexpr int kChannels = 4;

// The order R, G, B, A must match kChannelsOf32 and the components that SampleBilinear returns,
// since one index c serves them all. The pointers lead into `info` and last no longer than it
// does.
std::array<const std::string*, kChannels> NamesOf(const GrassBakeInfo& info) {
  return {&info.GrassAssetNameR, &info.GrassAssetNameG, &info.GrassAssetNameB, &info.GrassAssetNameA};
}

constexpr std::array<uint8_t Color32::*, kChannels> kChannelsOf32{&Color32::r, &Color32::g, &Color32::b,
                                                                  &Color32::a};

// A density of 3 gives 76.5, cut to 76; 10 or more gives 255, and a negative one gives 0.
uint8_t ChannelOf(int32_t density) {
  return TruncateToInt<uint8_t>(Clamp01(static_cast<float>(density) / kFullDensity) * 255);
}

// Channels from 0 to 1, blended between the four nearest texel centres as a shader would. Within the texture
// a mirrored one reads as a clamped one does.
Vector4 SampleBilinear(const Texture& texture, float u, float v) {
  const Image& image = texture.Pixels();
  const auto texel = [&](int x, int y) {
    if (texture.wrap == TextureWrap::Repeat) {
      // In C++ the remainder of a negative number is negative, hence the added width: at width 4,
      // x = -1 becomes 3 and x = 4 becomes 0.
      x = (x % image.width + image.width) % image.width;
      y = (y % image.height + image.height) % image.height;
    }
    const Color32 c = image.At(x, y);
    return Vector4(c.r, c.g, c.b, c.a) / 255.0f;
  };
  // Texel centres lie at halves. At width 4, u = 0 gives x = -0.5, so left is -1 and across is
  // 0.5: an even blend of texels -1 and 0. Rounding towards zero instead of down would make left 0
  // and across negative.
  const float x = u * static_cast<float>(image.width) - 0.5f, y = v * static_cast<float>(image.height) - 0.5f;
  const int left = FloorToInt(x), bottom = FloorToInt(y);
  const float across = x - static_cast<float>(left), up = y - static_cast<float>(bottom);
  const Vector4 low = glm::mix(texel(left, bottom), texel(left + 1, bottom), across);
  const Vector4 high = glm::mix(texel(left, bottom + 1), texel(left + 1, bottom + 1), across);
  return glm::mix(low, high, up);
}

TerrainData* DataOf(const HexagonTerrain& tile) {
  if (tile.ATerrain && tile.ATerrain->data) return tile.ATerrain->data.Get();
  Log::Error("the tile {} has no terrain data for its grass", tile.Object().Name());
  return nullptr;
}

}  // namespace

QX_TYPE(GrassBakeInfo) {
  type.Field("GrassTexture", &GrassBakeInfo::GrassTexture);
  type.Field("GrassRIndex", &GrassBakeInfo::GrassRIndex);
  type.Field("GrassAssetNameR", &GrassBakeInfo::GrassAssetNameR);
  type.Field("GrassGIndex", &GrassBakeInfo::GrassGIndex);
  type.Field("GrassAssetNameG", &GrassBakeInfo::GrassAssetNameG);
  type.Field("GrassBIndex", &GrassBakeInfo::GrassBIndex);
  type.Field("GrassAssetNameB", &GrassBakeInfo::GrassAssetNameB);
  type.Field("GrassAIndex", &GrassBakeInfo::GrassAIndex);
  type.Field("GrassAssetNameA", &GrassBakeInfo::GrassAssetNameA);
}
QX_TYPE(GrassBakeAsset, DataAsset) {
  type.Field("SourceAssets", &GrassBakeAsset::SourceAssets);
  type.Field("GrassInfos", &GrassBakeAsset::GrassInfos);
}

void GrassBakeAsset::Copy(const GrassBakeAsset* GrassInfo) {
  if (!GrassInfo) return;
  SourceAssets = GrassInfo->SourceAssets;
  std::vector<GrassBakeInfo> copies;
  // The copies are finished before the old list is replaced, so copying an asset onto itself
  // works. SourceAssets still refers to the same collection.
  for (const GrassBakeInfo& info : GrassInfo->GrassInfos) copies.push_back(info.Clone());
  GrassInfos = std::move(copies);
}

std::vector<Bytes> GrassBakeAsset::ExportGrassTextureFromTerrain(const HexagonTerrain& terrain, int Layer,
                                                                 int) {
  const TerrainData* data = DataOf(terrain);
  return data ? ExportGrassTextureFromTerrain(*data, Layer) : std::vector<Bytes>{};
}

std::vector<Bytes> GrassBakeAsset::ExportGrassTextureFromTerrain(const TerrainData& terrain, int Layer) {
  const int n = terrain.DetailResolution();
  std::vector<Bytes> images;
  if (n < 1) return images;
  // Channel c of texel (j, i) takes the density of layers[c] at row i and column j.
  const auto image_of = [&](std::array<int, kChannels> layers) {
    Image image(n, n);
    for (int c = 0; c < kChannels; ++c) {
      const Grid& densities = terrain.GetDetailLayer(layers[c]);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) image.At(j, i).*kChannelsOf32[c] = ChannelOf(densities[i * n + j]);
      }
    }
    images.push_back(image.EncodePng());
  };
  // A Layer of -1 exports them all: ten layers give two images, of layers 0 to 3 and 4 to 7.
  // Another value gives one grey image whose alpha holds the density too.
  if (Layer != -1) {
    image_of({Layer, Layer, Layer, Layer});
  } else {
    // Layers beyond the last whole group of four have no image.
    for (int first = 0; first + kChannels <= terrain.DetailLayerCount(); first += kChannels)
      image_of({first, first + 1, first + 2, first + 3});
  }
  return images;
}

void GrassBakeAsset::BakeGrassTextureIntoTerrain(HexagonTerrain& terrain, int MaxRes) const {
  if (TerrainData* data = DataOf(terrain)) BakeGrassTextureIntoTerrain(*data, MaxRes);
}

void GrassBakeAsset::BakeGrassTextureIntoTerrain(TerrainData& terrainData, int MaxRes) const {
  // Each grass that a channel names becomes a prototype, whose index is its layer's.
  std::vector<std::string> names;
  for (const GrassBakeInfo& info : GrassInfos) {
    for (const std::string* name : NamesOf(info)) {
      // A grass named by several channels is listed once, so they all share its prototype and
      // layer.
      if (*name != NONE_ASSET && std::ranges::find(names, *name) == names.end()) names.push_back(*name);
    }
  }
  std::vector<DetailPrototype> prototypes;
  for (const std::string& name : names) {
    const AssetInfo* grass = SourceAssets ? SourceAssets->GetAssetByName(name) : nullptr;
    // Returning here leaves the terrain untouched, since it is changed only after all the
    // sampling.
    if (!grass) return Log::Error("Grass Asset #{0} NOT FOUND", name);
    const Ref<Mesh>& mesh = grass->AssetLOD2   ? grass->AssetLOD2
                            : grass->AssetLOD1 ? grass->AssetLOD1
                                               : grass->AssetLOD;
    prototypes.push_back({.prototype = SerializeHelper::FindBestSceneObjectTemplate(mesh),
                          .noise_spread = 0.1f,
                          .use_prototype_mesh = true});
  }

  // Samples run from edge to edge of the texture: with r = 5 the step is 0.25, and u goes through
  // 0, 0.25, 0.5, 0.75 and 1.
  const int r = terrainData.DetailResolution();
  // A grid of one cell samples the textures' corner.
  const float step = r > 1 ? 1.0f / static_cast<float>(r - 1) : 0.0f;
  std::map<int, Grid> grids;
  for (const GrassBakeInfo& info : GrassInfos) {
    // An entry without a readable texture is skipped and the others still bake. Its grasses keep
    // their prototypes, but get a grid only if another entry supplies one.
    if (!info.GrassTexture) {
      Log::Error("Grass Texture is NULL : {0}", Name());
      continue;
    }
    const Texture& texture = *info.GrassTexture;
    if (texture.Pixels().pixels.empty()) {
      Log::Error("the grass texture {} of {} keeps no pixels to read", texture.Name(), Name());
      continue;
    }
    const auto channels = NamesOf(info);
    for (int c = 0; c < kChannels; ++c) {
      if (channels[c]->empty() || *channels[c] == NONE_ASSET) continue;
      // The search cannot fail, because the first loop listed these same names.
      const int layer = static_cast<int>(std::ranges::find(names, *channels[c]) - names.begin());
      Grid& grid = GetGrassdatas(grids, layer, r);
      for (int i = 0; i < r; ++i) {
        for (int j = 0; j < r; ++j) {
          const Vector4 sample =
              SampleBilinear(texture, static_cast<float>(j) * step, static_cast<float>(i) * step);
          // Adds, so channels that name the same grass pile up in its grid. Each share is cut to a
          // whole number first: with MaxRes 16, a sample of 0.5 adds 8 and one of 0.05 adds
          // nothing.
          grid[i * r + j] += TruncateToInt<int32_t>(static_cast<float>(MaxRes) * sample[c]);
        }
      }
    }
  }

  // The prototypes go in before the layers, whose indexes refer to them.
  terrainData.detail_prototypes = std::move(prototypes);
  terrainData.RefreshPrototypes();
  for (auto& [layer, grid] : grids) terrainData.SetDetailLayer(layer, std::move(grid));
}

GrassBakeAsset::Grid& GrassBakeAsset::GetGrassdatas(std::map<int, Grid>& GrassDatas, int LayerIndex,
                                                    int Resolution) {
  // The first request for a layer makes a grid of zeros, and later ones return the same grid
  // without resizing it. References stay valid as more layers are added, because a std::map does
  // not move its entries. A negative resolution gives an empty grid.
  const auto [at, added] = GrassDatas.try_emplace(LayerIndex);
  if (added) at->second.assign(static_cast<size_t>(std::max(Resolution, 0)) * std::max(Resolution, 0), 0);
  return at->second;
}

}  // namespace qx
