/*
 * Sends workbench events from C++ to the Lua menu. The calls return nothing, so the scripts can't
 * answer or refuse through them. Nearly all start with the workbench's id, which lets one Lua
 * module serve several benches.
 */
#pragma once

#include "engine/scene/scene_object.h"
#include "script/lua_kernel.h"

namespace qx {

// What the player does at a workbench, for the scripts' menus. A workbench's id is its unit's guid.
class LuaWorkbenchProxy final : public LuaProxy {
 public:
  Function<void(std::string_view workbenchID, int metadataID, int cameraID)> WorkbenchOnEvent{
      this, "WorkbenchOnEvent"};
  // Neither this nor WorkbenchHideTip names a workbench, so the scripts must know from earlier
  // calls which one is meant.
  Function<void(int systemID)> WorkbenchExit{this, "WorkbenchExit"};
  Function<void(int cameraID)> WorkbenchHideTip{this, "WorkbenchHideTip"};
  Function<void(std::string_view workbenchID)> WorkbenchGetOrder{this, "WorkbenchGetOrder"};
  Function<void(std::string_view workbenchID, int metadataID)> WorkbenchFormulaUI{this, "WorkbenchFormulaUI"};
  Function<void(std::string_view workbenchID)> WorkbenchEnterSuccess{this, "WorkbenchEnterSuccess"};
  // Despite its name, parentTrans is a scene object, not a transform.
  Function<void(std::string_view workbenchID, Handle<SceneObject> parentTrans)> WorkbenchLoadBoxCallback{
      this, "WorkbenchLoadBoxCallback"};
  Function<void(std::string_view workbenchID, int ID, Handle<SceneObject> boxUnit)> WorkbenchShowTag{
      this, "WorkbenchShowTag"};
  // The same pair of workbenchID and ID that showed the tag must be given to hide it.
  Function<void(std::string_view workbenchID, int ID)> WorkbenchHideTag{this, "WorkbenchHideTag"};
  Function<void(std::string_view workbenchID, int metadataID, Handle<SceneObject> obj)> WorkbenchShowUI{
      this, "WorkbenchShowUI"};
  Function<void(std::string_view workbenchID)> WorkbenchHideUI{this, "WorkbenchHideUI"};
  Function<void(std::string_view workbenchID, Handle<SceneObject> parentTrans)> WorkbenchAudioTemplate{
      this, "WorkbenchAudioTemplate"};

 private:
  std::string_view GetLuaName() const override { return "UI.WorkbenchUI.View.WorkbenchUIManager"; }
};

}  // namespace qx
