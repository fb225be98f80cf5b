/*
 * Turns stick and drag input into orders for the local player. The stick is remembered as it came,
 * filtered by what he may do now, and split into four ways, which go to the climb controller while
 * he climbs and otherwise to the move controller. The per-frame update applies the remembered
 * stick again when those conditions change. Drags of the view become small turns through the move
 * controller. Startup loads the resource catalogue before it starts the game.
 */
#include "movement/player/local_player_controller.h"

#include "camera_input/camera/camera_controller.h"
#include "camera_input/camera/tpp_camera.h"
#include "camera_input/input/input_event_dispatcher.h"
#include "core/debug/frame_rate_overlay.h"
#include "core/game_manager.h"
#include "core/util/float_compare.h"
#include "engine/assets/catalogue.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "movement/climb/climb_controller.h"
#include "movement/common/common_move_controller.h"
#include "movement/unit_access.h"
#include "net/net_subsystem.h"
#include "resources/sync_catalog.h"
#include "sdk/analytics/reports.h"
#include "ui/arena_ui_config.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using enum ControlEvent;

// The four ways of the stick, in the order in which their orders are given.
struct Way {
  int axis;  // Of the screen.
  float sense;
  ControlEvent begin, end, climb;
  MoveStateType flag;
};
// A row's index is also its index in MoveStates. The sense picks the side of the axis: a stick at
// x = -0.6 with power 1 gives the left way a gear of 60.
constexpr Way kWays[] = {{1, 1, ForwardBegin, ForwardEnd, ClimbUp, MoveStateType::Foward},
                         {0, -1, ShiftLeftBegin, ShiftLeftEnd, ClimbLeft, MoveStateType::ShiftLeft},
                         {1, -1, BackwardBegin, BackwardEnd, ClimbDown, MoveStateType::Back},
                         {0, 1, ShiftRightBegin, ShiftRightEnd, ClimbRight, MoveStateType::ShiftRight}};

LocalCharactor* Player() { return UnitManager::GetLocalPlayerByStatic(); }

// Null unless there is a living player who can be steered.
CommonMoveController* Mover() {
  LocalCharactor* player = Player();
  return player && !player->IsDead() ? player->GetController<CommonMoveController>() : nullptr;
}

// The counter's state is true while the action is forbidden. Without a player the answer is yes,
// and Mover then stops the order.
bool Allows(LocalCharactor* player, UnitStateCounterType counter) {
  return !player || !player->GetStateCounter(counter)->CurrentState();
}

void Steer(CommonMoveController& mover, const Way& way, uint32_t gear) {
  UnitBase& player = *mover.Owner();
  auto* climber = player.GetController<ClimbController>();
  // While he climbs, a released way pauses the climb, and no walking order or state flag is given.
  if (climber && climber->Actived() && !climber->IsClimbOver())
    return climber->Climb(gear > 0 ? way.climb : ClimbPause);
  mover.Move(gear > 0 ? way.begin : way.end, gear);
  player.SetState(way.flag, gear > 0);
}

}  // namespace

void LocalPlayerController::OnCreate() {
  s_Instance = this;
  const std::shared_ptr<Operation> catalogue = Catalogue::InitializeAsync();
  catalogue->OnDone([result = catalogue.get()] {
    if (!result->Succeeded())
      return Log::Error("the resource catalogue could not be initialised: {}", result->ErrorText());
    // Set before the game starts, so that code run by the start already finds it true. After a
    // failure neither happens.
    SyncCatalog::s_Initialized = true;
    GameManager::StartGameManager();
  });
}

void LocalPlayerController::OnStart() {
  s_Instance = this;
  InputEventDispatcher::RegisteInputMoveEventHandler(this);
  ListenToKeys(true);
  SubSceneManager::DebugStreamEngineScene = EditorSceneStreaming;
  // The scripts may have named the map already, and an empty name must not undo that.
  if (!StreamingMapName.empty()) SubSceneManager::ActivedMapName = StreamingMapName;
  if (GameManager::s_bIsOnlineGame) return;
  AppearPlayer(Object().Position());
  BuildOfflineUi();
}

void LocalPlayerController::OnDestroy() {
  // Undoes what OnStart registered, so that input is not sent to a destroyed component.
  InputEventDispatcher::UnregisteInputMoveEventHandler(this);
  ListenToKeys(false);
}

void LocalPlayerController::Update() {
  ArenaUIConfig::JoystickScreenRangeProportion = JoystickScreenRangeProportion;
  LocalCharactor* player = Player();
  if (!player) return;
  // Copied every frame, so settings changed while running take effect, and before the stick is
  // applied below.
  if (!GameManager::s_bIsOnlineGame) {
    UpdateOfflineCamera();
    UpdateOfflineSpeed(MoveSpeed, ShiftSpeed);
    s_iJumpSpeed = JumpInitYSpeed;
    s_iGravity = TestGravity;
  }
  OnUpdateJoystickMove(*player);
  if (FrameRateOverlay::IsShown()) UpdateAllAroundInfo(*player);
}

bool LocalPlayerController::MayAct() {
  if (!GameManager::s_bIsOnlineGame) return true;
  const NetSubsystem* net = GameManager::GetSubsystem<NetSubsystem>();
  return net && net->IsConnect();
}

void LocalPlayerController::JoystickOnMove(const Vector3& offset, float angle, float power, bool fast_move,
                                           ActiveFastMoveReason reason) {
  // Kept unfiltered, so that OnUpdateJoystickMove can bring back the move or run once it is
  // allowed again. With IsFastMoveByShift, an angle of exactly 0 or a full turn also asks to run.
  last_stick_ = {offset, power, fast_move || (IsFastMoveByShift && std::fmod(angle, 360.0f) == 0)};
  LastActiveFastMoveReason = reason;
  const bool may_run = Allows(Player(), UnitStateCounterType::DisableFastMoveStateCounter);
  const bool may_move = Allows(Player(), UnitStateCounterType::DisableMoveStateCounter);
  // A forbidden move is passed on as an empty stick, not dropped, so that ways still held get
  // their end orders.
  UpdateJoystickOnMove(may_move ? Stick{offset, power, last_stick_.fast && may_run} : Stick{});
}

// A stick that is locked reports nothing more, so it is applied again whenever something may have stopped
// him.
void LocalPlayerController::OnUpdateJoystickMove(LocalCharactor& player) {
  using enum MoveBehaviorType;
  const bool may_move = Allows(&player, UnitStateCounterType::DisableMoveStateCounter);
  const bool may_run = Allows(&player, UnitStateCounterType::DisableFastMoveStateCounter);
  const MoveBehaviorType behavior = player.GetMoveBehaviorType();
  const bool climbs = behavior == Climb, is_idle = behavior >= StandIdle && behavior <= GrovelIDle;
  // Due when climbing starts or ends, when he idles although the stick asks to run, or when a
  // permission changes. The old values must be compared before they are overwritten below.
  const bool is_due = climbs != (PreviouMoveBehaviorType == Climb) || (is_idle && last_stick_.fast) ||
                      may_move != LastNormalMoveAllowState || may_run != LastFastMoveAllowState;
  PreviouMoveBehaviorType = behavior;
  LastNormalMoveAllowState = may_move;
  LastFastMoveAllowState = may_run;
  if (is_due)
    UpdateJoystickOnMove(
        may_move ? Stick{last_stick_.offset, last_stick_.power, last_stick_.fast && may_run && !climbs}
                 : Stick{});
}

void LocalPlayerController::UpdateJoystickOnMove(const Stick& stick) {
  CommonMoveController* mover = Mover();
  if (!mover) return;
  ReportFastMove(stick.fast);
  mover->Owner()->SetState(MoveStateType::Run, stick.fast);

  // Without a connection the power is 0, which ends the held ways. A stick at y = 0.8 with power 1
  // gives a forward gear of 80, or 120 with a run factor of 1.5.
  const float power = MayAct() ? stick.power * (stick.fast ? GetFastMoveSpeedFactor() : 1) : 0;
  const auto gear_of = [&](const Way& way) {
    return RoundToInt<uint32_t>(stick.offset[way.axis] * way.sense * power * 100);
  };
  // The ends come first, since opposite ways share one place in the order word.
  for (size_t i = 0; i < MoveStates.size(); ++i) {
    // The exchange runs only at gear 0 and clears the flag, so a way gets its end order once, and
    // one that was not held gets none.
    if (gear_of(kWays[i]) == 0 && std::exchange(MoveStates[i], false)) Steer(*mover, kWays[i], 0);
  }
  for (size_t i = 0; i < MoveStates.size(); ++i) {
    MoveStates[i] = gear_of(kWays[i]) > 0;
    // Held ways are ordered again on each call, which passes on a changed gear.
    if (MoveStates[i]) Steer(*mover, kWays[i], gear_of(kWays[i]));
  }
}

void LocalPlayerController::ReportFastMove(bool fast) {
  // The timestamp doubles as the running flag, so a repeated state is ignored and each exit has
  // its entry.
  if (fast == FastMoveTimestamp.has_value()) return;
  const int reason = static_cast<int>(LastActiveFastMoveReason);
  if (fast) {
    FastMoveTimestamp = Time::Real();
    NormalDataReport::EnterFastMoveState(reason);
  } else {
    // The reason is the latest one given, which may differ from the one reported on entry.
    NormalDataReport::ExitFastMoveStete(static_cast<float>(Time::Real() - *FastMoveTimestamp), reason);
    FastMoveTimestamp.reset();
  }
}

float LocalPlayerController::GetFastMoveSpeedFactor() const {
  const float own = Player() ? PropertyF(*Player(), ActPropDef::FastMoveSpeedFactor) : 0;
  return FloatCompareExtend::NE(own, 0) ? own : FastMoveSpeedFactor;
}

float LocalPlayerController::GetMainCameraAngle() const {
  const Handle<SceneObject> follower = CameraMisc::GetCameraFollowTransform();
  return follower ? follower->LocalEulerAngles().y : 0;
}

float LocalPlayerController::GetPlayerAngle() const {
  return Player() ? SignedAngle(kForward, Player()->Direction(), kUp) : 0;
}

bool LocalPlayerController::ConfirmIsReceiveThisMoveEvent(Vector3 position, int) {
  // With a proportion of 0.4 and a screen 1000 wide, positions beyond x = 400 are taken.
  return position.x > ArenaUIConfig::JoystickScreenRangeProportion.x * Screen::Width();
}

void LocalPlayerController::OnInputMoveEvent(ScreenInputMoveOnEventType type, Vector3, Vector3 current,
                                             Vector3) {
  using enum ScreenInputMoveOnEventType;
  CommonMoveController* mover = Mover();
  if (!mover || type == None) return;
  ArenaInputEventStateType& state = ArenaInputEventState::DragScreenMoveState;
  // The position is stored on begin too, so the first move is measured from where the drag began.
  const Vector3 step =
      InputEventDispatcher::ConvertToFixResolutionPosition(current - std::exchange(PreviousMovePos, current));
  if (type != InputMoving) {
    state = type == InputMoveBegin ? ArenaInputEventStateType::InputDown : ArenaInputEventStateType::InputUp;
    return;
  }
  if (!FloatCompareExtend::GT(Length(step), 0)) return;

  const TPPCamera* camera = CameraController::Instance().GetCameraProcessor<TPPCamera>();
  const float sensitivity = camera ? camera->GetParameter(TPPCameraParameterType::SensitivityCoefficient) : 1;
  const float speed = sensitivity * GetDragScreenSpeed(Length(step));
  mover->RotateBegin();
  // Fractions of a thousandth of a degree are dropped. With sensitivity 1, factor 10 and no curve,
  // a step of 3 reference pixels sideways turns by 30.
  mover->RotateDist(TruncateToInt(speed * step.x),
                    TruncateToInt(speed * step.y * DragScreenVerticalSpeedScale));
  mover->RotateEnd();
  state = ArenaInputEventStateType::InputMoving;
}

float LocalPlayerController::GetDragScreenSpeed(float distance) const {
  return DragScreenSpeedFactor *
         (ScreenMoveSpeedCurve.keys.empty() ? 1 : ScreenMoveSpeedCurve.Evaluate(distance));
}

}  // namespace qx
