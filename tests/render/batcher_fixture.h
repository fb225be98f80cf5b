#pragma once

#include "core/util/string_hash.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/instances/data/game_asset_resources.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "tests/support/engine_test.h"
#include "world/terrain/hexagon_grid.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {

// Records what the batcher hands on.
class RecordingHost : public InstanceBatcherHost {
 public:
  bool ContainsInEliminateBlock(const Vector3& position) const override {
    return position.x > eliminated_from_x;
  }
  void EnableCollider(const ColliderInfo& info, const Ref<Mesh>&) override { colliders.push_back(info); }
  void NewTypedServerInstance(const InstanceStyle&,
                              const std::shared_ptr<ServerInstanceInfo>& entry) override {
    made.push_back(entry);
  }

  float eliminated_from_x = kInfinity;
  std::vector<ColliderInfo> colliders;
  std::vector<std::shared_ptr<ServerInstanceInfo>> made;
};

// One asset of each kind, a flat tile at the origin with one hexagon that holds everything in its arc 0, and
// a view centre at the tile's corner.
class BatcherTest : public EngineTest {
 protected:
  static constexpr int kGrass = 0, kTree = 1, kObject = 2;

  BatcherTest() {
    const auto resources = MakeAsset<GameAssetResources>();
    for (const AssetType type : {AssetType::Asset_Grass, AssetType::Asset_Tree, AssetType::Asset_Object}) {
      const auto collection = MakeAsset<GameAssets>();
      collection->Type = type;
      collection->AssetMaterial = MakeAsset<Material>(Shader::BuiltIn("vegetation"));
      AssetInfo& info = collection->Assets.emplace_back();
      info.AssetID = fmt::format("asset-{}", static_cast<int>(type));
      info.ItemID = 700 + static_cast<int>(type);
      info.AssetLOD = info.AssetLOD1 = info.AssetLOD2 = Mesh::Of(Primitive::Cube);
      info.Collider = Mesh::Of(Primitive::Cube);
      info.CastShaow = type != AssetType::Asset_Grass;
      resources->GameAssets.push_back(collection);
    }
    GameAssetResources::ConfigGameAssetResource(resources);
    GameGlobalSetting::UpdateGlobalParameters();
    GameGlobalSetting::MainLightShadowDirection = Normalized(Vector3(0.3f, -1, 0.2f));
    EngineRenderSettings::MainlightShadowEnable = true;

    ground_->HeightmapWidth = ground_->HeightmapHeight = 2;
    ground_->Heights.assign(4, 0);
    ground_->TerrainSize = {1250, 100, 1250};
    ground_->HeightmapScale = {1250, 1, 1250};
    ground_->BaseTerrainPosition = {2500, 0, 3750};
    ground_->Init();

    tile_->Xs = tile_->Ys = tile_->Zs = tile_->Rs = tile_->Ss = tile_->Hash = {0};  // Index 0 is no instance.
    tile_->DelatilHToTerrainW = 1250.0f / 512;
    tile_->AssetChunks.emplace_back().ChunkID = hexagon_.CellID;
  }
  ~BatcherTest() override { batcher_.DestoryInstanceBatcher(); }

  static int32_t GuidOf(int kind) { return StringHash(fmt::format("asset-{}", kind)); }
  AssetInfo& InfoOf(int kind) { return GameAssetResources::Manager()->GameAssets[kind]->Assets[0]; }
  GameAssets& CollectionOf(int kind) { return *GameAssetResources::Manager()->GameAssets[kind]; }

  // A tree or object in the tile, in metres from its corner; gives its index.
  uint16_t Place(const Vector3& local, uint8_t scale_byte = 0, uint16_t hash = 5) {
    const auto packed = [](float metres) { return static_cast<uint16_t>(metres * AssetLayerInfo::P_FACTOR); };
    tile_->Xs.push_back(packed(local.x));
    tile_->Ys.push_back(packed(local.y));
    tile_->Zs.push_back(packed(local.z));
    tile_->Rs.push_back(0);
    tile_->Ss.push_back(scale_byte);
    tile_->Hash.push_back(hash);
    return static_cast<uint16_t>(tile_->Xs.size() - 1);
  }

  // The key under which the server would announce that instance.
  int64_t KeyOf(uint16_t index) const {
    const Vector3 server = ground_->BaseTerrainPosition + tile_->InstanceAt(index)->position;
    return AssetInstanceBatcher::EncodePosition(server.x, server.z);
  }

  // Gives the cell an item of the asset whose arc 0 holds these entries (and grass bytes, for grass).
  GameAssetLayerItems& AddItem(int kind, std::vector<uint16_t> entries,
                               std::vector<uint8_t> grass_bytes = {}) {
    GameAssetLayerCell& cell = Cell();
    GameAssetLayerItems& item = cell.ChunkAssetItems.emplace_back();
    item.AssetGUID = GuidOf(kind);
    item.Index = static_cast<int32_t>(cell.BatchedArcIndexLength.size());
    item.TotalCount = static_cast<uint16_t>(entries.size());
    std::array<uint16_t, 12> table{};
    table[0] = static_cast<uint16_t>(cell.BatchedVegetationIndex.size());
    table[6] = static_cast<uint16_t>(entries.size());
    cell.BatchedArcIndexLength.insert(cell.BatchedArcIndexLength.end(), table.begin(), table.end());
    if (grass_bytes.empty()) grass_bytes.assign(entries.size(), 0);
    cell.BatchedVegetationRes.resize(cell.BatchedVegetationIndex.size());
    cell.BatchedVegetationIndex.insert(cell.BatchedVegetationIndex.end(), entries.begin(), entries.end());
    cell.BatchedVegetationRes.insert(cell.BatchedVegetationRes.end(), grass_bytes.begin(), grass_bytes.end());
    return item;
  }
  GameAssetLayerCell& Cell() { return tile_->AssetChunks[0]; }

  // A frame of the renderer: the draw of what the last fill left, then the next fill of every item.
  void Frame(int frame = 1, float delta = 1.0f / 60) {
    batcher_.RreRenderInstanceBatcher(&host_, {}, delta, frame);
    batcher_.RenderInstanceBatcher({});
    batcher_.ClearInstanceBatcher(false);
    Fill();
  }
  void Fill() {
    for (GameAssetLayerItems& item : Cell().ChunkAssetItems) {
      std::array<EViewLOD, 3> levels{EViewLOD::LOD0, EViewLOD::LOD0, EViewLOD::LOD0};
      LayerInstanceBatcher* layer =
          batcher_.ProcessInstanceOverrideLOD(levels, *ground_, Cell(), item, hexagon_);
      if (layer)
        layer->FillLayerInstanceBatcher(0, true, layer->ViewLODOf(levels), *ground_, *tile_, Cell(), item,
                                        hexagon_);
    }
  }

  // What the last fill put into a slot of the asset's layer.
  std::vector<Matrix4> Filled(int kind, EViewLOD slot) const {
    std::vector<Matrix4> matrices;
    if (const LayerInstanceBatcher* layer = batcher_.FindLayer(GuidOf(kind))) {
      for (const auto& buffer : layer->Buffers(slot))
        matrices.insert(matrices.end(), buffer->Items().begin(), buffer->Items().end());
    }
    return matrices;
  }

  AssetInstanceBatcher batcher_;
  RecordingHost host_;
  Ref<TerrainHeightMap> ground_ = MakeAsset<TerrainHeightMap>();
  Ref<GameAssetInstances> tile_ = MakeAsset<GameAssetInstances>();
  HexagonCellInfo hexagon_{101, kZero, Vector3(1250, 100, 1250), Vector3(40, 0, 40), 45};
};

// Where a matrix puts its instance, and the fade that it carries.
inline Vector3 PositionOf(const Matrix4& matrix) { return Vector3(matrix[3]); }
inline float FadeOf(const Matrix4& matrix) { return matrix[3][3]; }

}  // namespace qx
