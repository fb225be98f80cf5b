/*
 * Adds to the character what the player at this client needs: camera, audio listener, building,
 * and reports about water, jumps and ladders. Move state changes enter through
 * MoveActorStateOnChanged, which reports climbing and measures jumps, while water depth enters
 * through a property callback. Ladder triggers are stored as he enters and leaves them, and
 * StartToClimb and EndClimbing hand the stored ones to the climb controller. A short timer after
 * the start of a climb holds back the take-off trigger and then replays what was cached.
 */
#include "units/kinds/local_charactor.h"

#include "audio_fx/audio_player.h"
#include "building/build_manager.h"
#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "camera_input/joystick/player_joystick_mapping.h"
#include "core/game_layer.h"
#include "core/services/timer_task.h"
#include "movement/climb/climb_controller.h"
#include "movement/common/common_move_controller.h"
#include "render/instances/eliminate/eliminate_render_manager.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/state/actor_property.h"
#include "units/sync/frame_clock.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// Seconds after the start of a climb in which the trigger that ends it does not count. He starts inside one.
constexpr float kLadderOffShield = 0.2f;

}  // namespace

OrdinalResourceLoader& LocalCharactor::GetResourceLoader() {
  return BuildManager::Instance().GetResourceLoader();
}

void LocalCharactor::OnInit() {
  Charactor::OnInit();
  CameraController::Instance().InitCameraProcessor<TPPCamera>().AttachToUnit(this);
  CameraController::Instance().InitTppCamera();
  EventSyncFrameCounter::Instance().StartTimeAdjust();
  BuildManager::Instance().InitBuilderBehaviour(*this);
  PVPFlag = false;
}

void LocalCharactor::OnReset() {
  AudioPlayerListener::Unbind();  // Before the model that it hangs under is parked.
  Charactor::OnReset();
  CameraController::Clear();
  BuildManager::Instance().Reset();
  AssetInstanceEliminateRenderManager::Clear();
  CurrentLadderTakeOn = nullptr;
  CurrentLadderTakeOff = nullptr;
}

void LocalCharactor::UnitVisualOnInit() {
  Charactor::UnitVisualOnInit();
  // The listener hangs on the main object, which comes with the visual, so it is bound here and
  // not in OnInit.
  if (GetUnitVisual()) AudioPlayerListener::Instance().BindSceneObj(MainObj());
}

void LocalCharactor::InitStateMap() {
  Charactor::InitStateMap();
  // The base call has to come first, because it builds the record that is looked up here.
  GetUnitState(StateType::MoveState)
      ->AddStateStateOnChangedCallback({this, &LocalCharactor::MoveActorStateOnChanged});
  CurrentIsLadderStart = false;
}

void LocalCharactor::OnDie() { PlayerJoystickMapping::ResetJoystick(); }

int LocalCharactor::GetAttackDetectLayer() const {
  // Takes his own two layers out of the mask, so that his attacks do not detect himself.
  return Charactor::GetAttackDetectLayer() &
         ~GameLayer::Mask(GameLayer::LAYER_LOCALPLAYER, GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT);
}

bool LocalCharactor::IsWateringAt(float depth) const {
  return depth >= WateringMinDepth && depth <= WateringMaxDepth && HasState(MoveStateType::InWater);
}

void LocalCharactor::SetInWaterChangeCallBack(StateCallback callback, float min_depth, float max_depth) {
  InWateringChangeCallBack = std::move(callback);
  WateringMinDepth = min_depth;
  WateringMaxDepth = max_depth;
  ActorProperty* properties = GetActorProperty();
  if (!properties) return;
  properties->RegistPropertyChangedCallback({this, &LocalCharactor::OnActorPropertyChanged});
  // Read after the band is stored, because IsWateringAt compares with it. The result is also the
  // starting point for OnActorPropertyChanged, which reports differences from it.
  CurrentIsWatering = IsWateringAt(static_cast<float>(properties->GetActorPropertyI(ActPropDef::WaterDepth)));
  InWateringChangeCallBack(CurrentIsWatering);
}

void LocalCharactor::OnActorPropertyChanged(ActPropDef id, float, float new_value) {
  if (id != ActPropDef::WaterDepth || !InWateringChangeCallBack) return;
  const bool watering = IsWateringAt(new_value);
  // With a band from 1 to 3 and him in water, a depth going from 0.5 to 2 reports true, 2.5
  // reports nothing, and 4 reports false.
  if (std::exchange(CurrentIsWatering, watering) != watering) InWateringChangeCallBack(watering);
}

void LocalCharactor::MoveActorStateOnChanged(ActorState&, int flag, bool on) {
  if (flag == static_cast<int>(MoveStateType::Climb)) OnLadderStateChangeCallBack(on);
  if (flag == static_cast<int>(MoveStateType::Jump)) TrackJump(on);
}

void LocalCharactor::TrackJump(bool jumping) {
  const Vector3 position = GetUnitVisual() ? GetUnitVisual()->GetVisualPos(false) : Position();
  // One exchange stores the new start and yields the old one. A jump begun at height 10 that ends
  // at 7 reports 3, so a positive number means he landed lower. An end without a recorded start
  // reports nothing.
  const Vector3 start = std::exchange(StartJumpPosition, jumping ? position : kZero);
  if (jumping || start == kZero) return;
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>())
    events->LocalCharacterLandOnGround(start.y - position.y);
}

void LocalCharactor::SetOnLadderStateChangeCallBack(StateCallback callback) {
  OnLadderStateChangeCallBack = std::move(callback);
  OnLadderStateChangeCallBack(HasState(MoveStateType::Climb));
}

void LocalCharactor::SetLadderOnTriggerChangeCallBack(StateCallback callback) {
  LadderOnTriggerChangeCallBack = std::move(callback);
  LadderOnTriggerChangeCallBack(CurrentLadderTakeOn != nullptr);
}

void LocalCharactor::SetLadderOffTriggerChangeCallBack(StateCallback callback) {
  LadderOffTriggerChangeCallBack = std::move(callback);
  LadderOffTriggerChangeCallBack(CurrentLadderTakeOff != nullptr);
}

void LocalCharactor::OnLadderOnTriggerChange(Handle<LadderTakeOn> trigger) {
  CurrentLadderTakeOn = trigger;
  LadderOnTriggerChangeCallBack(trigger != nullptr);
}

void LocalCharactor::OnLadderOffTriggerChange(Handle<LadderTakeOff> trigger) {
  // During the shield, or when no climb is under way, the trigger is only cached. Null is cached
  // too, so leaving the trigger in that time cancels an earlier entry.
  if (IsLadderOffShielded() || !CurrentIsLadderStart) {
    CacheLadderTakeOff = trigger;
    return;
  }
  CurrentLadderTakeOff = trigger;
  LadderOffTriggerChangeCallBack(trigger != nullptr);
}

void LocalCharactor::StartToClimb() {
  // Refusing a start while the shield is up also keeps a second timer from replacing the ID of the
  // first.
  if (HasState(MoveStateType::Jump) || HasState(MoveStateType::PreJump) || IsLadderOffShielded()) return;
  GetController<ClimbController>(true)->StartToClimb(CurrentLadderTakeOn);
  CurrentIsLadderStart = true;
  ShieldLadderOffTimerID =
      TimerTask::NewTimer(kLadderOffShield, 1, {this, &LocalCharactor::EndLadderOffShield});
}

void LocalCharactor::EndLadderOffShield(int) {
  // Cleared before the replay. Otherwise the next call would still find the shield up and would
  // just cache the trigger again. If he let go in the meantime, the replay goes no further than
  // the cache.
  ShieldLadderOffTimerID = -1;
  OnLadderOffTriggerChange(CacheLadderTakeOff);
}

void LocalCharactor::EndClimbing() {
  if (IsLadderOffShielded()) return;
  CurrentIsLadderStart = false;
  GetController<ClimbController>(true)->EndClimbing(CurrentLadderTakeOff);
}

void LocalCharactor::ClimbBreakBegin() {
  // Unlike EndClimbing, this does not wait for the shield, so he can let go even in the first 0.2
  // seconds.
  CurrentIsLadderStart = false;
  GetController<ClimbController>(true)->Climb(ControlEvent::ClimbBreakBegin);
}

void LocalCharactor::ObjectDisappear(const Vector3& origin, float radius) {
  if (Distance(ClientPosition(), origin) <= radius) Fall();
}

void LocalCharactor::ObjectDisappear(const Bounds& bounds) {
  const Vector3 position = ClientPosition();
  // His height is replaced by that of the box's centre, so only x and z decide. Standing at height
  // 5 on a box that ends at 3 still counts as being on it.
  if (bounds.Contains({position.x, bounds.center.y, position.z})) Fall();
}

void LocalCharactor::Fall() {
  // A climber is held by the ladder, so losing an object nearby does not make him fall.
  if (HasState(MoveStateType::Climb)) return;
  if (auto* mover = GetController<CommonMoveController>()) mover->Fall();
}

}  // namespace qx
