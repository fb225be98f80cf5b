#pragma once

#include <span>

#include "engine/base/callback.h"
#include "engine/math/geometry.h"
#include "world/terrain/terrain_id.h"

namespace qx {

class HexagonTerrain;
class SceneObject;
class SubSceneSerializer;

// A tile by its column and row, with what the player's position asks of it.
struct SubSceneIndex {
  int TerrainID() const { return HTerrainID::GetTerrainID(X, Z); }
  // Of its lowest corner.
  Vector3 ServerPosition() const;
  Vector3 ClientPosition() const;

  int X = 0, Z = 0;
  bool LoadSubScene = false;  // Otherwise it is only near enough to be kept.
  bool ActorIn = false;
};

// Streams the world's tiles around the player: the three by three around him, and sketches around those.
//
// The server, the tile grid and all stored data use server coordinates. The scene uses client coordinates,
// whose origin is near the player so that single precision is enough. A height is the same in both.
//
// It belongs to the main thread, and waits for the render worker's task before it changes anything.
class SubSceneManager {
 public:
  static constexpr int GlobalSubSceneTerrainSize = 1250, GlobalSubSceneTerrainMaxHeight = 1000;
  // Where the corner of tile (0, 0) lies, in server coordinates.
  static inline Vector3 GlobalSceneBasePosition{0, 0, 0};
  // Half the sides of the boxes within which tiles are loaded and kept. The gap stops a player who walks
  // along a border from loading and releasing the same tiles over and over.
  static constexpr float GlobalSubSceneLoadDistance = GlobalSubSceneTerrainSize;
  static constexpr float GlobalSubSceneReleaseDistance = GlobalSubSceneLoadDistance + 75;
  // The steps of the positions in movement records.
  static constexpr float GlobalSubSceneCellSize = 0.02f, GlobalSubSceneCellHeight = 0.1f;
  static constexpr int SubSceneBatchedCellRadius = GlobalSubSceneTerrainSize / 8;
  static constexpr float kProgressPerAsset = 0.1f;  // Of one tile's share.

  static Vector3 ServerToClientPosition(const Vector3& position) { return position - DynamicWorldCenter; }
  static Vector3 ClientToServerPosition(const Vector3& position) { return position + DynamicWorldCenter; }
  static Vector2Int GetTerrainXZIndex(const Vector3& server_position);
  // From a name such as "Terrain_12_7". A malformed one is logged.
  static std::optional<Vector2Int> ParseTerrainXZIndex(std::string_view name);

  // Once a frame, with the player's client position.
  static void UpdateSubSceneManager(const Vector3& position);
  // On entry and on a teleport: makes a server position the world centre, and loads the tiles around it.
  // `finished` then gets the ground below it. A place that is no number is logged and refused.
  using FinishCallback = Callback<void(Vector3 server_position, float height)>;
  static void PrepearInitSubScenes(const Vector3& position, const Vector3& direction,
                                   FinishCallback finished);
  // False, and logged, for a place that is no number: it would become the world's centre and move every model
  // with it.
  static bool MayEnterAt(const Vector3& position);
  static void ReleaseAllSubScenes();

  static bool IsSubSceneInitLoading();
  static bool IsAnySubSceneIsLoading();
  static float GetLoadingProgress();
  static void UpdateLoadingProgress(float amount);
  static std::span<const SubSceneIndex> GetVisibleSubSceneIndexs();
  // The boxes within which the latest pass loaded and kept tiles, in server coordinates.
  static Bounds GetChunkInnerBound();
  static Bounds GetChunkOuterBound();

  // These take server positions.
  // Whether a player who is put there needs PrepearInitSubScenes.
  static bool IsSubScenesResetNeedLoading(const Vector3& position);
  static bool IsSubSceneLoaded(const Vector3& position);
  static std::optional<int> SampleTerrainType(const Vector3& position);
  // The position's own height where no tile is loaded.
  static float SampleSubSceneTerrainHeight(const Vector3& position);
  static Handle<HexagonTerrain> GetSubSceneHexagonTerrain(const Vector3& client_position);

  // By terrain id. A tile that is not built is null, and ignored.
  static SubSceneSerializer* FindTile(int terrain_id);
  static void SetSubSceneVisible(int terrain_id, bool visible);
  static void SetSubSceneAudioActive(int terrain_id, std::span<const std::pair<int, bool>> cells);
  static bool GetSubSceneCullingGroupState(int terrain_id);
  static int GetSubSceneCullingGroupCount(int terrain_id);
  // For the render worker: queues the cell's records that have come into view.
  static void VisibleSubSceneCellThread(int terrain_id, int cell_id, float view_distance,
                                        std::span<const float> layer_distances);

  static inline Vector3 DynamicWorldCenter{0, 0, 0};
  static inline std::string& ActivedMapName = *new std::string;  // Nothing is streamed while it is empty.
  // Whether to stream the tiles of a scene that an editor has open. The host has no scene editor, so the
  // switch is kept for the scenes that set it and read by nothing.
  static inline bool DebugStreamEngineScene = false;
};

struct GroundSample {
  float height = 0;
  Vector3 normal = kUp;
  bool found = false;
};

struct SubSceneManagerExtension {
  static int SampleGroundHeightLayerMask();
  // By rays from just above the position. If they hit nothing, the height is the position's own or else 0.
  static GroundSample SampleSubSceneHeightByRay(const Vector3& position, bool use_own_height, int layers,
                                                bool is_server_position);
  // Where those rays may reach, cast from any of these client positions: for a Physics::Neighbourhood in
  // which the rays of several places nearby look only among what they may meet.
  static Bounds HeightRaysReach(std::span<const Vector3> places);
  // The highest thing above height 0 that can be stood on, among the first few below a client position.
  static GroundSample SampleSubSceneHeightByRay(const Vector3& position, float distance, int layers,
                                                Handle<SceneObject> ignored);
  // The higher of the terrain and of what the rays find, at a server position.
  static float SampleSubSceneMoveHeight(const Vector3& position, int ignored_layer);
};

}  // namespace qx
