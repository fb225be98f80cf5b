/*
 * Runs a character's animation for the unit it is bound to. Init builds the playable graph and the
 * state machine on it; Update then ticks that machine, weights the mix layers and advances the
 * fades, and LateUpdate adjusts bones and passes on the aim point. Parameter writes meet in
 * SetAnimParam, which stores them in the state machine's parameter manager and tells listeners.
 * Uninit takes all this down and leaves the object ready for another Init; in between, the
 * parameter and layer accessors check for a null state machine.
 */
#include "animation/anim_manager_new.h"

#include "animation/anim_event_listener.h"
#include "animation/dynamic_playable_player.h"
#include "animation/ik/role_ik_manager.h"
#include "animation/state_machine/animator_simulater.h"
#include "animation/update_order.h"
#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/event_bus.h"
#include "units/recycling.h"
#include "units/state/actor_property.h"
#include "units/sync/aim_sync.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr float kAimFadeInSeconds = 1;
// Stands in for a negative time step, such as a negative SpeedScale gives; about one frame at 30
// per second. A step of 0 is passed on as it is.
constexpr float kStepAfterNegativeTime = 0.033f;
constexpr float kUnsetProperty = 0.001f;  // A smaller one gets its default.
constexpr int32_t kNoState = -1;

// Allocated and never deleted, so that managers destroyed while the program shuts down can still
// call Forget on it.
auto& update_order = *new UpdateOrder<AnimManagerNew>;

}  // namespace

QX_TYPE(AnimManagerNew, Component) {
  using T = AnimManagerNew;
  type.Field("AnimTreeResource", &T::AnimTreeResource).Field("AnimCollectionSet", &T::AnimCollectionSet);
  type.Field("m_rIKMgr", &T::m_rIKMgr).Field("m_rRealCenter", &T::m_rRealCenter);
  type.Field("m_rUnrealCenter", &T::m_rUnrealCenter).Field("m_rDirBone", &T::m_rDirBone);
  type.Field("RushRootTrans", &T::RushRootTrans).Field("RushRootTransMul", &T::RushRootTransMul);
  type.Field("PoseHipActiveStateNameList", &T::PoseHipActiveStateNameList);
  type.Field("IsPauseAnim", &T::IsPauseAnim).Field("IsUniqueUsing", &T::IsUniqueUsing);
  type.Field("SpeedScale", &T::SpeedScale).Field("DirXYChangeGate", &T::DirXYChangeGate);
  type.Field("DirXYLerpSpeed", &T::DirXYLerpSpeed).Field("DirXYReleaseSustain", &T::DirXYReleaseSustain);
  type.Field("DirXYNearlySameGate", &T::DirXYNearlySameGate).Field("ForbackAngleGate", &T::ForbackAngleGate);
  type.Field("ForbackLerpTime", &T::ForbackLerpTime).Field("IsUseAnimAdepterLog", &T::IsUseAnimAdepterLog);
  type.Field("FrontJumpAngleGate", &T::FrontJumpAngleGate);
  type.Field("JumpLandOverLockTime", &T::JumpLandOverLockTime).Field("RushAngleGate", &T::RushAngleGate);
  type.Field("RushGearGate", &T::RushGearGate).Field("PoseSpeedLerpTime", &T::PoseSpeedLerpTime);
  type.Field("RotFollowCameraLerpMul", &T::RotFollowCameraLerpMul);
  type.Field("PoseStatusLerpTime", &T::PoseStatusLerpTime);
  type.Field("PoseClimbDirLerpTime", &T::PoseClimbDirLerpTime);
  type.Field("MixLowerSmoothTime", &T::MixLowerSmoothTime);
  type.Field("PoseDisplayLerpTime", &T::PoseDisplayLerpTime);
  type.Field("PredeathDeathCallbackTime", &T::PredeathDeathCallbackTime);
  type.Field("ReviveRecoverIKDelayDurationTime", &T::ReviveRecoverIKDelayDurationTime);
  type.Field("AimIKOffsetLerpSpeed", &T::AimIKOffsetLerpSpeed);
  type.Field("PoseHipSmootherDuration", &T::PoseHipSmootherDuration);
  type.Field("DisableIKDurationTime", &T::DisableIKDurationTime);
  type.Field("RecoverIKDurationTime", &T::RecoverIKDurationTime);
  type.Field("PredeathOnStandSkillID", &T::PredeathOnStandSkillID);
  type.Field("PredeathOnCrouchSkillID", &T::PredeathOnCrouchSkillID);
  type.Field("PreDeathToAliveSkillID", &T::PreDeathToAliveSkillID);
  type.Field("PreDeathToDeathSkillID", &T::PreDeathToDeathSkillID);
  type.Field("DeathOnStandSkillID", &T::DeathOnStandSkillID);
  type.Field("DeathOnCrouchSkillID", &T::DeathOnCrouchSkillID);
}

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared.
AnimManagerNew::AnimManagerNew() = default;
// Without Forget the shared order would keep a pointer to a dead manager, which FetchAhead of
// another would read.
AnimManagerNew::~AnimManagerNew() { update_order.Forget(this, order_places_); }

// A character's tick finds everything through a chain of pointers, each of which leads to lines that lie
// apart in the heap, and those of the characters that follow one another are far apart too. So each update
// fetches, for the manager a few places after it in the last frame's order, the lines behind those that it
// fetched for the same manager one update before, and by the time that manager ticks, the misses of its
// whole chain have overlapped with other work. Fetching reads only lines of managers that live, and changes
// nothing; a manager that is not where it was in the last frame is fetched in vain.
void AnimManagerNew::FetchAhead() {
  const size_t at = update_order.Enter(this, order_places_);
  const auto ahead = [&](size_t places) -> const AnimManagerNew* { return update_order.Ahead(at, places); };
  constexpr int kStages = QXAnimatorController::kFetchStages;
  // With 3 stages, for example, the manager 4 places ahead has its own fields fetched, the one 3
  // ahead gets stage 0, the one 2 ahead stage 1 and the next one stage 2. Each update brings a
  // manager one place nearer, so it passes through the stages in order.
  if (const AnimManagerNew* manager = ahead(kStages + 1)) {
    // The range runs from m_rQXAnimatorSimulater to the end of order_places_ and so depends on
    // their order of declaration in the class. last_properties_ must stay between them, as it is
    // read below.
    const auto* first = reinterpret_cast<const char*>(&manager->m_rQXAnimatorSimulater);
    Prefetch(first, reinterpret_cast<const char*>(&manager->order_places_ + 1) - first);
  }
  // The defaults of the properties, which come first in the update, read a dozen of them.
  if (const AnimManagerNew* manager = ahead(1)) Prefetch(manager->last_properties_, sizeof(ActorProperty));
  for (int stage = 0; stage < kStages; ++stage) {
    const AnimManagerNew* manager = ahead(kStages - stage);
    const QXAnimatorSimulater* simulater = manager ? manager->m_rQXAnimatorSimulater.get() : nullptr;
    if (!simulater) continue;
    // The player comes first in it, and its first line leads to its layers.
    if (stage == 0) Prefetch(simulater);
    simulater->QXAnimatorCtrl().FetchAhead(stage);
  }
}

void AnimManagerNew::Init(uint64_t dig_guid) {
  // Puts the rush bone back and ends the old binding first, so that the rotation recorded below is
  // the rest rotation and delayed steps for the last unit are dropped.
  Uninit();
  m_ulOwnerGuid = dig_guid;
  m_rAnimator = Object().GetComponent<Animator>();
  m_rPlayableHandler = std::make_unique<PlayableGraphHandler>(std::to_string(dig_guid), m_rAnimator);
  Log::Warning("GF {} Graph UpdateMode {} ", Time::FrameCount(), "GameTime");

  m_rQXAnimatorSimulater = std::make_unique<QXAnimatorSimulater>();
  m_rQXAnimatorSimulater->Init(AnimTreeResource, AnimCollectionSet, *m_rPlayableHandler);
  for (int layer = 0; layer < AnimUtil::MaxLayerCount; ++layer)
    m_rQXAnimatorSimulater->SetLayerWeight(layer, 1);
  // Gives IsMove a value from the start. IsMoveSet compares magnitudes, and would take the lowest
  // float, which stands for an unwritten parameter, as movement.
  SetAnimParam(AnimUtil::IsMove, false);
  m_rPlayableHandler->Play();
  if (m_rAnimator) {
    m_rAnimator->fires_events = true;
    m_rAnimator->Rebind();
    // Others are posed only where a camera sees them. The local player strikes with the weapon in his hand,
    // wherever the camera is.
    const UnitBase* owner = UnitManager::Instance().GetUnitByDig(dig_guid);
    m_rAnimator->culling = owner && owner->IsLocalPlayer() ? Animator::Culling::AlwaysAnimate
                                                           : Animator::Culling::StopWhenUnseen;
  }
  m_bInited = true;

  if (RushRootTrans) m_qRushRootOrigRot = m_qLastRushRootRot = RushRootTrans->LocalRotation();
  if (m_rIKMgr) {
    m_rIKMgr->Init();
    m_rIKMgr->Aim()->SetWeight(0);
    m_rIKMgr->Aim()->FadeCross(true, kAimFadeInSeconds);
    if (UnitBase* owner = Owner()) owner->AddController(ControllerType::CT_SyncAimPos);
  }
}

void AnimManagerNew::Uninit() {
  // Only after Init does m_qRushRootOrigRot hold this bone's rotation; a second Uninit leaves the
  // bone alone.
  if (m_bInited && RushRootTrans) RushRootTrans->SetLocalRotation(m_qRushRootOrigRot);
  // Steps waiting in After compare this number, so the increment cancels them.
  ++binding_;
  m_bInited = false;
  m_ulOwnerGuid = 0;
  m_rOwner = nullptr;
  last_properties_ = nullptr;
  // A state behaviour may have led here through a script, from the middle of a tick.
  using Playback = std::pair<std::unique_ptr<PlayableGraphHandler>, std::unique_ptr<QXAnimatorSimulater>>;
  // Moving both out leaves the members null at once, which the checks in the other methods rely
  // on. A pair destroys its second member first, so the state machine goes before the graph it was
  // initialised with.
  auto playback =
      std::make_shared<Playback>(std::move(m_rPlayableHandler), std::move(m_rQXAnimatorSimulater));
  // During a tick the state machine is still on the call stack, so it is kept alive until the
  // frame ends; otherwise both are destroyed when this function returns.
  if (is_ticking_) KeepUntilFrameEnds(std::move(playback));

  AimIKOffset = Vector2(0);
  AimIKXOffsetSmoother = AimIKYOffsetSmoother = Smoother(-180, 180);
  m_rMixLowerLayerSmoother = m_rMixArmRLayerSmoother = PoseHipActiveValueSmoother = Smoother(0, 1);
  PoseHipActiveStateNameHashList.clear();
  m_eLastClimbOrder = ControlDefine::ControlEvent::None;
}

UnitBase* AnimManagerNew::Owner() {
  // The unit may turn up after Init, so the lookup is repeated until it succeeds. With no state
  // machine there is no binding, and the id is 0.
  if (!m_rOwner && m_rQXAnimatorSimulater) m_rOwner = UnitManager::Instance().GetUnitByDig(m_ulOwnerGuid);
  return m_rOwner.Get();
}

IIkInterface* AnimManagerNew::GetIKInterface() const { return m_rIKMgr.Get(); }

void AnimManagerNew::SetAnimParam(int32_t id, float value) {
  if (m_rQXAnimatorSimulater) m_rQXAnimatorSimulater->QXAnimatorCtrl().m_rParamMgr.SetValue(id, value);
  // Listeners are called even if the value is the same or there is no state machine to hold it.
  AnimationValueOnChangedEventHandler(id);
}

float AnimManagerNew::GetAnimParamValue(int32_t id) {
  if (!m_rQXAnimatorSimulater) return QXParamMgr::kMissing;
  return m_rQXAnimatorSimulater->QXAnimatorCtrl().m_rParamMgr.GetFloatValue(id);
}

void AnimManagerNew::ListHotLines(HotLines& lines) const {
  const QXParamMgr* parameters =
      m_rQXAnimatorSimulater ? &m_rQXAnimatorSimulater->QXAnimatorCtrl().m_rParamMgr : nullptr;
  lines = {&m_rQXAnimatorSimulater, &AnimationValueOnChangedEventHandler, parameters, nullptr};
}

void AnimManagerNew::SetLayerWeight(AnimUtil::AnimLayer layer, float weight) {
  if (m_rQXAnimatorSimulater) m_rQXAnimatorSimulater->SetLayerWeight(layer, weight);
}

float AnimManagerNew::GetLayerWeight(AnimUtil::AnimLayer layer) {
  return m_rQXAnimatorSimulater ? m_rQXAnimatorSimulater->GetLayerWeight(layer) : 0;
}

int32_t AnimManagerNew::GetCurrentAnimatorStateNameHash(int layer) const {
  const StateConst* state =
      m_rQXAnimatorSimulater ? m_rQXAnimatorSimulater->GetCurrentStateConst(layer) : nullptr;
  return state ? state->m_iNameID : kNoState;
}

// Only sets targets. Update moves AimIKOffset towards them, and LateUpdate then aims with it.
// AimIKOffsetLerpSpeed is used as a duration, so a larger value is slower.
void AnimManagerNew::SetAimIKOffset(float x, float y) {
  AimIKXOffsetSmoother.StartToTargetValue(x, AimIKOffsetLerpSpeed);
  AimIKYOffsetSmoother.StartToTargetValue(y, AimIKOffsetLerpSpeed);
}

void AnimManagerNew::Update() {
  if (!m_bInited) return;
  // Its fields are read all through the update, many only after the state machine's tick, and the tick
  // begins with the parameters and weights the graph's layers: they all come at once rather than each when
  // it is reached.
  Prefetch(this, sizeof(*this));
  FetchAhead();
  if (m_rQXAnimatorSimulater) {
    const QXParamMgr& parameters = m_rQXAnimatorSimulater->QXAnimatorCtrl().m_rParamMgr;
    Prefetch(&parameters, sizeof(parameters));
  }
  if (m_rPlayableHandler) Prefetch(m_rPlayableHandler.get(), sizeof(PlayableGraphHandler));
  UnitBase* owner = Owner();
  if (!owner) return Log::Error("AnimManagerNew Update Owner is Null m_ulOwnerGuid: {}", m_ulOwnerGuid);
  // In sight or not: scripts, sounds and effects hear of his states and transitions in every frame.
  FillPropertyDefaults(*owner);
  last_properties_ = owner->GetActorProperty();
  // What the upper body's step reads at the end, where it is reached through the fields fetched above.
  if (!PoseHipActiveStateNameHashList.empty()) {
    Prefetch(PoseHipActiveStateNameHashList.data(),
             PoseHipActiveStateNameHashList.size() * sizeof(PoseHipActiveStateNameHashList[0]));
  }
  if (const RoleIKManager* ik = m_rIKMgr.Get()) ik->PrefetchSelection();
  if (m_bInited && !IsPauseAnim) {
    const float seconds = Time::Delta() * SpeedScale;
    // Tells Uninit, should a state's behaviour lead there from inside Tick, to put off destroying
    // what is running. The steps after the tick then meet a null state machine, which their
    // accessors check for.
    is_ticking_ = true;
    m_rQXAnimatorSimulater->Tick(seconds < 0 ? kStepAfterNegativeTime : seconds);
    is_ticking_ = false;
  }
  // The layers, aim offset and hip value go on even while IsPauseAnim holds the state machine.
  if (!IsUniqueUsing) UpdateMixLayers(*owner);
  if (AimIKXOffsetSmoother.Update()) AimIKOffset.x = AimIKXOffsetSmoother.CurValue;
  if (AimIKYOffsetSmoother.Update()) AimIKOffset.y = AimIKYOffsetSmoother.CurValue;
  UpdateUpperBody();
}

void AnimManagerNew::FillPropertyDefaults(UnitBase& owner) const {
  ActorProperty* properties = owner.GetActorProperty();
  if (!properties) return;
  const std::pair<ActPropDef, float> defaults[] = {
      {ActPropDef::DirXYForbackImmedChangeGate, DirXYChangeGate},
      {ActPropDef::DirXYLerpSpeed, DirXYLerpSpeed},
      {ActPropDef::DirXYReleaseSustain, DirXYReleaseSustain},
      {ActPropDef::ForbackAngleGate, ForbackAngleGate},
      {ActPropDef::ForbackLerpTime, ForbackLerpTime},
      {ActPropDef::DirXYNearlySameGate, DirXYNearlySameGate},
      {ActPropDef::ShowAnimAdepterLog, IsUseAnimAdepterLog},
      {ActPropDef::JumpFrontAngleGate, FrontJumpAngleGate},
      {ActPropDef::JumpLandOverLockTime, JumpLandOverLockTime},
      {ActPropDef::RushAngleGate, RushAngleGate},
      {ActPropDef::RushGearGate, RushGearGate},
      {ActPropDef::PoseSpeedLerpTime, PoseSpeedLerpTime},
      {ActPropDef::VisualRotLerpSpeed, RotFollowCameraLerpMul},
      {ActPropDef::PoseStatusLerpTime, PoseStatusLerpTime},
      {ActPropDef::PoseClimbDirLerpTime, PoseClimbDirLerpTime},
  };
  for (const auto& [id, value] : defaults) {
    // The default is written into the unit's own properties, so other readers get it as well. A
    // RushAngleGate of 0 becomes 10 while 25 stays; a property can therefore not be held at 0
    // unless its default is 0 too.
    if (std::abs(properties->GetActorPropertyF(id)) < kUnsetProperty) properties->SetActorProperty(id, value);
  }
}

// An action has the legs only while he stands still and upright, or when he goes down.
void AnimManagerNew::UpdateMixLayers(const UnitBase& owner) {
  const bool moves = GetAnimParamValue(AnimUtil::IsMove) > 0.1f;
  const bool is_down = owner.HasState(BodyStateType::PreDeath) || owner.IsDead();
  // Any display value other than 0 counts, so the legs stay busy until the rise from a crouch is
  // complete.
  const bool legs_are_busy = moves || GetAnimParamValue(AnimUtil::Pose_Display) != 0;
  FadeLayer(AnimUtil::Mix_Lower, m_rMixLowerLayerSmoother, is_down || !legs_are_busy);
  FadeLayer(AnimUtil::Mix_ArmR, m_rMixArmRLayerSmoother, moves);
}

void AnimManagerNew::FadeLayer(AnimUtil::AnimLayer layer, Smoother& smoother, bool on) {
  const float target = on ? 1 : 0;
  // PredictValue is where the running fade will end. This runs every frame, so without the check a
  // fade already bound for the right target would be started anew each time.
  if (smoother.PredictValue() != target) smoother.StartToTargetValue(target, MixLowerSmoothTime);
  smoother.Update();
  SetLayerWeight(layer, smoother.CurValue);
}

void AnimManagerNew::UpdateUpperBody() {
  const int32_t state = GetCurrentAnimatorStateNameHash(AnimUtil::Mix_Upper);
  if (state == kNoState) return;
  // Only the counts are compared: the hashes are rebuilt after Uninit has emptied them or when the
  // number of names changes, not when one is replaced in place.
  if (PoseHipActiveStateNameHashList.size() != PoseHipActiveStateNameList.size()) {
    PoseHipActiveStateNameHashList.clear();
    for (const std::string& name : PoseHipActiveStateNameList)
      PoseHipActiveStateNameHashList.push_back(NameHash(name));
  }
  const bool uses_hip = std::ranges::count(PoseHipActiveStateNameHashList, state) > 0;
  PoseHipActiveValueSmoother.StartToTargetValue(uses_hip ? 1 : 0, PoseHipSmootherDuration);
  if (PoseHipActiveValueSmoother.Update())
    SetAnimParam(AnimUtil::Pose_Hip, PoseHipActiveValueSmoother.CurValue);
  if (m_rIKMgr) m_rIKMgr->SelectAimIKInfo(state, TruncateToInt(GetAnimParamValue(AnimUtil::SkillID)));
}

void AnimManagerNew::LateUpdate() {
  if (!m_bInited) return;
  if (m_rRealCenter && m_rUnrealCenter && m_rDirBone) AlignCenter();
  if (RushRootTrans) RushAngleUpdate();
  if (m_rIKMgr && m_rOwner && m_rOwner->IsLocalPlayer()) AimAtCameraTarget();
}

void AnimManagerNew::AlignCenter() {
  m_rRealCenter->SetPosition(m_rUnrealCenter->Position());
  // DeltaAngle brings an angle such as 350 to -10, which gives TurnX about -0.17 and TurnY about
  // 0.98. The state machine has already ticked in this frame, so it reads these in the next one.
  const float degrees = DeltaAngle(0, m_rDirBone->LocalEulerAngles().z);
  SetAnimParam(AnimUtil::TurnX, std::sin(degrees * kDegreesToRadians));
  SetAnimParam(AnimUtil::TurnY, std::cos(degrees * kDegreesToRadians));
  SetAnimParam(AnimUtil::pose_Deg, degrees);
}

void AnimManagerNew::RushAngleUpdate() {
  if (!Owner())
    return Log::Error("AnimManagerNew RushAngleUpdate Owner is Null m_ulOwnerGuid: {}", m_ulOwnerGuid);
  const ActorProperty* properties = m_rOwner->GetActorProperty();
  if (!properties) return;
  const Quaternion roll =
      AngleAxis(properties->GetActorPropertyF(ActPropDef::RushAngle), RushRootTrans->Forward());
  // The target is built from the rest rotation, so the lean does not add up over frames. The step
  // starts from the stored rotation rather than the bone's, which keeps the animation's own writes
  // out. At 0.02 s and a rate of 1, a frame covers 2% of what is left.
  m_qLastRushRootRot = Slerp(m_qLastRushRootRot, m_qRushRootOrigRot * roll, Time::Delta() * RushRootTransMul);
  RushRootTrans->SetLocalRotation(m_qLastRushRootRot);
}

void AnimManagerNew::AimAtCameraTarget() {
  const TPPCamera* camera = CameraController::Instance().GetCameraProcessor<TPPCamera>();
  if (!camera) return;
  const Vector3 point = camera->GetCurrentLookatPos(AimIKOffset);
  // IK takes the point in client coordinates, while the sync controller gets it converted to
  // server ones.
  m_rIKMgr->SetAimIKTargetPos(point);
  if (auto* sync = m_rOwner->GetController<SyncAimController>(true))
    sync->SetControllerAimPos(SubSceneManager::ClientToServerPosition(point));
}

void AnimManagerNew::OnClipEvent(const ClipEvent& event) {
  if (event.function == kPlainEventFunction) ExecuteEvent(event);
  if (event.function == kFullEventFunction) ExecuteAnimEvent(event);
}

// A plain event fires twice under the same text: first for handlers without arguments, then,
// through ExecuteAnimEvent, for those that take the event.
void AnimManagerNew::ExecuteEvent(const ClipEvent& event) {
  EventBus::Fire<>(Object(), event.text);
  ExecuteAnimEvent(event);
}

void AnimManagerNew::ExecuteAnimEvent(const ClipEvent& event) {
  EventBus::Fire<const ClipEvent&>(Object(), event.text, event);
}

}  // namespace qx
