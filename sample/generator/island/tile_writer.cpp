/*
 * Builds the record of one tile's scene and turns it into bytes. The methods that add an object
 * return a record inside tile_, which the caller completes before adding the next. Defer sets
 * CullRadius and Batch reads it, so a record that needs both goes through Defer first. Finish
 * comes last, since it encodes what has been gathered by then.
 */
#include "sample/generator/island/tile_writer.h"

#include <mutex>

#include "engine/scene/scene_object.h"
#include "sample/generator/island.h"
#include "world/tilescene/world_serializers.h"

namespace qx::island {
namespace {

constexpr int kBatchesPerSide = 4;

// The game registers its serializers when it starts; a capture needs them too.
void RegisterSerializers() {
  // Tiles are written on several threads, so call_once lets one of them register and holds the
  // others until that is done.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterTileSerializers();
    ExternObjectSerializerRegister::InitExternObjectSerializer();
  });
}

}  // namespace

TileWriter::TileWriter(Vector2Int index)
    : corner_(Vector3(index.x, 0, index.y) * kTileSize),
      cells_(HexagonTerrainHelper::LayOutCells(Bounds::FromMinMax(kZero, Vector3(kTileSize)))) {
  tile_.TerrainName = fmt::format("Terrain_{}_{}", index.x, index.y);
  tile_.TerrainAssetRes = "World/Ground";
}

bool TileWriter::Holds(const Vector3& position) const {
  return Rect{corner_.x, corner_.z, kTileSize, kTileSize}.Contains(XZ(position));
}

SceneObjectSerializer& TileWriter::AddObject(std::string name, int layer, const Vector3& position,
                                             float yaw) {
  SceneObjectSerializer& record = tile_.AddSceneObjectSerializer();
  record.Name = std::move(name);
  record.Layer = static_cast<uint8_t>(layer);
  record.LocPosition = record.WorldPosition = position;
  record.LocRotation = kUp * yaw;
  return record;
}

SceneObjectSerializer& TileWriter::AddTemplate(const std::string& path, int layer, const Vector3& position,
                                               float yaw) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path becomes the name.
  SceneObjectSerializer& record = AddObject(path.substr(path.rfind('/') + 1), layer, position, yaw);
  record.TemplateHash = Hash(path);
  return record;
}

void TileWriter::Defer(SceneObjectSerializer& record, float radius) const {
  record.ChunkID = HexagonTerrainHelper::CellIdAt(cells_, record.WorldPosition - corner_);
  record.CullRadius = radius;
}

void TileWriter::Batch(SceneObjectSerializer& record) {
  // A record 0.3 of the way across in x and 0.6 in z falls in part (1, 2) and gets number 1 + 1 +
  // 2 * 4 = 10. Inside the tile the numbers run from 1 to 16.
  const Vector2Int part(XZ(record.WorldPosition - corner_) * (kBatchesPerSide / kTileSize));
  record.BatchedChunkID = 1 + part.x + part.y * kBatchesPerSide;
  const Bounds box{record.WorldPosition, Vector3(record.CullRadius)};
  auto& batches = tile_.BatchedCellBounds;
  const auto batch = std::ranges::find(batches, record.BatchedChunkID, &BatchedCellBounds::BatchedCellID);
  batch == batches.end() ? batches.push_back({record.BatchedChunkID, box})
                         : batch->BatchedCellBound.Encapsulate(box);
}

void TileWriter::Capture(SceneObject& scene) {
  RegisterSerializers();
  for (SceneObject* object : scene.Children()) tile_.AddSceneObjectSerializer(*object);
}

Bytes TileWriter::Finish() {
  tile_.Serialize();
  return tile_.Encode();
}

}  // namespace qx::island
