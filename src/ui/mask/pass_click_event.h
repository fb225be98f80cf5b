#pragma once

#include "engine/canvas/ui_events.h"
#include "ui/widget_event_listener.h"

namespace qx {

class UiGroup;

enum class PassEventGroupIDType {
  None = 0,
  SkillBtn = 1,
  ConsumablesBtn = 2,
  AttackBtn = 3,
  ItemBagGrid = 4,
  Reserved0 = 100,
  Reserved1,
  Reserved2,
  Reserved3,
  Reserved4,
  Reserved5,
  Reserved6,
  Reserved7,
  Reserved8,
  Reserved9,
};

// Groups of widgets that a pass-through mask may let events through to, whatever their names.
struct PassEventManager {
  static void RegisterReceiverPassEvent(PassEventGroupIDType groupType, Handle<SceneObject> receiverObj);
  static void UnRegisterReceiverPassEvent(PassEventGroupIDType groupType, Handle<SceneObject> receiverObj);
  static bool CheckIsPassEvent(PassEventGroupIDType groupType, Handle<SceneObject> object);
  static bool CheckIsPassEvent(std::span<const PassEventGroupIDType> groupTypeArr,
                               Handle<SceneObject> object);
};

// Lists its widget in a receiver group while it is enabled.
class ReceiverPassEvent : public Component {
 public:
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }
  // A script moved it to another group.
  void OnFieldsChanged() override;

  PassEventGroupIDType GroupType = PassEventGroupIDType::None;

 private:
  void Register();
  void Unregister();

  std::optional<PassEventGroupIDType> registered_;
};

// A mask over the screen that catches every pointer event, and hands it on to the widget directly below it
// when that widget is allowed by name or by group. Drags that start over a chosen scroll view go to it.
class PassClickEventMask : public Component,
                           public ClickHandler,
                           public PressHandler,
                           public DragHandler,
                           public HoverHandler {
 public:
  void SetCurrentClickCallBack(Callback<void()> action) { CurrentClickCallBack = std::move(action); }
  void SetCurrentPassDownCallBack(Callback<void()> action) { CurrentPassDownCallBack = std::move(action); }
  void SetCurrentPassUpCallBack(Callback<void()> action) { CurrentPassUpCallBack = std::move(action); }
  void SetBlankClickCallBack(Callback<void()> action) { BlankClickCallBack = std::move(action); }
  void SetBlankPassDownCallBack(Callback<void()> action) { BlankPassDownCallBack = std::move(action); }
  void SetBlankPassUpCallBack(Callback<void()> action) { BlankPassUpCallBack = std::move(action); }
  void SetPassObjName(std::vector<std::string> passObjName) { PassObjNameArr = std::move(passObjName); }
  void SetExecuteScrollObj(Handle<SceneObject> obj) { ExecuteScrollObj = obj; }

  bool AllowEvent(WidgetEventType eventType) const;
  bool CheckIsPassClick(Handle<SceneObject> object) const;
  bool CheckIsInScrollInside(const Vector2& press) const;

  void OnPointerClick(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;

  void OnEnable() override;
  void OnFocus(bool) override { BlockRaycasts(true); }
  void OnPause(bool) override { BlockRaycasts(true); }

  Handle<SceneObject> ExecuteScrollObj;
  bool IsStretch = true;
  bool IsPassSpecificName = true;
  std::vector<std::string> PassObjNameArr{"GridSelectToggle", "Bag_Classify_Btn", "Bag_Arrange_Btn"};
  std::vector<PassEventGroupIDType> PassObjGroupTypeArr;
  bool IsFilterJoystickMove = false;
  bool IsFilterScreenMove = false;

 private:
  template <class Handler>
  bool PassEvent(PointerEvent& event, void (Handler::*call)(PointerEvent&));
  void BlockRaycasts(bool block);
  void Stretch();

  Handle<UiGroup> mCanvasGroup;
  Callback<void()> CurrentClickCallBack, CurrentPassDownCallBack, CurrentPassUpCallBack;
  Callback<void()> BlankClickCallBack, BlankPassDownCallBack, BlankPassUpCallBack;
};

// The older mask: passes events to the first widget below it of one name.
class PassClickEvent : public Component, public ClickHandler, public PressHandler, public DragHandler {
 public:
  void SetPassObjName(std::string passObjName) { PassObjName = std::move(passObjName); }
  void SetExecuteScrollObj(Handle<SceneObject> obj) { ExecuteScrollObj = obj; }

  void OnPointerClick(PointerEvent& event) override { PassEvent(event, &ClickHandler::OnPointerClick); }
  void OnPointerDown(PointerEvent& event) override { PassEvent(event, &PressHandler::OnPointerDown); }
  void OnPointerUp(PointerEvent& event) override { PassEvent(event, &PressHandler::OnPointerUp); }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnEnable() override;

  Handle<SceneObject> ExecuteScrollObj;
  std::string PassObjName = "GridSelectToggle";

 private:
  template <class Handler>
  void PassEvent(PointerEvent& event, void (Handler::*call)(PointerEvent&));
  void BlockRaycasts(bool block);

  Handle<UiGroup> mCanvasGroup;
};

// Whether a screen point lies strictly within the object's rectangle.
bool IsPointInside(Handle<SceneObject> object, const Vector2& screen);

}  // namespace qx
