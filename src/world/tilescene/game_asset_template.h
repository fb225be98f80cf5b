#pragma once

#include "core/services/update_manager.h"
#include "engine/base/event.h"
#include "engine/math/matrix.h"

namespace qx {

class Collider;
class GameAssetTemplate;

enum class TemplateGroupLoadAction { Action_Auto, Action_Trigger };
// On how many points of the ground a child stands: one, four or none.
enum class PlacementType { Simple, Box, None };
enum class ColliderTrigger { Default, InactiveBlockTag };

// A child of a large template, which hangs under an anchor while it is loaded.
struct AssetTemplateInfo {
  PlacementType Type = PlacementType::None;
  std::vector<std::string> TemplatePaths;  // Its variants.
  int Index = 0;
  bool RandomTemplate = false;
  bool DisablePropLayerShadow = true, LoadHighPriority = false;
  ColliderTrigger Trigger = ColliderTrigger::Default;
  float TemplateRadius = 10;  // Measured once it has been loaded.
  Handle<SceneObject> Target;
  Vector3 Rotation;
  bool FixNormal = true;  // Whether it leans with the ground.
  float Offset = 0;       // Above the ground.
  Vector3 CenterOffset;
  Vector3 Pivot0Offset{1, 0, 1}, Pivot1Offset{-1, 0, 1}, Pivot2Offset{-1, 0, -1}, Pivot3Offset{1, 0, -1};

  int RuntimeIndex = -1;
  bool TemplateLoadFinished = false;  // A load has been asked for, and not undone.
  int unloads = 0;                    // Tells a load that it has been undone.
  std::string LoadedTemplatePath, CachedColliderTag;
  Handle<SceneObject> LoadedTemplate;
  Handle<Collider> LoadedCollider;
};

struct AssetTemplateGroupInfo {
  TemplateGroupLoadAction LoadAction = TemplateGroupLoadAction::Action_Auto;
  Handle<SceneObject> GroupTarget;  // Without one the group is never loaded.
  bool PlacementTerrain = false, FixNormal = false, BoxMode = false;
  Vector3 BoxSize{1, 0, 1};  // Half the footprint, and in y the height above the ground.
  std::vector<AssetTemplateInfo> TemplateAssets;
};

// A box that loads a group while the view centre is in it.
struct AssetTemplateTriggerInfo {
  Vector3 TriggerPosition;
  Quaternion TriggerRotate;
  Vector3 TriggerSize = kOne;
  int GroupIndex = 0;
  std::string TriggerName = "Default Trigger";

  bool Triggered = false;
};

// On a large model: streams groups of its children in and out, by distance and view or by trigger boxes.
class GameAssetTemplate : public Component, public IUpdateInterface {
 public:
  using GroupEvent =
      Event<GameAssetTemplate* /*streamer*/, Handle<SceneObject> /*parent*/, Handle<SceneObject> /*child*/>;
  using Listener = GroupEvent::Listener;

  // For every one on and below `root`: snaps it to the ground, and then unloads its children or loads all
  // that are in range.
  static void InitGameAssetTemplate(SceneObject& root, bool UnloadTemplate);
  void UnloadAllTemplates();

  void OnEnable() override;
  void OnDisable() override;
  bool Validate() override { return true; }
  void OnUpdate(float) override { InnerUpdate(false); }
  void OnLateUpdate(float) override {}

  // These tell of the children of all templates. A child that is unloaded before it has arrived is null.
  static inline GroupEvent& TemplateLoadCallback = *new GroupEvent;
  static inline GroupEvent& TemplateUnloadCallback = *new GroupEvent;

  float TemplateRadius = 0;
  int ID = 0;                  // For its owner to know it by.
  bool BunkerRaycast = false;  // Cliffs and buildings count as ground too.
  bool PlacementTerrain = false;
  std::vector<AssetTemplateGroupInfo> TemplateGroups;
  bool EnableTrigger = false;
  float TriggerRadius = 5;
  std::vector<AssetTemplateTriggerInfo> GroupTriggers;

 private:
  struct ChildLoad;

  static void UpdateAsyncLoadTemplates(bool force);
  void InnerUpdate(bool force);
  void UpdateTriggers();
  void UpdateAutoGroup(int group);
  void SetTriggerGroupLoaded(int group, bool loaded);
  void DoLoadTemplate(int group, int child);
  void OnTemplateLoadFinished(AssetTemplateInfo& child, SceneObject& instance);
  void DoUnloadTemplate(AssetTemplateInfo& child);

  static std::deque<ChildLoad>& AsyncLoadInfos;
  float UnloadTimeDelta = 0;  // Keeps the passes of many templates out of one frame.
  double last_pass_ = 0;
};

}  // namespace qx
