/*
 * Lets pointer events through an overlay to what lies under it. PassClickEventMask takes the first
 * other object hit, finds its handler and passes the event on if the handler's name or group is
 * allowed; PassClickEvent looks for one name among all the hits. Groups are kept in one table for
 * the whole program, which ReceiverPassEvent enters and leaves for its own object. Drags go to a
 * chosen scroll object instead, and while one that began inside it runs, the overlay stops
 * blocking the pointer.
 */
#include "ui/mask/pass_click_event.h"

#include <unordered_map>

#include "camera_input/input/input_receivers.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(PassEventGroupIDType, {"None", PassEventGroupIDType::None},
        {"SkillBtn", PassEventGroupIDType::SkillBtn},
        {"ConsumablesBtn", PassEventGroupIDType::ConsumablesBtn},
        {"AttackBtn", PassEventGroupIDType::AttackBtn}, {"ItemBagGrid", PassEventGroupIDType::ItemBagGrid},
        {"Reserved0", PassEventGroupIDType::Reserved0}, {"Reserved1", PassEventGroupIDType::Reserved1},
        {"Reserved2", PassEventGroupIDType::Reserved2}, {"Reserved3", PassEventGroupIDType::Reserved3},
        {"Reserved4", PassEventGroupIDType::Reserved4}, {"Reserved5", PassEventGroupIDType::Reserved5},
        {"Reserved6", PassEventGroupIDType::Reserved6}, {"Reserved7", PassEventGroupIDType::Reserved7},
        {"Reserved8", PassEventGroupIDType::Reserved8}, {"Reserved9", PassEventGroupIDType::Reserved9});

QX_TYPE(ReceiverPassEvent, Component) { type.Field("GroupType", &ReceiverPassEvent::GroupType); }

QX_TYPE(PassClickEventMask, Component) {
  type.Field("ExecuteScrollObj", &PassClickEventMask::ExecuteScrollObj);
  type.Field("IsStretch", &PassClickEventMask::IsStretch);
  type.Field("IsPassSpecificName", &PassClickEventMask::IsPassSpecificName);
  type.Field("PassObjNameArr", &PassClickEventMask::PassObjNameArr);
  type.Field("PassObjGroupTypeArr", &PassClickEventMask::PassObjGroupTypeArr);
  type.Field("IsFilterJoystickMove", &PassClickEventMask::IsFilterJoystickMove);
  type.Field("IsFilterScreenMove", &PassClickEventMask::IsFilterScreenMove);
}

QX_TYPE(PassClickEvent, Component) {
  type.Field("ExecuteScrollObj", &PassClickEvent::ExecuteScrollObj);
  type.Field("PassObjName", &PassClickEvent::PassObjName);
}

namespace {

// The map is made on first use and never deleted, so objects that unregister while the program
// ends still find it.
std::unordered_map<PassEventGroupIDType, std::vector<Handle<SceneObject>>>& PassEventDic() {
  static auto& groups = *new std::unordered_map<PassEventGroupIDType, std::vector<Handle<SceneObject>>>;
  return groups;
}

// Handler is deduced from the member pointer, so one helper serves clicks, presses, hovers and
// drags.
template <class Handler>
void SendTo(Handle<SceneObject> object, PointerEvent& event, void (Handler::*call)(PointerEvent&)) {
  UiEvents::Send(object, call, event);
}

}  // namespace

// The point is brought into the widget's own coordinates before the test. The comparisons are
// strict: with an area from -50 to 50, a point at 49 is inside and one at 50 is not. A missing
// object or rectangle counts as outside.
bool IsPointInside(Handle<SceneObject> object, const Vector2& screen) {
  const Handle<UiRect> rect = object ? object->GetComponent<UiRect>() : nullptr;
  if (!rect) return false;
  const Rect area = rect->LocalRect();
  const Vector2 local = rect->ScreenToLocal(screen);
  return local.x > area.x && local.x < area.Max().x && local.y > area.y && local.y < area.Max().y;
}

void PassEventManager::RegisterReceiverPassEvent(PassEventGroupIDType groupType,
                                                 Handle<SceneObject> receiverObj) {
  if (!receiverObj) return;
  std::vector<Handle<SceneObject>>& group = PassEventDic()[groupType];
  // An object is entered once per group however often it registers, so a single removal is enough.
  if (std::find(group.begin(), group.end(), receiverObj) == group.end()) group.push_back(receiverObj);
}

void PassEventManager::UnRegisterReceiverPassEvent(PassEventGroupIDType groupType,
                                                   Handle<SceneObject> receiverObj) {
  if (!receiverObj) return;
  // Uses find and not the index operator, which would add an empty group for a type that was never
  // registered.
  const auto found = PassEventDic().find(groupType);
  if (found != PassEventDic().end()) std::erase(found->second, receiverObj);
}

bool PassEventManager::CheckIsPassEvent(PassEventGroupIDType groupType, Handle<SceneObject> object) {
  if (!object) return false;
  const auto found = PassEventDic().find(groupType);
  return found != PassEventDic().end() &&
         std::find(found->second.begin(), found->second.end(), object) != found->second.end();
}

// True if at least one of the groups holds the object; an empty list gives false.
bool PassEventManager::CheckIsPassEvent(std::span<const PassEventGroupIDType> groupTypeArr,
                                        Handle<SceneObject> object) {
  if (!object) return false;
  return std::any_of(groupTypeArr.begin(), groupTypeArr.end(),
                     [&](PassEventGroupIDType group) { return CheckIsPassEvent(group, object); });
}

void ReceiverPassEvent::Register() {
  // Leaves the group entered before, so that a changed GroupType does not keep the object in two
  // groups.
  Unregister();
  PassEventManager::RegisterReceiverPassEvent(GroupType, Object());
  registered_ = GroupType;
}

void ReceiverPassEvent::Unregister() {
  // What counts is the group that was entered, as GroupType may have changed since. The exchange
  // empties the record as it reads it, so a second call does nothing.
  if (registered_)
    PassEventManager::UnRegisterReceiverPassEvent(*std::exchange(registered_, std::nullopt), Object());
}

// Changing the field from SkillBtn to AttackBtn on a running component moves its object from the
// one group to the other.
void ReceiverPassEvent::OnFieldsChanged() {
  if (IsRunning()) Register();
}

void PassClickEventMask::BlockRaycasts(bool block) {
  if (mCanvasGroup) mCanvasGroup->blocks_pointer = block;
}

void PassClickEventMask::OnEnable() {
  if (!mCanvasGroup) mCanvasGroup = Object().GetComponent<UiGroup>();
  // A drag switches blocking off; if the mask was disabled before the drag ended, this switches it
  // on again.
  BlockRaycasts(true);
  if (IsStretch) Stretch();
}

// Covers the whole screen, with a margin, whatever the mask's place in its canvas.
void PassClickEventMask::Stretch() {
  const Handle<UiRect> rect = Object().GetComponent<UiRect>();
  // Inactive parents are searched too, so the canvas is found even if it is not active yet.
  const Handle<Canvas> canvas = Object().GetComponentInParent<Canvas>(Inactive::Include);
  if (!rect || !canvas) return;
  Canvas& root = canvas->RootCanvas();
  const float scale = root.ScaleFactor();
  // Pixels become canvas units before the margin is added: 1920 by 1080 at a scale of 1.5 gives
  // 1330 by 770.
  rect->SetSize(
      {static_cast<float>(Screen::Width()) / scale + 50, static_cast<float>(Screen::Height()) / scale + 50});
  Object().SetRotation(root.Object().Rotation());
  Object().SetPosition(root.Object().Position());
}

// Holds back presses and releases while the joystick or a screen drag is moving, each only if its
// own filter is on. Other event types are let through.
bool PassClickEventMask::AllowEvent(WidgetEventType eventType) const {
  if (eventType != WidgetEventType::PointerDown && eventType != WidgetEventType::PointerUp) return true;
  const auto moving = ArenaInputEventStateType::InputMoving;
  if (IsFilterJoystickMove && ArenaInputEventState::JoystickMoveState == moving) return false;
  return !(IsFilterScreenMove && ArenaInputEventState::DragScreenMoveState == moving);
}

// Without IsPassSpecificName any object will do. With it, a listed name is enough by itself, and
// the groups are asked only when the name is not listed.
bool PassClickEventMask::CheckIsPassClick(Handle<SceneObject> object) const {
  if (!object) return false;
  if (!IsPassSpecificName) return true;
  if (std::find(PassObjNameArr.begin(), PassObjNameArr.end(), object->Name()) != PassObjNameArr.end())
    return true;
  return PassEventManager::CheckIsPassEvent(PassObjGroupTypeArr, object);
}

// Returns true once the event has been sent, whatever the receiver does with it. The callers take
// false as a hit on blank space.
template <class Handler>
bool PassClickEventMask::PassEvent(PointerEvent& event, void (Handler::*call)(PointerEvent&)) {
  // Only the first widget below the mask counts; those further down are covered by it.
  Handle<SceneObject> candidate;
  for (const Handle<SceneObject>& hit : UiEvents::HitAll(event.position)) {
    // Skips the mask and the object that the event already landed on, which would otherwise be
    // given the same event again.
    if (hit && hit != &Object() && hit != event.hit) {
      candidate = hit;
      break;
    }
  }
  if (!candidate) return false;
  // A click handler is preferred and a press handler is the fallback, whatever kind of event is
  // passed. A hover therefore goes to the object that would take the click.
  Handle<SceneObject> receiver = UiEvents::NearestWith<ClickHandler>(candidate);
  if (!receiver) receiver = UiEvents::NearestWith<PressHandler>(candidate);
  // Also covers the case that neither handler was found, as an empty object is refused.
  if (!CheckIsPassClick(receiver)) return false;
  SendTo(receiver, event, call);
  return true;
}

void PassClickEventMask::OnPointerClick(PointerEvent& event) {
  BlockRaycasts(true);
  // Runs for each click, whether or not something below takes it.
  CurrentClickCallBack();
  if (!PassEvent(event, &ClickHandler::OnPointerClick)) BlankClickCallBack();
}

void PassClickEventMask::OnPointerDown(PointerEvent& event) {
  BlockRaycasts(true);
  // A press that is filtered out ends here: neither callback runs and nothing is passed on.
  if (!AllowEvent(WidgetEventType::PointerDown)) return;
  CurrentPassDownCallBack();
  if (!PassEvent(event, &PressHandler::OnPointerDown)) BlankPassDownCallBack();
}

void PassClickEventMask::OnPointerUp(PointerEvent& event) {
  BlockRaycasts(true);
  if (!AllowEvent(WidgetEventType::PointerUp)) return;
  CurrentPassUpCallBack();
  if (!PassEvent(event, &PressHandler::OnPointerUp)) BlankPassUpCallBack();
}

void PassClickEventMask::OnPointerEnter(PointerEvent& event) {
  BlockRaycasts(true);
  // The result is not used, since hovering over blank space has no callback.
  PassEvent(event, &HoverHandler::OnPointerEnter);
}

void PassClickEventMask::OnPointerExit(PointerEvent& event) {
  BlockRaycasts(true);
  PassEvent(event, &HoverHandler::OnPointerExit);
}

bool PassClickEventMask::CheckIsInScrollInside(const Vector2& press) const {
  return IsPointInside(ExecuteScrollObj, press);
}

void PassClickEventMask::OnBeginDrag(PointerEvent& event) {
  // Without a scroll object no point is inside, so the drag is ignored and the mask goes on
  // blocking.
  if (!CheckIsInScrollInside(event.press_position)) return;
  if (ExecuteScrollObj) SendTo(ExecuteScrollObj, event, &DragHandler::OnBeginDrag);
  // From here the pointer reaches the widgets below; OnEndDrag puts the block back.
  BlockRaycasts(false);
}

void PassClickEventMask::OnDrag(PointerEvent& event) {
  // Tests where the press began, not where the pointer is now, so a drag that leaves the scroll
  // area keeps scrolling.
  if (ExecuteScrollObj && CheckIsInScrollInside(event.press_position))
    SendTo(ExecuteScrollObj, event, &DragHandler::OnDrag);
}

void PassClickEventMask::OnEndDrag(PointerEvent& event) {
  // Not tied to the place of the press, so the block returns after any drag.
  BlockRaycasts(true);
  if (ExecuteScrollObj) SendTo(ExecuteScrollObj, event, &DragHandler::OnEndDrag);
}

void PassClickEvent::BlockRaycasts(bool block) {
  if (mCanvasGroup) mCanvasGroup->blocks_pointer = block;
}

void PassClickEvent::OnEnable() {
  if (!mCanvasGroup) mCanvasGroup = Object().GetComponent<UiGroup>();
  BlockRaycasts(true);
}

template <class Handler>
void PassClickEvent::PassEvent(PointerEvent& event, void (Handler::*call)(PointerEvent&)) {
  // Goes through all the hits, so the named object may lie under others, unlike with the mask. The
  // first match gets the event and ends the search; without a match nothing is sent.
  for (const Handle<SceneObject>& hit : UiEvents::HitAll(event.position)) {
    if (hit && hit != event.hit && hit->Name() == PassObjName) return SendTo(hit, event, call);
  }
}

void PassClickEvent::OnBeginDrag(PointerEvent& event) {
  // A drag that began outside the scroll object neither scrolls nor lifts the block.
  if (!IsPointInside(ExecuteScrollObj, event.press_position)) return;
  if (ExecuteScrollObj) SendTo(ExecuteScrollObj, event, &DragHandler::OnBeginDrag);
  BlockRaycasts(false);
}

void PassClickEvent::OnDrag(PointerEvent& event) {
  if (ExecuteScrollObj && IsPointInside(ExecuteScrollObj, event.press_position))
    SendTo(ExecuteScrollObj, event, &DragHandler::OnDrag);
}

void PassClickEvent::OnEndDrag(PointerEvent& event) {
  if (ExecuteScrollObj) SendTo(ExecuteScrollObj, event, &DragHandler::OnEndDrag);
  BlockRaycasts(true);
}

}  // namespace qx
