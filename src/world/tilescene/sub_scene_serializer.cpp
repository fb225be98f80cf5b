/*
 * Moves a tile between its file, its records and the live scene. For export, records are added,
 * Serialize packs their components into one blob, and Encode then writes that blob with the rest,
 * so it has to come last. For building, Deserialize releases the former build, reads the blob
 * record by record and places each one, then finishes the records from last to first and moves the
 * root into place. A release changes `releases_`, which TileLoad compares to turn away callbacks
 * of an older build.
 */
#include "world/tilescene/sub_scene_serializer.h"

#include <ranges>

#include "core/engine_helper.h"
#include "core/game_layer.h"
#include "core/util/string_hash.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/streaming/template_instance_pool.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/tilescene/blob_stream.h"
#include "world/tilescene/serialize_helper.h"

namespace qx {
namespace {

constexpr int kVersion = 0;
// The whole edge of the box around the camera, so it reaches 5 to each side: with the camera at x
// = 100 it covers 95 to 105.
constexpr float TEMPLATE_LOAD_RADIUS_AT_START = 10;

std::unordered_map<int, std::string>& GlobalAssetResHash = *new std::unordered_map<int, std::string>;

void TransferPaths(BlobStream& blob, std::vector<std::string>& paths) {
  blob.Version(kVersion);
  blob.List<int32_t>(paths);
}

}  // namespace

QX_TYPE(SubSceneSerializer, DataAsset) {}

// Reading and writing share these statements, so their order is the layout of the file. The
// component blob passes through as plain bytes, which is why a decoded tile has records but no
// component data in them yet.
void SubSceneSerializer::Transfer(BlobStream& stream) {
  stream(TerrainName, TerrainAssetRes);
  stream.List<int32_t>(SceneObjects, [&](SceneObjectSerializer& record) { record.TransferFields(stream); });
  stream.List<int32_t>(BatchedCellBounds,
                       [&](auto& cell) { stream(cell.BatchedCellID, cell.BatchedCellBound); });
  stream.Array(ComponentDatas);
}

Ref<SubSceneSerializer> SubSceneSerializer::Decode(ByteView file) {
  const auto tile = MakeAsset<SubSceneSerializer>();
  BlobStream stream(file);
  tile->Transfer(stream);
  return tile;
}

Bytes SubSceneSerializer::Encode() {
  BlobStream stream;
  Transfer(stream);
  return stream.TakeBytes();
}

int SubSceneSerializer::AddTmpAssetResHash(const std::string& path) {
  // A path added twice gives the same hash. A different path with a hash already taken also gets
  // that hash, and it then leads to the first path.
  return path.empty() ? 0 : TmpAssetResHash.try_emplace(StringHash(path), path).first->first;
}

// Only the paths go into the table, not their hashes. ReadRecords hashes them again, so StringHash
// must give the same values when a tile is exported and when it is built. The components follow in
// the order of SceneObjects, the order in which they are read back.
void SubSceneSerializer::Serialize() {
  std::vector<std::string> paths;
  for (const auto& [hash, path] : TmpAssetResHash) paths.push_back(path);
  BlobStream blob;
  TransferPaths(blob, paths);
  for (SceneObjectSerializer& record : SceneObjects) record.TransferComponents(blob);
  ComponentDatas = blob.TakeBytes();
}

int SubSceneSerializer::AddSceneObjectSerializer(SceneObject& object, int parent) {
  SceneObjects.emplace_back().ParentSerializerIndex = parent;
  // Taken before the recursion, because each child appends more records. If the list held three
  // records, this object is 3, its first child 4, and the second child comes after all that the
  // first one added.
  const int index = GetSubSceneObjectParentIndex();
  // Records move as the list grows, so each is reached by its index.
  if (!SceneObjects[index].ConfigSerialize(object, *this)) return index;
  // The loop runs over a copy of the child list, so a change to the list during the recursion
  // cannot upset it.
  for (SceneObject* child : std::vector(object.Children())) {
    if (child->IsActiveSelf() && child->Tag() != "EditorOnly") AddSceneObjectSerializer(*child, index);
  }
  return index;
}

std::string SubSceneSerializer::Serialize(const std::string& scene_path) {
  constexpr std::string_view kScene = "scene.scene.json", kTile = "world.tile.asset.bytes";
  if (!scene_path.ends_with(kScene)) throw Error("a tile's scene ends with \"{}\": {}", kScene, scene_path);
  Serialize();
  const std::string path = scene_path.substr(0, scene_path.size() - kScene.size()) + std::string(kTile);
  SerializeHelper::SaveByteToFile(path, Encode());
  return path;
}

int SubSceneSerializer::AddGlobalAssetResHash(const std::string& path) {
  return GlobalAssetResHash.try_emplace(StringHash(path), path).first->first;
}

const std::string* SubSceneSerializer::GetGlobalAssetPathByHash(int hash) {
  // Zero stands for no path, so it is answered before the table is asked.
  return hash == 0 ? nullptr : FindValue(GlobalAssetResHash, hash);
}

void SubSceneSerializer::Deserialize(TerrainSources sources) {
  ReleaseSerializers();
  // Parked in the tile for the terrain's serializer, which takes them when its record is built.
  terrain_sources = std::move(sources);
  // While the root is at the origin, the terrain finds its place in server coordinates.
  SubSceneRoot = TemplateInstancePool::NewSubSceneSceneObject(TerrainName);
  SubSceneRoot->ResetLocalPose();
  // The cells must exist before ReadRecords, since placing a template instance adds it to them.
  batched_cells.Create(BatchedCellBounds);

  const Bounds start_box =
      Bounds::FromSize(CameraHelper::CameraPosition, Vector3(TEMPLATE_LOAD_RADIUS_AT_START));
  ReadRecords(start_box);
  // Children first, so that a level-of-detail group finds their renderers.
  for (SceneObjectSerializer& record : std::views::reverse(SceneObjects)) {
    if (!record.NeedPostProcessSceneObjectComponents()) continue;
    record.PostProcessSceneObjectComponents(*this, start_box);
    // Keeps a pointer into SceneObjects, so the list must not grow while the tile is built.
    if (record.AudioNode) CellAudioObjects[record.ChunkID].AudioObjs.push_back(&record);
  }
  TemplateInstances.VisibleCellInstances(*this, 0);
  // If no terrain record took the sources, this lets go of them.
  terrain_sources = {};
  ResetSubSceneSerialzer();
}

void SubSceneSerializer::ReadRecords(const Bounds& start_box) {
  try {
    BlobStream blob(ComponentDatas);
    // Kept, with the room of its texts, for the next tile: the paths are read before any record is placed.
    thread_local std::vector<std::string> paths;
    TransferPaths(blob, paths);
    for (const std::string& path : paths) AddGlobalAssetResHash(path);
    // In stored order, because each payload starts where the one before it ended, and because a
    // child needs its parent's object.
    for (size_t i = 0; i < SceneObjects.size(); ++i) {
      SceneObjects[i].TransferComponents(blob);
      PlaceRecord(i, start_box);
    }
  } catch (const std::exception& error) {
    // Payloads have no length, so nothing after the damage can be found.
    Log::Error("{} (the rest of {} is left out)", error.what(), TerrainName);
  }
}

void SubSceneSerializer::PlaceRecord(size_t index, const Bounds& start_box) {
  SceneObjectSerializer& record = SceneObjects[index];
  const auto parent_index = static_cast<size_t>(record.ParentSerializerIndex);
  // The cast turns -1 into a huge number, so one comparison turns down a missing parent, the
  // record itself and any later record. For record 5, parent 2 is taken, while -1, 5 and 7 all put
  // it under the root.
  SceneObjectSerializer* parent = parent_index < index ? &SceneObjects[parent_index] : nullptr;
  if (record.IsTemplateInstance()) batched_cells.Add(record);
  record.CreateSceneObjectFromSerializer(parent ? parent->Object : SubSceneRoot);

  // A parent whose template was cached has its instance already.
  if (parent && parent->IsTemplateInstance() && !parent->Object)
    return parent->AddChildTemplateObject(record);
  if (!record.IsTemplateInstance()) return;
  if (record.IntersectsXZ(start_box)) return TemplateInstances.LoadTemplateInstance(*this, record, true);
  TemplateInstances.AddCellTemplateInstance(record);
}

void SubSceneSerializer::ResetSubSceneSerialzer() {
  if (!SubSceneRoot) return;
  SubSceneRoot->SetLocalPose(SubSceneManager::ServerToClientPosition(kZero), kIdentity, kOne);
  batched_cells.Place(*this);
  for (SceneObjectSerializer* record : GameAssetTemplates) record->ResetGameAssetTemplatePosition();
  if (Terrain) Terrain->UpdateTerrainPosition({});
  // Physics takes up the new poses between the two passes, so whatever the second pass asks of it
  // is answered for the tile's new place. Both passes over the templates therefore have to stay
  // apart.
  Physics::SyncTransforms();
  for (SceneObjectSerializer* record : GameAssetTemplates) record->ResetGameAssetTemplate();
}

void SubSceneSerializer::ReleaseSerializers() {
  // From here on, every TileLoad of the former build gets null from Arrive.
  ++releases_;
  // Those loads no longer count down, so the count has to be cleared here, or the next build would
  // wait for them.
  PreLoadTemplateCount = 0;
  batched_cells.Clear();
  CellAudioObjects.clear();
  TemplateInstances.ClearInstances();
  GameAssetTemplates.clear();
  // The terrain goes first, or it would be destroyed with the object that it hangs under.
  TemplateInstancePool::RecycleTerrain(std::exchange(Terrain, {}));
  // From last to first, so children are released before their parents.
  for (SceneObjectSerializer& record : std::views::reverse(SceneObjects)) record.ReleaseSerializer();
  TemplateInstancePool::RecycleSubSceneSceneObject(std::exchange(SubSceneRoot, {}));
}

bool SubSceneSerializer::IsHeightMapLoaded() const { return Terrain && Terrain->HeightMapData; }

void SubSceneSerializer::ActiveAudio(int cell_id, bool active) {
  CellAudioInstance* cell = FindValue(CellAudioObjects, cell_id);
  // `Active` is empty until the first call, and empty equals neither true nor false, so the first
  // call goes through even when it switches off. After that, only a change does any work.
  if (!cell || std::exchange(cell->Active, active) == active) return;
  for (SceneObjectSerializer* record : cell->AudioObjs) {
    record->TryCreateComponents(*this, true);
    record->SetVisible(active, *this);
  }
}

float SubSceneSerializer::SampleTerrainHeight(const Vector3& position) const {
  // A tile with no terrain of its own is sampled by a ray cast against the terrain layer.
  if (Terrain) return Terrain->SampleTerrainHeight(position, 0);
  return EngineHelper::SampleTerrainRaycastheight(position, GameLayer::Mask(GameLayer::LAYER_TREEAIN));
}

std::optional<int> SubSceneSerializer::SampleTerrainType(const Vector3& position) const {
  return Terrain ? Terrain->SampleTerrainType(position) : std::nullopt;
}

TileLoad::TileLoad(SubSceneSerializer& tile, bool counted)
    : tile_(tile), releases_(tile.releases_), counted_(counted) {
  // Only this constructor counts. Copying the object into a callback leaves the count alone.
  if (counted) ++tile.PreLoadTemplateCount;
}

SubSceneSerializer* TileLoad::Arrive() const {
  if (!tile_ || tile_->releases_ != releases_) return nullptr;
  // Apart from a release, the count falls only here. A callback must therefore call Arrive even
  // when its asset failed to load, or IsPreTemplateLoadFinished stays false.
  if (counted_) --tile_->PreLoadTemplateCount;
  return tile_.Get();
}

}  // namespace qx
