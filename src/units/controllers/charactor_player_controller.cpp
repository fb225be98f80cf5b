/*
 * Copies the owner's position, facing and moving flag into static fields of GameGlobalSetting, and
 * switches itself on during Init if it has an owner.
 */
#include "units/controllers/charactor_player_controller.h"

#include "core/log_subsystem.h"
#include "render/settings/game_global_setting.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

void CharactorPlayerController::OnInit() {
  if (Owner()) return SetActive(true);
  LogSubsystem::LogError(" ERROR CharactorPlayer COntroller Init Failed owner is null");
}

void CharactorPlayerController::Update(int) {
  const UnitBase* player = Owner();
  if (!player) return;
  const UnitVisualBase* visual = player->GetUnitVisual();
  GameGlobalSetting::PlayerPositionUpdated = true;
  // The visual's position is preferred. The unit's own serves while there is no visual.
  GameGlobalSetting::PlayerPosition = visual ? visual->GetVisualPos(true) : player->ClientPosition();
  GameGlobalSetting::PlayerMoveing = UnitStateDefine::IsUnitMoving(player);
  GameGlobalSetting::PlayerDirection = visual ? visual->GetVisualDirection() : player->Direction();
}

}  // namespace qx
