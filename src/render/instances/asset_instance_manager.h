#pragma once

#include "core/services/worker_thread_queue.h"
#include "engine/scene/component.h"

namespace qx {

class AssetInstanceBatcher;
class Camera;
class HexagonTerrain;

// Draws the tiles' grass, trees and objects. Late in each frame it draws what the render task has filled, and
// then starts the next task on the worker, which culls with this frame's camera. There are no locks: whoever
// would touch what the task uses calls WorkerThreadQueue::WaitForFinish first.
class AssetInstanceManager : public Component {
 public:
  // Made on first use, and again after its scene has gone.
  static Handle<AssetInstanceManager> Manager();

  // Both do nothing while there is no manager.
  static void RegistHexagonTerrain(Handle<HexagonTerrain> terrain);
  static void UnregistHexagonTerrain(Handle<HexagonTerrain> terrain);

  // Refreshes the camera cache, unless a manager is there to do so itself.
  static void UpdateCameraFrustum();

  // Waits for the task, so that what it has filled can be read.
  const AssetInstanceBatcher& Batcher() const;

  AssetInstanceManager();
  ~AssetInstanceManager() override;
  void OnEnable() override;
  void OnStart() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct State;

  void UpdateHexagonTerrains();
  void ShowStatistics() const;
  void DrawTextures();

  static inline Handle<AssetInstanceManager> sManager;
  std::unique_ptr<State> state_;  // Only in the singleton, once it is in use.
};

}  // namespace qx
