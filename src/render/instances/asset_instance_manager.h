#pragma once

#include "core/services/worker_thread_queue.h"
#include "engine/math/geometry.h"
#include "render/instances/batching/instance_batcher_host.h"
#include "render/instances/batching/terrain_blend_textures.h"
#include "render/instances/eliminate/asset_instance_eliminate_render.h"

namespace qx {

class AssetInstanceBatcher;
class AssetTypedColliderPool;
class Camera;
class CellCollection;
class GameAssetLayerCell;
class RenderTexture;
class HexagonTerrain;

// Draws the tiles' grass, trees and objects. Late in each frame it draws what the render task has filled, and
// then starts the next task on the worker, which culls with this frame's camera. There are no locks: whoever
// would touch what the task uses calls WorkerThreadQueue::WaitForFinish first.
class AssetInstanceManager : public Component, public GameThreadTask, public InstanceBatcherHost {
 public:
  static constexpr float AUDIO_RADIUS = 120;  // The least radius of the cells whose sounds are active.

  // Made on first use, and again after its scene has gone.
  static Handle<AssetInstanceManager> Manager();
  // Both do nothing while there is no manager.
  static void RegistHexagonTerrain(Handle<HexagonTerrain> terrain);
  static void UnregistHexagonTerrain(Handle<HexagonTerrain> terrain);
  // Refreshes the camera cache, unless a task is running, which means the renderer has just done so itself.
  static void UpdateCameraFrustum();
  static Handle<Camera> GetRenderCamera();

  // Of the latest late step; a task works with those of the step that started it.
  static inline float GameDeltaTime = 0;
  static inline int GameFrameCount = 0;
  static inline float GameTime = 0;
  static inline bool ApplicationPlaying = false;

  AssetInstanceManager();
  ~AssetInstanceManager() override;

  // Waits for the task, so that what it has filled can be read.
  AssetInstanceBatcher& InstanceBatcher();
  const std::vector<Handle<HexagonTerrain>>& Terrains() const { return Terrains_; }
  Handle<HexagonTerrain> CenterTerrain() const { return CenterTerrain_; }
  int CullFrameCounter() const { return CullFrameCounter_; }
  const std::string& StatsInfoStr() const { return *StatsInfo; }

  void RunThreadTask() override;

  // Colliders near the player.

  void EnableCollider(const ColliderInfo& Info, const Ref<Mesh>& ColliderMesh) override;
  void UpdateInstanceColliderManager();
  // Null without one for that mesh and visual mesh.
  const AssetTypedColliderPool* FindColliderPool(const Ref<Mesh>& ColliderMesh,
                                                 const Ref<Mesh>& VisualMesh = nullptr) const;
  // Where collider objects go: nowhere in particular, so they stay at the top of the scene.
  static Handle<SceneObject> GetColliderTransform();
  static void ReleaseStaticSceneObjects();

  // Eliminate volumes. See eliminate/eliminate_volumes.cpp.

  static void AddEliminateRender(AssetInstanceEliminateRender& Render);
  static void RemoveEliminatenRender(AssetInstanceEliminateRender& Render);
  // Whether a volume of that kind at that place is near enough to the player to count.
  static bool ContainsInEliminate(EliminateType Type, const Vector3& Position);
  static bool ContainsInColliderBounds(const Vector3& Position);
  static const std::vector<Handle<AssetInstanceEliminateRender>>& CachedEliminateRenders();
  static const std::vector<Handle<AssetInstanceEliminateRender>>& CachedBlockEliminateRenders();
  // From a world position to the coordinates of the eliminate texture and of the two other boxes.
  static Vector4 EliminateVolumeCoord, BlockEliminateVolumeCoord, ColliderVolumeCoord;
  const Ref<RenderTexture>& EliminateRenderTex() const;

  // InstanceBatcherHost.
  bool ContainsInEliminateBlock(const Vector3& Position) const override;
  bool IsPlaying() const override { return ApplicationPlaying; }
  // Whether any volume is drawn into the eliminate texture.
  bool IsEliminateRenderEnable() const override;
  void NewTypedServerInstance(const InstanceStyle& Style,
                              const std::shared_ptr<ServerInstanceInfo>& Info) override;
  void RecycleServerInstance(const std::shared_ptr<ServerInstanceInfo>& Info) override;
  void ForEachLiveServerInstance(
      FunctionRef<void(int64_t, const std::shared_ptr<ServerInstanceInfo>&)> visit) const override;

  void OnEnable() override;
  void OnStart() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Eliminate;

  void UpdateInstances();
  void UpdateHexagonTerrains();
  void VisibleCellsFillInstanceBatcher();
  void ResortCenterTerrain();
  void BuildStatistics();
  // The eliminate volumes' part of the late step and of the task.
  void PrepareEliminates();
  void UpdateEliminateRender();
  void ReleaseEliminateResources();

  static inline Handle<AssetInstanceManager> sManager;

  std::unique_ptr<AssetInstanceBatcher> InstanceBatcher_;
  // By collider mesh, in the order of their first use.
  // By the collider mesh and the visual one: a pooled object keeps the visual child that it was made with.
  using ColliderMeshes = std::pair<Ref<Mesh>, Ref<Mesh>>;
  std::vector<std::pair<ColliderMeshes, std::unique_ptr<AssetTypedColliderPool>>> TypedColliderPools;
  std::unique_ptr<Eliminate> eliminate_;
  std::unique_ptr<TerrainBlendTextures> terrain_textures_;
  std::vector<TerrainBlendTextures::Tile> HeightTerrains, BlendingTerrains;  // Those near the camera.
  bool bDestoryed = true;  // Until it starts; one that never started has nothing to tear down.
  std::vector<Handle<HexagonTerrain>> Terrains_;
  Handle<HexagonTerrain> CenterTerrain_;
  int FrameCounter = -1;
  int CullFrameCounter_ = 0;
  float ThreadWorkFillTime = 0, ThreadWorkCullTime = 0;
  Bounds BlendingTerrainBounds, HeightTerrainBounds;
  float SearchUpdateTime = 0;

  // What the running task works with, taken when it starts.
  struct TaskFrame {
    float delta = 0, time = 0;
    int frame = 0;
    bool playing = false;
  } task_;

  // The task's scratch, reused for every tile.
  std::vector<GameAssetLayerCell*> RealVisibleTerrainCells;
  std::vector<int> RealVisibleTerrainCellIDs;
  std::unique_ptr<CellCollection> PotentialVisibleTerrainCells, RadiuslVisibleTerrainCells;

  // Built by the task, and published whole.
  std::shared_ptr<const std::string> StatsInfo = std::make_shared<const std::string>();
};

}  // namespace qx
