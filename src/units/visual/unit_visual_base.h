#pragma once

#include "render/view/view_lod.h"
#include "units/state/unit_state_define.h"
#include "units/visual/bone_motion_monitor.h"
#include "units/visual/collision_info.h"

namespace qx {

class CharacterController;
class GameAssetTemplate;
class GameModelExtraInfo;
class IAnimParamModifier;
class PartDescription;
class RigidBody;
class UnitBase;
class UnitVisualCollideAdept;

// The model that stands for a unit in the scene, and the unit's handle on all that lives on that model.
// Visuals are pooled; Init and Reset bracket each use. Whatever needs a model does nothing while there is
// none.
class UnitVisualBase : public Tracked, public std::enable_shared_from_this<UnitVisualBase> {
 public:
  // Life cycle and frame steps (unit_visual_base.cpp)

  void Init(UnitBase* owner);
  void Reset();
  void Update(int delta);
  // The same, from the owner's own frame step: a unit that is stepping lives, so its handle need not be
  // asked.
  void UpdateByOwner(UnitBase& owner, int delta);
  // Starts fetching what the frame step reads: the second and third lines, and for the visual of a unit that
  // moves, which has a frame step of its own more often than not, the first and fourth too.
  void PrefetchStep(bool moves) const {
    Prefetch(&m_rMainObj, moves ? kMoverBytes : kStepBytes);
    if (moves) {
      Prefetch(this);
      Prefetch(&marks_, sizeof(marks_));
    }
  }
  // Once those have arrived: the lifelines of the model and of its mapping, which the step asks, and for a
  // unit that moves, the model's first line, which whatever moves it or reads its pose reads.
  void PrefetchLinks(bool moves) const {
    if (moves) {
      m_rMainObj.Prefetch();
    } else {
      m_rMainObj.Life().Prefetch();
    }
    main_watcher_.Life().Prefetch();
    // A kind that steps keeps what its step reads first among its own fields (SetHasFrameStep). Only a
    // visual that moves has had its first line, which the call of the step reads, asked for.
    if (moves && has_frame_step_) Prefetch(reinterpret_cast<const char*>(this) + sizeof(UnitVisualBase));
    // A model that was moved in the last step is most often moved again, and the mark of its whole tree
    // would meet each object, list and watcher one after another.
    if (moves && marks_.was_marked) {
      for (size_t i = 0; i < marks_.count; ++i) Prefetch(marks_.lines[i]);
    }
  }
  void LateUpdate(int delta);
  // It has hidden bones or measured ones. It tells its owner when it gets one.
  bool HasLateStep() const { return !HideBoneList.empty() || !BoneMotionDirectionMonitorList.empty(); }
  void Die();
  void Revive();

  UnitBase* Owner() const { return m_rOwner.Get(); }
  // A model is bound, and the frame step runs. The capsule that stands in for a missing model is not valid.
  bool IsValid() const { return m_bValid; }
  // Loading is over, for better or worse.
  bool Initialized() const { return m_IsInitialized; }
  bool IsUseDefaultInstead() const { return m_bUseDefaultInstead; }
  // An object is its own transform, so these two are the same.
  Handle<SceneObject> MainObj() const { return m_rMainObj; }
  Handle<SceneObject> MainTransform() const { return m_rMainObj; }
  EViewLOD ViewLOD() const { return view_lod_; }
  // From the mapping on the main object, which the visual asks to tell it of changes once it has kept the
  // object's world position.
  void OnMainPoseChanged() {
    main_position_fresh_ = false;
    marks_.marked = true;
  }
  void OnMainPoseUnwatched() {
    main_position_of_ = watched_main_ = 0;
    main_position_fresh_ = false;
    main_active_known_ = false;
    main_watcher_ = nullptr;
  }
  void OnMainActiveChanged() { main_active_known_ = false; }
  Handle<GameModelExtraInfo> ModelExtraInfo() const { return model_extra_info_; }

  // Without a model these read and write the owner's logic pose. The setter takes server coordinates.
  void SetVisualPos(const Vector3& position);
  void SetVisualDir(const Vector3& direction);
  Vector3 GetVisualPos(bool client_position) const;
  Vector3 GetVisualDirection() const;
  // With the model's height.
  Vector3 GetRealPos(const Vector3& position) const;

  virtual int GetUnitVisualLayer() const;
  void EnabledVisualLayer(bool enabled) { IsEnabledUnitLayer = enabled; }

  // Models (unit_visual_loading.cpp). Loads wait their turn on the owner's loader. What arrives after a reset
  // goes back to the resource manager.

  void LoadModel(const std::string& path, const std::string& default_path, bool is_root_model);
  // Clones it at once.
  void LoadModel(const std::string& path, Handle<SceneObject> model_template, bool is_root_model);
  void LoadModel(const std::string& path, Callback<void(Handle<SceneObject>)> on_loaded);
  void BindVisualObj(Handle<SceneObject> object) { OnBindVisualObj(object); }
  // For a visual that was handed to another unit.
  virtual void ReloadMainObj() { OnLoadModelOver({}, m_rMainObj, false); }
  // A reset parks the saved models, or destroys those that the resource manager did not make.
  void SaveLoadedModel(Handle<SceneObject> model);
  void RemoveLoadedModel(Handle<SceneObject> model) { std::erase(LoadedModelList, model); }
  // A group of the model's children was streamed in or out.
  void OnTemplateLoad(Handle<SceneObject> child);
  void OnTemplateUnLoad(Handle<SceneObject> child);

  // Physics (unit_visual_physics.cpp)

  // Takes the model's character controller, or adds one of its size.
  void InitCharacter();
  void UpdateCharacterControllerEnable(bool enable);
  Handle<qx::CharacterController> CharacterController() const { return m_rCharacterController; }
  Handle<qx::RigidBody> RigidBody() const { return m_rRigidBody; }
  Handle<UnitVisualCollideAdept> CollideAdept() const { return m_rCollideAdept; }
  void CalculateHeight();
  // Width and height.
  Vector2 GetUnitVisualSize() const { return UnitVisualSize; }

  // Only a model with a rigid body keeps collision records.
  void OnCollideEnter(const Collision& collision);
  void OnCollideStay(const Collision& collision);
  void OnCollideExit(const Collision& collision);
  const std::vector<CollisionInfo>& GetCollisionInfos() const { return m_lrCollisionList; }

  // The share of its standing height that it may drop without falling, and the degrees that it may be turned
  // without stepping round.
  float GetFallHeightGate() const { return 0.3f; }
  float GetViewRotateGate() const { return 1; }

  // Body parts, bones and animation (unit_visual_parts.cpp)

  virtual int GetPartDescriptionDefaultLayer() const;
  std::vector<Handle<PartDescription>> GetHittedPartDescriptionByPartID(int part_id) const;
  // In client coordinates.
  Vector3 RandomHittedPositionByPartID(int part_id) const;
  void SwitchPartAction(int action);
  void SetHittedPositionIsEnable(int part_id, bool enable);
  void ClearPartDescriptionList() { PartDescriptionList.clear(); }

  // What is attached is taken off again at reset, and left inactive at the top of the scene.
  Handle<SceneObject> GetAttachObjectParent(std::string_view bone_name);
  void AttachObject(Handle<SceneObject> object, std::string_view bone_name);
  // A bone is hidden by shrinking it after the animation of every frame.
  void SetBoneActive(std::string_view bone_name, bool active);
  void AddBoneMotionDirectionMonitor(std::string_view bone_name);
  Vector3 GetBoneMotionForce(std::string_view bone_name) const;

  void SetAnimParamModifier(IAnimParamModifier* modifier);
  IAnimParamModifier* AnimParamModifier() const { return m_rAnimParamModifier.Get(); }
  // For int, float and bool values.
  template <class Value>
  void SetAnimParam(std::string_view name, Value value);
  template <class Value>
  void SetAnimParam(int name_hash, Value value);

  PoseStateType GetPose() const;
  PoseStateType GetPoseForID() const { return GetPose(); }
  // Scripts may register; the game keeps the list for them but never fires it.
  void RegistChangePoseCallback(const Callback<void(PoseStateType)>& callback);

  // Movement and scripts call these. No visual has anything to do in them.
  void UpdateAnimAdept() {}
  void UpdateLookAt() {}
  void UnregistAnimComboCallback(const Callback<void(int)>&) {}

 protected:
  virtual void OnInit() {}
  virtual void OnReset() {}
  // Left out while the kind says that it has nothing to do in it.
  virtual void OnUpdate(int /*delta*/) {}
  // A kind that has one keeps what OnUpdate reads at the start of its own fields, which the units' pass asks
  // for ahead.
  void SetHasFrameStep(bool has) { has_frame_step_ = has; }
  virtual void OnDie() {}
  virtual void OnRevive() {}
  virtual void ViewLODChanged() {}
  // Its level of detail changes at the distances that are set for characters, not at those of other units.
  void UseCharacterLODDistances() { character_lod_distances_ = true; }

  // Decides what a model that has arrived, or failed to, becomes.
  virtual void OnLoadModelOver(const std::string& path, Handle<SceneObject> model, bool is_root_model) = 0;
  virtual void OnBindVisualObj(Handle<SceneObject> /*object*/) {}
  // Makes it the main object.
  void OnVisualPrepareOver(Handle<SceneObject> object);
  // Finishes a complete model. False if the unit's callback made away with the visual.
  bool VisualLoadOver();
  // Shows a capsule instead of the model.
  virtual void OnVisualInitFailed();
  void PlaceAtOwner();
  const std::string& VisualName() const { return m_VisualName; }

  // Goes up with each reset, so that a caller can tell whether a script has recycled the visual under it.
  uint32_t Generation() const { return generation_; }

 private:
  // With the owner that the handle leads to.
  void Step(UnitBase& owner, int delta);
  // True if it has told others of a new level, who may have done anything since.
  bool UpdateViewLOD(const UnitBase& owner);
  EViewLOD ViewLODNow(const UnitBase& owner);
  // Kept while the pose stays, which most do: what a level of detail is chosen by need not be read from the
  // object in every frame.
  const Vector3& MainPosition();
  void UpdateVisible(const UnitBase& owner);
  void SetUnitVisualLayer();
  void ResetUnitVisualLayer();

  void QueueLoad(const std::string& path, const std::string& default_path,
                 Callback<void(const std::string&, Handle<SceneObject>)> on_loaded);
  void ReleaseModels();
  void ListenToChildGroups(bool listen);
  void OnTemplateLoadCallBack(GameAssetTemplate* streamer, Handle<SceneObject> parent,
                              Handle<SceneObject> child);
  void UnTemplateLoadCallBack(GameAssetTemplate* streamer, Handle<SceneObject> parent,
                              Handle<SceneObject> child);

  void RegistCollider(Handle<SceneObject> object);
  void UnRegistCollider(Handle<SceneObject> object);
  CollisionInfo* FindCollision(const Collision& collision);

  void InitHittedPartDescriptionList();
  void CancelAttachObjects();
  void ClearHideBones();
  void ClearAttachedBodyBullet();

  // From m_rMainObj: what the frame step of every visual reads, and what that of a unit that moves reads too.
  static constexpr size_t kStepBytes = 128, kMoverBytes = 152;
  // Beside the bases in the first cache line, which a frame step reads only to call OnUpdate.
  uint32_t generation_ = 0;
  int DefaultLayer = -1;  // The model's own layer, while the unit layer is on it.
  bool m_IsInitialized = false, m_bUseDefaultInstead = false, IsEnabledUnitLayer = true;
  bool listens_to_child_groups_ = false;

  // What the frame step of every visual reads fills the second line.
 protected:
  alignas(64) Handle<SceneObject> m_rMainObj;

 private:
  uint64_t owner_serial_ = 0;  // Of m_rOwner: the unit that steps it need not be asked whether it lives.
  // The serial of the main object whose mapping tells this visual of changes, and whose world position
  // main_position_ is while main_position_fresh_, or 0. The mapping resets either.
  uint64_t main_position_of_ = 0;
  Vector3 main_position_;
  EViewLOD view_lod_ = EViewLOD::Max;

 protected:
  bool m_bValid = false;

 private:
  bool has_frame_step_ =
      false;  // Most kinds have nothing to do in OnUpdate, and what they would read lies apart.
  bool collision_ended_ = false;  // Some collision record may have ended since the last step.
  bool character_lod_distances_ = false;
  // The main object's own active flag is main_active_, as its mapping vouches while it tells this visual of
  // changes: only while main_position_of_ names the object, and from a look taken since it began to. The
  // mapping tells of a change of the flag whatever the pose does, so a move leaves the flag known.
  bool main_active_known_ = false, main_active_ = false;
  bool main_position_fresh_ = false;

  // The mapping that tells of changes. It stops telling the visual as soon as it is taken off its object,
  // which may be before it hears of its own end, or without its hearing of it at all. The step of every
  // visual asks it, so it comes first in the third line.
  Handle<Component> main_watcher_;
  uint64_t watched_main_ = 0;  // The serial of the last main object whose mapping it has asked to watch.
  // Movement reads these two in every step.
  Handle<UnitBase> m_rOwner;
  Handle<qx::CharacterController> m_rCharacterController;
  std::vector<CollisionInfo> m_lrCollisionList;
  std::vector<Handle<SceneObject>> HideBoneList;
  std::vector<UnitBoneMotionDirectionMonitor> BoneMotionDirectionMonitorList;

  std::string m_VisualName;
  std::vector<Handle<SceneObject>> LoadedModelList;
  Handle<GameModelExtraInfo> model_extra_info_;

  Vector2 UnitVisualSize;
  Handle<qx::RigidBody> m_rRigidBody;
  Handle<UnitVisualCollideAdept> m_rCollideAdept;
  Handle<IAnimParamModifier> m_rAnimParamModifier;
  std::vector<Handle<PartDescription>> PartDescriptionList;
  std::vector<Handle<SceneObject>> AttachObjectParentList;
  std::vector<Callback<void(PoseStateType)>> m_lrChangePoseCallbackList;

  // What a mark of the model's whole tree reads, listed again whenever the tree changes shape, for the units'
  // pass to fetch ahead of a model that was moved in its last step. A model that is recycled or taken apart
  // leaves addresses that are fetched for nothing, which reads nothing.
  struct alignas(64) MarkLines {
    bool marked = false;      // The main object's pose has gone stale since the last step began.
    bool was_marked = false;  // It had between the last two steps.
    uint8_t count = 0;
    const SceneObject* of = nullptr;
    uint64_t shape = 0;
    const void* lines[29] = {};
  } marks_;
  void ListMarkLines();
};

}  // namespace qx
