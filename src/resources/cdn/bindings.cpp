/*
 * Hands the hot updater to Lua in one call: two enums, the update state class and three modules of
 * static members. A script can create a state object of its own or take the one that
 * CDNUpdateStater holds, register for changes of state and ask for an installed version. Starting
 * and ending an update are not bound here.
 */
#include "engine/lua/binder.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/cdn/screens/cdn_update_state.h"
#include "resources/cdn/screens/update_scene.h"

namespace qx {

void RegisterHotUpdate() {
  using enum E_CDNUpdateStage;
  // Scripts find the values by these strings, so a renamed enumerator has to keep its string.
  lua::Enum<E_CDNUpdateStage>("E_CDNUpdateStage", {{"None", None},
                                                   {"UpdateStart", UpdateStart},
                                                   {"CheckRes", CheckRes},
                                                   {"ReadyUpdateRes", ReadyUpdateRes},
                                                   {"Downloading", Downloading},
                                                   {"Unzip", Unzip},
                                                   {"ResOptimize", ResOptimize},
                                                   {"StageUpdateEnd", StageUpdateEnd},
                                                   {"UpdateEnd", UpdateEnd}});
  lua::Enum<E_CDNResType>("E_CDNResType", {{"Unknown", E_CDNResType::Unknown},
                                           {"PrepareRes", E_CDNResType::PrepareRes},
                                           {"GameRes", E_CDNResType::GameRes}});

  using Data = CDNUpdateStateData;
  // The state is bound twice: UpdateState goes through the getter and SetUpdateState, while
  // _UpdateState is the bare field, so writing that one bypasses the setter.
  lua::Class<Data>("CDNUpdateStateData")
      .New<>()
      .Method("RegisterOnChangeStateCallback", &Data::RegisterOnChangeStateCallback)
      .Property("UpdateState", &Data::UpdateState, &Data::SetUpdateState)
      .Field("_UpdateState", &Data::_UpdateState)
      .Field("UpdateResType", &Data::UpdateResType)
      .Field("Progress", &Data::Progress)
      .Field("Name", &Data::Name)
      .Field("DownloadedSize", &Data::DownloadedSize)
      .Field("TotalSizes", &Data::TotalSizes)
      .Field("RemainTime", &Data::RemainTime)
      .Field("DownloadSpeed", &Data::DownloadSpeed)
      .Field("IsRestart", &Data::IsRestart)
      .Field("WaitingReason", &Data::WaitingReason);
  lua::Module("CDNUpdateStater")
      .StaticProperty("CDNUpdateData", &CDNUpdateStater::CDNUpdateData, &CDNUpdateStater::SetCDNUpdateData);
  lua::Module("UpdateSwitchSceneProxy")
      .Static("SaveRenderSettings", &UpdateSwitchSceneProxy::SaveRenderSettings)
      .Static("SetRenderSettings", &UpdateSwitchSceneProxy::SetRenderSettings);
  // Gives an empty string until C++ has loaded the type's manifest with InitManifest, which is not
  // bound here.
  lua::Module("CDNManager").Static("GetResVersion", &CDNManager::GetResVersion);
}

}  // namespace qx
