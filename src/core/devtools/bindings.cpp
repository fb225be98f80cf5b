#include "core/devtools/actor.h"
#include "core/devtools/gizmos_helper.h"
#include "core/devtools/login_notice_logic.h"
#include "core/devtools/test_components.h"
#include "core/devtools/test_sync_unit.h"
#include "engine/lua/binder.h"

namespace qx {

void BindDevtools() {
  lua::Module("LoginNoticeLogic").Static("GetNotice", LoginNoticeLogic::GetNotice);
  lua::Module("GizmosHelper")
      .Static("CircleRadius", GizmosHelper::CircleRadius)
      .Static("Line", GizmosHelper::Line);
  lua::Class<Actor, Component>("Actor")
      .Method("DoJump", &Actor::DoJump)
      .Method("DoGrovel", &Actor::DoGrovel)
      .Method("DoSquat", &Actor::DoSquat)
      .Method("DoAttack", &Actor::DoAttack);
  lua::Class<ActorNew, Actor>("ActorNew");
  lua::Class<TestUI, Component>("TestUI")
      .Method("OnClickAttack", &TestUI::OnClickAttack)
      .Method("OnClickJump", &TestUI::OnClickJump)
      .Method("OnClickSquat", &TestUI::OnClickSquat)
      .Method("OnClickGrovel", &TestUI::OnClickGrovel);
  lua::Class<TestSyncUnit, Component>("TestSyncUnit").StaticProperty("Instance", [] {
    return Handle<TestSyncUnit>(TestSyncUnit::Instance());
  });
}

}  // namespace qx
