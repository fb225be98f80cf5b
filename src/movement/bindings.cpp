/*
 * Opens the movement code to Lua and sets which physics layers ignore each other. RegisterMovement
 * is the one entry point: it sets up the layers, binds the controllers, then the places and the
 * remaining helpers. The bindings hold no state of their own and mostly forward to a member
 * function, with lambdas where an argument is optional or a name has two forms. The strings are
 * what scripts call, so a C++ rename must leave them as they are, unusual spellings included.
 */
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
  // Three ghost layers against three walker layers make nine pairs. Only these pairs change, so a
  // ghost layer keeps its setting towards everything else, such as the other ghost layers.
  for (const int ghost : {GameLayer::LAYER_ATTACK_DETECT, GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT,
                          GameLayer::LAYER_VISUAL}) {
    for (const int walker : {GameLayer::LAYER_ACTOR, GameLayer::LAYER_PLAYER, GameLayer::LAYER_LOCALPLAYER})
      Physics::SetLayersCollide(ghost, walker, false);
  }
  // Each player is where his own client says, so players pass through each other.
  Physics::SetLayersCollide(GameLayer::LAYER_PLAYER, GameLayer::LAYER_PLAYER, false);
  // The local player has a layer of his own, so the pair above does not cover him. Pairs of
  // LAYER_ACTOR with either player layer are left as they were.
  Physics::SetLayersCollide(GameLayer::LAYER_PLAYER, GameLayer::LAYER_LOCALPLAYER, false);
}

void BindControllers() {
  // The dotted string is the name on the Lua side only; in C++ the enum stands directly in the
  // namespace. Its values are the orders taken by both Move and Climb.
  lua::Enum<ControlEvent>("ControlDefine.ControlEvent");

  // The lambda makes the gear optional for scripts: Move(order) passes 100 and Move(order, 50)
  // passes 50. A gear of 0 that is given explicitly stays 0, since only a missing value is
  // replaced.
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
      .Method("GetCurrentWaterFall", &CommonMoveController::GetCurrentWaterFall)
      .Method("GetFallHeightGate", &CommonMoveController::GetFallHeightGate)
      .StaticField("s_fSwimHeightGate", &CommonMoveController::s_fSwimHeightGate)
      .StaticField("s_bShowLog", &CommonMoveController::s_bShowLog)
      .StaticField("s_bUseDebugSlopeFallLog", &CommonMoveController::s_bUseDebugSlopeFallLog)
      .StaticField("s_bUseDebugFinalMoveDistLog", &CommonMoveController::s_bUseDebugFinalMoveDistLog);

  // A script starts with StartToClimb and a trigger, steers with Climb, ends with EndClimbing and
  // can ask IsClimbOver for the result. The static field is shared by all climbers, so setting it
  // from Lua changes how each of them gets on and off.
  lua::Class<ClimbController, ControllerBase>("ClimbController")
      .Method("StartToClimb", &ClimbController::StartToClimb)
      .Method("EndClimbing", &ClimbController::EndClimbing)
      .Method("Climb", &ClimbController::Climb)
      .Method("ClimbStop", &ClimbController::ClimbStop)
      .Method("IsClimbOver", &ClimbController::IsClimbOver)
      .StaticField("s_bUseDirectlySet", &ClimbController::s_bUseDirectlySet);

  // Move is bound twice under one name, once with the target alone and once with two fits and a
  // turning speed as well. Only this controller's Move hands a result back to the script; the
  // common one returns nothing.
  lua::Class<TargetMoveController, ControllerBase>("TargetMoveController")
      .Method("Move", [](TargetMoveController& mover, Vector3 target) { return mover.Move(target); })
      .Method("Move", [](TargetMoveController& mover, Vector3 target, int start_fit, int target_fit,
                         int rot_speed) { return mover.Move(target, start_fit, target_fit, rot_speed); })
      .StaticField("s_bUseTargetMoveLog", &TargetMoveController::s_bUseTargetMoveLog);
}

// Ladders and waterfalls, which level data places. Positions are in client coordinates.
void BindPlaces() {
  lua::Enum<LadderOperatorType>("LadderOperatorType");
  lua::Class<Ladder>("Ladder")
      .Method("IsValid", &Ladder::IsValid)
      .Method("GetLadderNormalDir", &Ladder::GetLadderNormalDir)
      .Method("GetLadderUpDir", &Ladder::GetLadderUpDir)
      .Method("GetCenterClimbPos", &Ladder::GetCenterClimbPos)
      .Method("GetBottomClimbPos", &Ladder::GetBottomClimbPos)
      .Method("GetTopClimbPos", &Ladder::GetTopClimbPos);
  // Owner is bound on the base, which both kinds of trigger name as their parent, so it is not
  // repeated for them.
  lua::Class<LadderAttachement>("LadderAttachement").Property("Owner", &LadderAttachement::Owner);
  lua::Class<LadderTakeOn, LadderAttachement>("LadderTakeOn");
  lua::Class<LadderTakeOff, LadderAttachement>("LadderTakeOff")
      .Method("GetTakeOffPos", &LadderTakeOff::GetTakeOffPos);
  // Bound without methods or properties, so a script can hold a waterfall and pass it on but gets
  // no members from here.
  lua::Class<WaterFall>("WaterFall");
  lua::Enum<WaterFall::WaterFallType>("WaterFall.WaterFallType");
}

}  // namespace

void RegisterMovement() {
  // Layer settings belong to the physics engine and not to Lua, so they hold for the whole process
  // and not just for objects that scripts create.
  SetUpLayers();
  BindControllers();

  BindPlaces();
  lua::Class<Sloper>("Sloper").Method("ForceUpdate", &Sloper::ForceUpdate);
  lua::Class<LyingAccordTerrain>("LyingAccordTerrain")
      .Method("StartLyDown", &LyingAccordTerrain::StartLyDown)
      .Method("EndLyDown", &LyingAccordTerrain::EndLyDown);
  // Bound as a singleton, so scripts work with the one local player controller. The jump speed and
  // gravity are static fields and are reached through the class.
  lua::Class<LocalPlayerController>("LocalPlayerController")
      .Singleton()
      .Method("JoystickOnMove", &LocalPlayerController::JoystickOnMove)
      .Method("GetFastMoveSpeedFactor", &LocalPlayerController::GetFastMoveSpeedFactor)
      .Method("GetMainCameraAngle", &LocalPlayerController::GetMainCameraAngle)
      .Method("GetPlayerAngle", &LocalPlayerController::GetPlayerAngle)
      .Method("AppearPlayer", &LocalPlayerController::AppearPlayer)
      .Method("RandomAppearPlayer", &LocalPlayerController::RandomAppearPlayer)
      .Method("CreatePlayer", &LocalPlayerController::CreatePlayer)
      .StaticField("s_iJumpSpeed", &LocalPlayerController::s_iJumpSpeed)
      .StaticField("s_iGravity", &LocalPlayerController::s_iGravity);
}

}  // namespace qx
