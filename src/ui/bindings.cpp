/*
 * Makes the UI classes known to the Lua scripts. RegisterUi first runs the four registration
 * functions declared above it, then binds the UI root, the arena settings and the widget event
 * listeners itself. The strings are the names that scripts use, so a C++ member can be renamed
 * freely, but a changed string breaks the scripts that rely on it.
 */
#include "engine/lua/binder.h"
#include "ui/arena_ui_config.h"
#include "ui/ui_root_manager.h"
#include "ui/widget_event_listener.h"

namespace qx {

// These are declared here by hand, so a change to a name or parameter list must be repeated here,
// or the link fails.
void RegisterUiScroll();
void RegisterUiDragDrop();
void RegisterUiMasks();

void RegisterUiExtensions();

void RegisterUi() {
  RegisterUiScroll();
  RegisterUiDragDrop();
  RegisterUiMasks();
  RegisterUiExtensions();
  lua::Module("UIRootManager")
      .Static("InitUIRoot", &UIRootManager::InitUIRoot)
      .Static("GetUIRoot", &UIRootManager::GetUIRoot);
  lua::Class<UIInitializer>("UIInitializer");
  // The default of 0.4 and 0.6 makes the steering area 800 wide and 600 high on a 2000 by 1000
  // screen.
  lua::Module("ArenaUIConfig")
      .StaticField("JoystickScreenRangeProportion", &ArenaUIConfig::JoystickScreenRangeProportion);

  // CanTriggerEvent and the finger id functions are static and so concern all listeners together,
  // whereas the handler fields belong to one listener.
  lua::Class<WidgetEventListener>("WidgetEventListener")
      .StaticField("CanTriggerEvent", &WidgetEventListener::CanTriggerEvent)
      .Static("Get", &WidgetEventListener::Get)
      .Static("IsFingerIDTouch", &WidgetEventListener::IsFingerIDTouch)
      .Static("AddTouchFingerID", &WidgetEventListener::AddTouchFingerID)
      .Static("RemoveTouchFingerID", &WidgetEventListener::RemoveTouchFingerID)
      .Static("ClearFingerIDs", &WidgetEventListener::ClearFingerIDs)
      .Method("SetPointerDownInterval", &WidgetEventListener::SetPointerDownInterval)
      .Method("SetOnUpCallbackDelayTime", &WidgetEventListener::SetOnUpCallbackDelayTime)
      .Method("CallOnPointUp", &WidgetEventListener::CallOnPointUp)
      .Method("OnPointerClick", &WidgetEventListener::OnPointerClick)
      .Method("OnPointerDown", &WidgetEventListener::OnPointerDown)
      .Method("OnPointerUp", &WidgetEventListener::OnPointerUp)
      .Method("OnPointerEnter", &WidgetEventListener::OnPointerEnter)
      .Method("OnPointerExit", &WidgetEventListener::OnPointerExit)
      .Method("OnDrop", &WidgetEventListener::OnDrop)
      .Field("onClick", &WidgetEventListener::onClick)
      .Field("onDown", &WidgetEventListener::onDown)
      .Field("onUp", &WidgetEventListener::onUp)
      .Field("onEnter", &WidgetEventListener::onEnter)
      .Field("onExit", &WidgetEventListener::onExit)
      .Field("onDrop", &WidgetEventListener::onDrop)
      .Field("onDisable", &WidgetEventListener::onDisable)
      .Field("onPlayDownAudio", &WidgetEventListener::onPlayDownAudio)
      .Field("mResistOnExecuteClick", &WidgetEventListener::mResistOnExecuteClick);
  lua::Class<ArenaWidgetEventListener>("ArenaWidgetEventListener")
      .Static("Get", &ArenaWidgetEventListener::Get);
  // Offers click, down and up only; a script that needs enter, exit or drop has to use
  // WidgetEventListener.
  lua::Class<WidgetSimpleEventListener>("WidgetSimpleEventListener")
      .Static("Get", &WidgetSimpleEventListener::Get)
      .Method("OnPointerClick", &WidgetSimpleEventListener::OnPointerClick)
      .Method("OnPointerDown", &WidgetSimpleEventListener::OnPointerDown)
      .Method("OnPointerUp", &WidgetSimpleEventListener::OnPointerUp)
      .Field("onClick", &WidgetSimpleEventListener::onClick)
      .Field("onDown", &WidgetSimpleEventListener::onDown)
      .Field("onUp", &WidgetSimpleEventListener::onUp);
}

}  // namespace qx
