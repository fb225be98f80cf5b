#include "engine/lua/binder.h"
#include "engine/physics/physics.h"
#include "movement/climb/climb_controller.h"
#include "movement/common/common_move_controller.h"
#include "movement/ground/lying_accord_terrain.h"
#include "movement/ground/sloper.h"
#include "movement/player/local_player_controller.h"
#include "movement/target/target_move_controller.h"
#include "movement/unit_access.h"

namespace qx {
namespace {

// The parts of bodies that weapons hit, and things that are only for show, must not be in anybody's way.
void SetUpLayers() {
  for (const int ghost : {GameLayer::LAYER_ATTACK_DETECT, GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT,
                          GameLayer::LAYER_VISUAL}) {
    for (const int walker : {GameLayer::LAYER_ACTOR, GameLayer::LAYER_PLAYER, GameLayer::LAYER_LOCALPLAYER})
      Physics::SetLayersCollide(ghost, walker, false);
  }
  // Each player is where his own client says, so players pass through each other.
  Physics::SetLayersCollide(GameLayer::LAYER_PLAYER, GameLayer::LAYER_PLAYER, false);
  Physics::SetLayersCollide(GameLayer::LAYER_PLAYER, GameLayer::LAYER_LOCALPLAYER, false);
}

void BindControllers() {
  lua::Enum<ControlEvent>("ControlDefine.ControlEvent");

  lua::Class<CommonMoveController, ControllerBase>("CommonMoveController")
      .Method("Move", [](CommonMoveController& mover, ControlEvent order,
                         std::optional<uint32_t> gear) { mover.Move(order, gear.value_or(100)); })
      .Method("Jump", &CommonMoveController::Jump)
      .Method("Fall", &CommonMoveController::Fall)
      .Method("StopMove", &CommonMoveController::StopMove)
      .Method("StopImmidate", &CommonMoveController::StopImmidate)
      .Method("Teleport", &CommonMoveController::Teleport)
      .Method("RotateBegin", &CommonMoveController::RotateBegin)
      .Method("RotateDist", &CommonMoveController::RotateDist)
      .Method("RotateEnd", &CommonMoveController::RotateEnd)
      .StaticField("s_bShowLog", &CommonMoveController::s_bShowLog)
      .StaticField("s_bUseDebugSlopeFallLog", &CommonMoveController::s_bUseDebugSlopeFallLog)
      .StaticField("s_bUseDebugFinalMoveDistLog", &CommonMoveController::s_bUseDebugFinalMoveDistLog);

  lua::Class<ClimbController, ControllerBase>("ClimbController")
      .Method("Climb", &ClimbController::Climb)
      .Method("IsClimbOver", &ClimbController::IsClimbOver);

  lua::Class<TargetMoveController, ControllerBase>("TargetMoveController")
      .Method("Move", [](TargetMoveController& mover, Vector3 target) { return mover.Move(target); })
      .Method("Move", [](TargetMoveController& mover, Vector3 target, int start_fit, int target_fit,
                         int rot_speed) { return mover.Move(target, start_fit, target_fit, rot_speed); })
      .StaticField("s_bUseTargetMoveLog", &TargetMoveController::s_bUseTargetMoveLog);
}

}  // namespace

void RegisterMovement() {
  SetUpLayers();
  BindControllers();

  lua::Enum<LadderOperatorType>("LadderOperatorType");
  lua::Class<Ladder>("Ladder");
  lua::Class<LadderTakeOn>("LadderTakeOn");
  lua::Class<LadderTakeOff>("LadderTakeOff");
  lua::Class<Sloper>("Sloper");
  lua::Class<LyingAccordTerrain>("LyingAccordTerrain");
  lua::Class<LocalPlayerController>("LocalPlayerController")
      .Singleton()
      .Method("JoystickOnMove", &LocalPlayerController::JoystickOnMove)
      .Method("GetMainCameraAngle", &LocalPlayerController::GetMainCameraAngle)
      .Method("GetPlayerAngle", &LocalPlayerController::GetPlayerAngle)
      .Method("AppearPlayer", &LocalPlayerController::AppearPlayer)
      .Method("RandomAppearPlayer", &LocalPlayerController::RandomAppearPlayer);
}

}  // namespace qx
