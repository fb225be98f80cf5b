#pragma once

#include "engine/assets/asset.h"
#include "engine/base/block_pool.h"
#include "engine/base/ordered_map.h"
#include "world/streaming/template_instances_loader.h"
#include "world/tilescene/batched_cells.h"
#include "world/tilescene/scene_object_serializer.h"

namespace qx {

class GameAssetInstances;
class HexagonTerrain;
class TerrainAssets;
class TerrainGround;

// What the chunk hands to a tile for its terrain. Whatever is missing is loaded by path.
struct TerrainSources {
  PoolText base_path;  // Each of the tile's assets has this and an ending.
  Ref<TerrainGround> ground;
  Ref<GameAssetInstances> grass;
  Ref<TerrainAssets> assets;
};

// A tile scene: the records of its objects, and one blob with a table of asset paths and the component
// records of every object. It can be built and released any number of times.
class SubSceneSerializer : public DataAsset {
 public:
  // The file. Decoding leaves the blob unread.
  static Ref<SubSceneSerializer> Decode(ByteView file);
  Bytes Encode();

  // For tools that make tiles: add paths and records, then Serialize and Encode. The hash of no path is 0.
  int AddTmpAssetResHash(const std::string& path);
  SceneObjectSerializer& AddSceneObjectSerializer() { return SceneObjects.emplace_back(); }
  void Serialize();
  // For tools that export a scene in server coordinates: records the object, and below an object that is not
  // a template instance its children that are switched on and not "EditorOnly", parents before children.
  // Gives the object's index.
  int AddSceneObjectSerializer(SceneObject& object, int parent = -1);
  int GetSubSceneObjectParentIndex() const { return static_cast<int>(SceneObjects.size()) - 1; }
  // Writes the blob, and saves the tile beside the scene that it was exported from: "X_scene.scene.json"
  // gives "X_world.tile.asset.bytes", whose path it answers.
  std::string Serialize(const std::string& scene_path);

  // The paths that the blobs of all tiles have named. Of two with one hash, the first holds.
  static int AddGlobalAssetResHash(const std::string& path);
  static const std::string* GetGlobalAssetPathByHash(int hash);

  // Builds the tile. Damage in the blob is logged, and the records before it are built.
  void Deserialize(TerrainSources sources = {});
  // Puts the tile in its place for the present world centre.
  void ResetSubSceneSerialzer();
  void ReleaseSerializers();
  bool IsSubSceneReleased() const { return !SubSceneRoot; }
  bool IsPreTemplateLoadFinished() const { return PreLoadTemplateCount < 1; }
  bool IsHeightMapLoaded() const;

  void ActiveAudio(int cell_id, bool active);
  void AddGameAssetTemplates(SceneObjectSerializer& record) { GameAssetTemplates.push_back(&record); }

  // At client positions.
  float SampleTerrainHeight(const Vector3& position) const;
  std::optional<int> SampleTerrainType(const Vector3& position) const;

  std::string TerrainName;
  std::string TerrainAssetRes;
  Bytes ComponentDatas;
  std::vector<SceneObjectSerializer> SceneObjects;  // Parents come before their children.
  std::vector<qx::BatchedCellBounds> BatchedCellBounds;

  Handle<SceneObject> SubSceneRoot;
  Handle<HexagonTerrain> Terrain;
  TerrainSources terrain_sources;
  SubSceneTemplateInstancesLoader TemplateInstances;
  BatchedCells batched_cells;

 private:
  friend class TileLoad;

  struct CellAudioInstance {
    std::optional<bool> Active;
    std::vector<SceneObjectSerializer*> AudioObjs;
  };

  void Transfer(BlobStream& stream);
  void ReadRecords(const Bounds& start_box);
  void PlaceRecord(size_t index, const Bounds& start_box);

  OrderedMap<int, std::string> TmpAssetResHash;
  std::vector<SceneObjectSerializer*> GameAssetTemplates;
  std::unordered_map<int, CellAudioInstance> CellAudioObjects;
  int PreLoadTemplateCount = 0;
  int releases_ = 0;
};

// A load that one build of a tile has started, for its callback to capture.
class TileLoad {
 public:
  TileLoad(SubSceneSerializer& tile, bool counted);
  // Call it once. Null if that build has been released since.
  SubSceneSerializer* Arrive() const;

 private:
  Ref<SubSceneSerializer> tile_;
  int releases_;
  bool counted_;
};

}  // namespace qx
