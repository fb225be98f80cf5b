#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Renderer;
class SceneObject;

// One territory whose border the local player's crossings are reported for.
class BuilderEffectTerritoryMonitorData {
 public:
  std::string TerritoryRoleID;  // The owner, and the key of the monitor.
  Vector3 TerritoryPos{};       // Server coordinates, at height 0.
  float TerritoryRange = 0;     // Metres from the centre, in the plane.
  Callback<void(const std::string&, bool)> OnEnterTerritoryStateChangeCallBack;
  bool CurrentIsEnterTerritory = false;  // At the last check.
};

// Tells the scripts when the local player enters or leaves a territory, checked at an interval, and tints the
// piece in focus.
class BuilderEffectManager : public Component {
 public:
  // Made on first use, and kept across scenes.
  static BuilderEffectManager& Instance();

  void Update() override;

  // Starting reports every monitor at once; stopping forgets whether he was inside.
  void SetTerritoryMonitorState(bool isStart);
  // A monitor of a role already watched takes over its callback, place and range.
  void AddTerriotryMonitor(std::shared_ptr<BuilderEffectTerritoryMonitorData> monitorData);
  void ExecuteTerritoryMonitor() { UpdateTerritoryMonitor(true); }
  void UpdateTerritoryMonitor(const std::string& roleID, const Vector3& territoryPos, float territoryRange);
  // The check: reports changes, or every state when forced.
  void UpdateTerritoryMonitor(bool isForceCallBack);
  void RemoveTerriotryMonitor(const std::string& roleID);
  void SetTerritoryMonitorInteravalTime(float intervalTime) { TerritoryMonitorInteravalTime = intervalTime; }
  // Tints the object over-bright yellow, and gives the one before its colour back; null only does the latter.
  void SetNormalPieceEffect(Handle<SceneObject> obj);

  std::vector<std::shared_ptr<BuilderEffectTerritoryMonitorData>> CurrentTerritoryMonitorDataList;
  bool CurrentTerritoryMonitorIsStart = false;
  Handle<SceneObject> CurrentOutLineObj;
  std::vector<Handle<Renderer>> CurrentOutRendererList;
  float TerritoryMonitorInteravalTime = 3;  // Seconds between checks.
  float CurrentTerritoryMonitorTime = 0;

 private:
  static bool IsInside(const BuilderEffectTerritoryMonitorData& monitor, const Vector3& player);

  static inline Handle<BuilderEffectManager> instance;
};

}  // namespace qx
