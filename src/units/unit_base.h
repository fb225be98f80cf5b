#pragma once

#include "engine/base/error.h"
#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "interaction/interactive_interface.h"
#include "render/view/view_lod.h"
#include "units/controllers/controller_base.h"
#include "units/state/unit_state_define.h"
#include "units/sync/frame_clock.h"
#include "units/unit_hits.h"
#include "units/unit_types.h"
#include "world/streaming/map_template_event_receiver.h"

namespace qx {

class ActorProperty;
class CreateUnitModelInfoCollection;
class GameAssetTemplate;
class OrdinalResourceLoader;
class SyncController;
class UnitVisualBase;
struct ClipEvent;

// A character or world object that the server knows of. Its logic exists at once, and its visual arrives
// later.
//
// Positions are metres in server coordinates unless a name says "client", face angles are thousandths of a
// degree, and deltas are whole milliseconds.
//
// Units are pooled, so one that is remembered may have been reset, or be another unit by now. Remember one in
// a Handle. A plain pointer to a unit or to any of its parts is safe until the end of the frame, even if a
// script recycles the unit meanwhile.
class UnitBase : public Tracked,
                 public std::enable_shared_from_this<UnitBase>,
                 public MapTemplateEventReceiver,
                 public InteractiveInterface,
                 public InteractiveUnitDataInterface {
 public:
  UnitBase();
  ~UnitBase() override;

  // Life cycle and frame steps (unit_base.cpp)

  void Init(std::string guid, uint64_t dig_guid, const Vector3& position, const Vector3& euler_angles,
            bool auto_gravity);
  // Bound to an object that the map places, or to one of the massed instances.
  void Init(std::string guid, uint64_t dig_guid, const Vector3& position, const Vector3& euler_angles,
            std::string template_id, bool auto_gravity);
  void Init(std::string guid, uint64_t dig_guid, const Vector3& position, const Vector3& euler_angles,
            uint64_t client_object_id, bool auto_gravity);
  // Makes it invalid. The registry pools it once it is unregistered.
  void Reset();
  void Update(int delta);
  void LateUpdate(int delta);
  // Whether LateUpdate would call anything. The answer holds while LateWorkVersion and the registry's
  // LocalPlayerVersion do, and while the unit does not leave the registry.
  bool HasLateWork() const;
  // Rises whenever some unit may have been given work in its late step.
  static uint64_t LateWorkVersion() { return s_late_work_version; }
  // Starts fetching what the frame step of every unit reads, for a loop that reaches the unit some steps
  // later: its first line, and its pose, flags and handles, which are its last lines.
  void PrefetchStep() const {
    Prefetch(this);
    Prefetch(&m_vPosition, static_cast<size_t>(reinterpret_cast<const char*>(this) + sizeof(UnitBase) -
                                               reinterpret_cast<const char*>(&m_vPosition)));
  }
  void PrefetchLateStep() const { Prefetch(&m_bValid); }
  // Once what PrefetchStep fetches has had time to arrive: the slots and records of a unit that has
  // controllers to step, and what its visual's step reads.
  void PrefetchParts() const;
  // Once those have arrived in turn: the controllers that step, and what the visual reaches through handles.
  void PrefetchLinks() const;

  // Identity and pose

  const std::string& Guid() const { return m_sGuid; }
  uint64_t GetDigGuid() const { return m_iDigGuid; }
  uint64_t ClientObjectId() const { return m_ClientObjectId; }
  const std::string& TemplateId() const { return m_sTemplateId; }
  // Its visual is an object that somebody else placed, and is never moved.
  bool UseTemplate() const { return m_bUseTemplate; }
  bool IsValid() const { return m_bValid; }
  bool IsLocalPlayer() const;
  int MetaDataID() const { return m_iMetaDataID; }
  void SetMetaDataID(int id) { m_iMetaDataID = id; }
  UnitTypeDefine UnitType() const { return m_utdUnitType; }
  void SetUnitType(UnitTypeDefine type) { m_utdUnitType = type; }

  const Vector3& GetInitPosition() const { return InitPosition; }
  const Vector3& Position() const { return m_vPosition; }
  Vector3 ClientPosition() const;
  void SetPosition(const Vector3& position) { m_vPosition = position; }
  // Also moves the visual and the walking controller, once the visual is there.
  void UpdatePosition(const Vector3& position);
  const Vector3& Direction() const { return m_vDirection; }
  void SetDirection(const Vector3& direction) { m_vDirection = Normalized(direction); }
  int FaceYaw() const { return m_iFaceYaw; }
  int FacePitch() const { return m_iFacePitch; }
  void SetFaceYaw(int yaw) { m_iFaceYaw = yaw; }
  void SetFacePitch(int pitch) { m_iFacePitch = pitch; }
  Vector3 FaceYawV() const;
  Vector3 FacePitchV() const;

  // Each is null while the unit has none.
  ActorProperty* GetActorProperty() const { return property_.get(); }
  FrameExcutor* GetFrameExcutor() const { return has_excutor_ ? &excutor_ : nullptr; }
  UnitVisualBase* GetUnitVisual() const { return visual_.get(); }
  // The visual's model.
  Handle<SceneObject> MainObj() const;

  // Controllers

  ControllerBase* GetController(ControllerType type, bool create = false);
  template <class T>
  T* GetController(bool create = false) {
    return static_cast<T*>(GetController(T::kType, create));
  }
  // Gives the one that is there, if any.
  ControllerBase* AddController(ControllerType type);
  void RemoveController(ControllerType type);
  void ResetController(ControllerType type);
  void ResetControllers();
  void AsyncGetController(ControllerType type, Callback<void(ControllerBase*)> callback);

  // States, life and death (unit_states.cpp)

  virtual void InitStateMap();
  virtual bool IsAllowActorState(StateType type) const { return type != StateType::MoveBehaviorState; }
  // Made on first use. Null for a type that the unit does not allow.
  ActorState* GetUnitState(StateType type);
  ActorState* FindUnitState(StateType type) const {
    return static_cast<size_t>(type) < m_arUnitStateMap.size()
               ? m_arUnitStateMap[static_cast<size_t>(type)].get()
               : nullptr;
  }
  bool HasState(StateType type, StateFlag flag) const {
    const ActorState* record = FindUnitState(type);
    return record && record->IsActorHaveState(flag);
  }
  bool HasState(MoveStateType flag) const { return ActorState::IsOn(move_flags_, flag); }
  bool HasState(BodyStateType flag) const { return ActorState::IsOn(body_flags_, flag); }
  bool HasState(PoseStateType flag) const { return HasState(StateType::PoseState, flag); }
  // Movement sets flags in every step, mostly to what they are. While the unit holds its record, the flags
  // are those of the copy beside it, and a flag that is so already is left alone: the record, which lies
  // apart in the heap, would change nothing and tell nobody.
  void SetState(MoveStateType flag, bool on) {
    if (FindUnitState(StateType::MoveState) && HasState(flag) == on) return;
    GetUnitState(StateType::MoveState)->SetActorState(flag, on);
  }
  void SetState(BodyStateType flag, bool on) {
    if (FindUnitState(StateType::BodyState) && HasState(flag) == on) return;
    GetUnitState(StateType::BodyState)->SetActorState(flag, on);
  }
  int GetMaxStateCount(StateType type) const { return UnitStateDefine::GetStateMaxCount(type); }
  void ResetActorState(ActorState& record, int count);
  void ClearStateMap();

  // Sets the four direction flags from a logic step's displacement and order word.
  void UpdateMoveState(const Vector3& delta, uint32_t order);
  void ClearUnitMoveState();
  virtual Vector3 GetMoveDist(int delta);
  void StopMove();

  bool IsVisible() const { return HasState(BodyStateType::Visible); }
  // Whether the unit's model stands too far from the camera to be drawn. What only shows, such as its dust,
  // is then left out; all that scripts and peers can see goes on in every frame.
  bool IsOutOfSight() const;
  void SetVisible(bool visible) { SetState(BodyStateType::Visible, visible); }
  // It is visible while no sign, from 0 to 30, hides it.
  void SetHideState(int sign, bool hide);
  bool IsDead() const { return HasState(BodyStateType::Death); }
  // All three are deferred.
  void Die(bool ignore_transition_animation);
  virtual void Revive();
  void PreDeath();

  // Ground and gravity (unit_ground.cpp)

  void EnabledAutoGravity(bool enabled);
  bool AutoGravityState() const { return m_bAutoGravityState; }
  bool UseGravity() const { return m_bUseGravity; }
  void SetUseGravity(bool use) { m_bUseGravity = use; }
  // With auto gravity: gravity applies while the ground under the unit is loaded.
  void CheckAutoGround();

  static int GetCommonDetectLayer();
  virtual int GetDetectLayer() const { return -1; }
  virtual bool NeedFitPosOnGround() const { return true; }
  virtual bool CanStayOnTheAbove() const { return true; }
  Handle<SceneObject> GetCurrentStayObject() const { return CurrentStayObject; }
  void SetCurrentStayObject(Handle<SceneObject> object) { CurrentStayObject = object; }

  // The ground straight below `position` raised by `up_offset`, in the coordinates that it was given in, or
  // the position itself. With `save_stay_object`, what was hit is noted.
  static Vector3 GetUnitGroundPos(Handle<SceneObject>& stay_object, bool& found, const Vector3& position,
                                  int own_layer, int detect_mask, bool is_server_position, float up_offset,
                                  bool save_stay_object);
  static Vector3 GetUnitGroundPos(bool& found, UnitBase* owner, const Vector3& position, int own_layer,
                                  int detect_mask, bool is_server_position, float up_offset,
                                  bool save_stay_object);
  Vector3 GetGroundPos(bool& found, const Vector3& position, int own_layer, int detect_mask,
                       bool is_server_position, float up_offset, bool save_stay_object);
  static Vector3 GetGroundPosByMultiDetect(const Vector3& position, int own_layer, bool is_server_position,
                                           float up_offset);
  // Tries again from higher up if it finds no ground.
  Vector3 FitPosHeight(const Vector3& position, float height_offset, bool& found);
  bool LandOnGround(bool has_space, float detect_offset);

  virtual bool IsEnabledMoveTerrainMaterial() const { return false; }
  // For trigger areas. The material that was added last wins over the ground itself.
  void AddCustomTerrainMaterial(int material);
  void RemoveCustomTerrainMaterial(int material) { std::erase(CustomTerrainMaterialList, material); }
  int GetCurrentTerrainType() const { return CurrentTerrainType; }

  // Hits (unit_hits.cpp). Each gives true if the hit counts, which a target does once in a cast.

  virtual int GetAttackDetectLayer() const;
  virtual bool IsProtected() const { return false; }
  // On the unit that is hit.
  virtual bool OnHit(UnitBase& hitter, int part_collider_type_id, const HitReport& hit);
  // On the attacker.
  bool HitScene(const Vector3& hitter_object_position, const HitReport& hit);
  bool HitAssetInstance(const AssetInstanceInfo* instance, const HitReport& hit);
  bool HitBuildingPiece(const PieceBehaviour* piece, const HitReport& hit);
  // Answers once this frame's poses have reached the physics scene.
  void CalculateHitSceneColliderByPosition(uint64_t client_object_id, const Vector3& position,
                                           const Vector3& direction, int layer, float offset,
                                           Callback<void(Handle<Collider>)> on_complete);

  void BindMeleeWeaponDetector(int index, Handle<MeleeWeaponDetector> detector);
  void UnbindMeleeWeaponDetector(int index);
  Handle<MeleeWeaponDetector> GetMeleeWeaponDetector(int index) const;
  void ResetMeleeWeaponDetector();
  void BindMeleeWeaponDetectorInfo(int skill_id, int cast_index, int max_hit_count, float random_value);
  void InitDetector(int state_name_hash, float enable_time, float disable_time);

  // In client coordinates.
  Vector3 RandomHittedPositionByPartID(int part_id) const;
  void SwitchPartAction(int action);
  void SetHittedPositionIsEnable(int part_id, bool enable);

  // The visual and the serial loader (unit_visual_binding.cpp)

  virtual OrdinalResourceLoader& GetResourceLoader();
  // The loader waits from Init until this call.
  void StartLoadVisual();
  // Runs `call` after the loads and calls queued so far: at once if there are none, and never if the unit is
  // reset first. So `call` may capture the unit's `this`.
  template <class Call>
  void Defer(Call call) {
    if (IsLoaderIdle()) return static_cast<void>(Guarded(call));
    Enqueue(std::move(call));
  }
  void AsyncGetUnitVisual(Callback<void(UnitVisualBase*)> callback);
  // All three are deferred.
  void AttachObject(Handle<SceneObject> object, std::string_view parent_name);
  void SetBoneActive(std::string_view bone_name, bool active);
  void AddBoneMotionDirectionMonitor(std::string_view bone_name);

  // The sources of a visual: model paths, templates in memory, an object that the map places, one of the
  // massed instances, or another unit.
  void InitWithMetaData(int meta_data_id, const CreateUnitModelInfoCollection* models);
  void InitWithTemplate(int meta_data_id, Handle<SceneObject> base_model,
                        std::span<const Handle<SceneObject>> part_models);
  void InitWithTemplate(const std::string& template_id);
  void UninitWithTemplate();
  void TemplateObjAppear(Handle<SceneObject> object) override;
  void TemplateObjDisappear() override;
  void InitWithClientObjectId(uint64_t client_object_id) { BindGoundObject(client_object_id); }
  void UninitWithClientObjectId() { UnbindGoundObject(); }
  void BindGoundObject(uint64_t client_object_id);
  void UnbindGoundObject();
  void InitWithVisual(std::shared_ptr<UnitVisualBase> visual) { OnInitWithVisual(std::move(visual)); }
  // Lets go of the visual without recycling it.
  std::shared_ptr<UnitVisualBase> UnbindUnitVisual() { return std::exchange(visual_, {}); }

  // The visual has been given something to do in its late step. Until then the unit leaves out the late step
  // of a visual that had nothing to do in its last.
  void NoteVisualLateStep() {
    visual_late_step_ = true;
    ++s_late_work_version;
  }
  // Runs once: when the visual has loaded, or now if it has.
  void SetVisualOnInitEventHandler(Callback<void()> callback);
  virtual void UnitVisualOnInit();
  Callback<void()> UnitVisualOnInitEventHandler;

  // Events of the visual and its animation, and the unit as an interaction target (unit_events.cpp)

  void ViewLODChanged(EViewLOD lod);
  void OnAnimSound(int sound_id);
  // Blended clips may fire the same event together. It sounds once a frame.
  void OnAnimSound(const ClipEvent& event);
  void OnLyingDown();
  void OnAnimParticle(const std::string& name, std::string_view attach_name, float duration,
                      bool use_object_direction, bool follow, float height_offset);

  // It can be interacted with while no sign, from 0 to 30, shields it.
  void SetInteractiveState(int sign, bool shield);
  int InteractiveGetObjectType() const override;
  Vector3 InteractiveGetPos() const override { return ClientPosition(); }
  int InteractiveGetLayer() const override;
  Handle<Collider> InteractiveGetCollider() const override { return {}; }
  Handle<SceneObject> InteractiveGetMainObj() const override { return MainObj(); }
  int InteractiveGetMonitorType() override;
  bool InteractiveIsCanInteractive() const override { return ShieldInteractiveSignValue == 0 && IsVisible(); }
  const std::string& InteractiveUnitDataGetGuid() const override { return m_sGuid; }
  uint64_t InteractiveUnitDataGetDigGuid() const override { return m_iDigGuid; }

  virtual bool InitIsClearResourceLoader() const { return true; }

 protected:
  virtual void OnInit() {}
  virtual void OnUpdate(int /*delta*/) {}
  virtual void OnReset() {}
  virtual void OnInitState(StateType type, ActorState& record);
  virtual void OnDie() {}
  virtual void OnRevive() {}

  virtual void OnInitVisualWithMetaData(int /*meta_data_id*/, const CreateUnitModelInfoCollection*) {}
  virtual void OnInitVisualWithTemplate(int /*meta_data_id*/, Handle<SceneObject> /*base_model*/,
                                        std::span<const Handle<SceneObject>> /*part_models*/) {}
  virtual void OnInitVisualWithTemplate(SceneObject& /*object*/, bool /*enable_unit_layer*/) {}
  virtual void OnInitWithVisual(std::shared_ptr<UnitVisualBase> /*visual*/) {}
  virtual void OnResetVisual() {}
  // A group of children of the object that it is bound to was streamed in or out.
  virtual void OnTemplateLoad(Handle<SceneObject> /*child*/) {}
  virtual void OnTemplateUnLoad(Handle<SceneObject> /*child*/) {}

  // True the first time that it is asked for `id` in an engine frame.
  static bool IsFirstInFrame(std::unordered_map<int, int>& last_frames, int id);
  static void SetSign(uint32_t& signs, int sign, bool on);

 private:
  friend ControllerBase;

  static constexpr size_t kSlotCount = static_cast<size_t>(ControllerType::CT_Count);
  static constexpr size_t kSyncSlotCount = 5;

  static inline uint64_t s_late_work_version = 1;

  void StepControllers();
  bool CallsLateStep(ControllerType type) const;
  void RemoveControllers();
  // Brings the slot's bits in line with its controller. Controllers call it when their active flag changes.
  void NoteControllerState(const ControllerBase& controller);

  void OnMoveOrPoseChanged(ActorState& record, int flag, bool on);
  void UpdateMoveBehavior();
  void ReleaseStateRecords();

  void UpdateTerrainMaterial();
  std::optional<int> SampleTerrainMaterial() const;
  void UpdateHitSceneColliderCalculaters();

  bool IsLoaderIdle();
  void Enqueue(Callback<void()> call);
  template <class Call>
  void WithVisual(Call call);
  void OnChildGroupLoaded(GameAssetTemplate* streamer, Handle<SceneObject> parent, Handle<SceneObject> child);
  void OnChildGroupUnloaded(GameAssetTemplate* streamer, Handle<SceneObject> parent,
                            Handle<SceneObject> child);
  bool IsOwnChildGroup(Handle<SceneObject> child) const;

  // Seldom read, so it comes first.
  UnitHitState hits_;
  std::string m_sGuid, m_sTemplateId;
  uint64_t m_ClientObjectId = 0;
  int m_iMetaDataID = 0;
  std::shared_ptr<OrdinalResourceLoader> loader_;
  uint32_t HideSignValue = 0, ShieldInteractiveSignValue = 0;
  std::optional<int> InteractiveMonitorType;
  std::unordered_map<int, int> PreviousSoundFrameCount;

  Handle<SceneObject> CurrentStayObject;
  std::vector<int> CustomTerrainMaterialList;
  int CurrentTerrainType = -1;
  uint64_t m_iDigGuid = 0;
  Vector3 InitPosition;
  std::array<std::shared_ptr<ActorState>, static_cast<size_t>(StateType::StateCount)> m_arUnitStateMap;
  std::array<std::shared_ptr<ControllerBase>, kSlotCount> m_arControllers;

  // What the frame steps of every unit read lies from here on, in the last three cache lines, and the first
  // fields of a kind share the last. The late update of most units reads the last only.

  Vector3 m_vPosition, m_vDirection = kForward;
  int m_iFacePitch = 0, m_iFaceYaw = 0;
  UnitTypeDefine m_utdUnitType = UnitTypeDefine::None;
  // The body record's flags, which the visual's step asks for in every frame, and the move record's, which
  // movement asks for; zero while there is no record.
  uint64_t body_flags_ = 0, move_flags_ = 0;

 protected:
  // The kinds that have them fill them in. Here, rather than among the kinds' own fields, because every step
  // reads them.
  std::shared_ptr<ActorProperty> property_;
  std::shared_ptr<UnitVisualBase> visual_;
  mutable FrameExcutor excutor_;
  bool has_excutor_ = false;

 private:
  bool resetting_ = false;
  bool m_bAutoGravityState = false, m_bEnabledAutoGravity = false, m_bUseGravity = false;

  // The last line starts here. The late update of most units reads nothing else.
  alignas(64) bool m_bValid = false;
  bool m_bUseTemplate = false;
  // IsLocalPlayer's answer, while the registry's local player version is this.
  mutable bool is_local_player_ = false;
  mutable uint32_t local_player_version_ = 0;
  // The frame steps read these rather than the controllers, which lie all over the heap. One bit for each
  // slot:
  uint16_t late_slots_ = 0;     // Its controller has a late step.
  uint16_t stepped_slots_ = 0;  // Its controller is active, and has a frame step.
  // The sync controllers' slots, in the order they were added.
  std::array<uint8_t, kSyncSlotCount> sync_slots_{};
  uint8_t sync_count_ = 0;
  bool visual_late_step_ = true;
  bool collider_calculations_queued_ = false;  // The hit state's list of them has some.
};

}  // namespace qx
