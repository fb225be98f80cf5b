/*
 * Turns keyboard events into actions of the local player. ListenToKeys subscribes OnKey to a fixed
 * table of keys, and OnKey sends an event on to climbing, the shift flag, the scripts or the unit
 * interface. Presses mostly go to the scripts, while crouch, crawl and attack wait for the
 * release. The player is looked up afresh for climbing and attacking, so both do nothing while
 * there is none.
 */
#include "animation/anim_interfaces.h"
#include "camera_input/input/input_event_dispatcher.h"
#include "core/game_manager.h"
#include "engine/input/input.h"
#include "movement/climb/climb_controller.h"
#include "movement/player/local_player_controller.h"
#include "movement/unit_access.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_common_interface.h"
#include "units/unit_manager.h"
#include "units/user_info.h"

namespace qx {
namespace {

// clang-format off
constexpr Key kKeys[] = {
    Key::C, Key::X, Key::U, Key::Space, Key::LeftShift, Key::Tab, Key::E, Key::M, Key::Escape,
    Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow,
    Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7, Key::Digit8};
// clang-format on

constexpr std::pair<Key, ControlEvent> kClimbKeys[] = {{Key::UpArrow, ControlEvent::ClimbUp},
                                                       {Key::DownArrow, ControlEvent::ClimbDown},
                                                       {Key::LeftArrow, ControlEvent::ClimbLeft},
                                                       {Key::RightArrow, ControlEvent::ClimbRight}};

// Pressing UpArrow orders ClimbUp and releasing it orders ClimbPause. The release of one arrow
// pauses the climb even if another is still held.
void ClimbByKey(Key key, bool down) {
  LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  auto* climber = player ? player->GetController<ClimbController>() : nullptr;
  for (const auto& [climb_key, order] : kClimbKeys) {
    if (climber && key == climb_key) climber->Climb(down ? order : ControlEvent::ClimbPause);
  }
}

void Attack() {
  LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (IAnimControlInterface* animation = player ? AnimationOf(*player) : nullptr) animation->Attack();
}

// Digit keys become slots 1 to 8 by subtraction, so Digit3 gives 3. This needs Digit1 to Digit8 to
// have consecutive enum values.
void TellScripts(Key key) {
  const auto scripts = LuaKernel::GetProxy<LuaUnitEventProxy>();
  if (!scripts) return;
  if (key == Key::Space) scripts->JumpKeyboardKeyOnUp();
  if (key == Key::Tab) scripts->DisposeTabKeyCode();
  if (key == Key::E) scripts->DisposeEKeyCode();
  if (key == Key::M) scripts->DisposeMKeyCode();
  if (key == Key::Escape) scripts->DisposeEscKeyCode();
  if (key >= Key::Digit1 && key <= Key::Digit8)
    scripts->DisposeQuickKeyCode(static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1);
}

}  // namespace

void LocalPlayerController::ListenToKeys(bool listen) {
  // Built from the same object and method for both directions, so removal presents the handler
  // that registration added.
  const KeyboardOnEventHandler handler{this, &LocalPlayerController::OnKey};
  for (const Key key : kKeys) {
    listen ? InputEventDispatcher::RegisteKeyboardEventHandler(key, handler)
           : InputEventDispatcher::UnregisteKeyboardEventHandler(key, handler);
  }
}

void LocalPlayerController::OnKey(Key key, KeyboardOnEventType type) {
  // A Key event is neither a press nor a release. Past this point it would count as a release,
  // pausing the climb and clearing the shift flag.
  if (type == KeyboardOnEventType::Key) return;
  const bool down = type == KeyboardOnEventType::KeyDown;
  ClimbByKey(key, down);
  // Set before the MayAct check, so a release still clears the flag while the player may not act.
  if (key == Key::LeftShift) IsFastMoveByShift = down;

  const bool needs_server = key == Key::C || key == Key::X || key == Key::Space;
  if (needs_server && !MayAct()) return;
  // Ends the handling of a press, so what follows runs on release. Space jumps directly when
  // offline; online it goes to the scripts.
  if (down)
    return key == Key::Space && !GameManager::s_bIsOnlineGame ? UnitCommonInterface::Jump(UserInfo::RoleId)
                                                              : TellScripts(key);
  if (key == Key::C) UnitCommonInterface::Crouch(UserInfo::RoleId);
  if (key == Key::X) UnitCommonInterface::Crawl(UserInfo::RoleId);
  if (key == Key::U) Attack();
}

}  // namespace qx
