/*
 * Lets inventory slots be clicked, double-clicked and, after a long press, dragged, either by
 * moving the slot itself or by moving a pooled clone of it. Pointer handlers record the press,
 * Update turns elapsed time into click and begin-drag events, and the release or the drop puts
 * things back. A slot and its clone point at each other, and the pair counts only while both links
 * agree. The mask lies above such slots, forwards drags to another object and can look for the
 * slot under a click.
 */
#include "ui/drag_drop/backpack_drag_item.h"

#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "ui/mask/pass_click_event.h"

namespace qx {

QX_TYPE(BackPackDragItem, Component) {
  type.Field("mModuleID", &BackPackDragItem::mModuleID).Field("mItemID", &BackPackDragItem::mItemID);
  type.Field("DragTime", &BackPackDragItem::DragTime)
      .Field("DoubleClickTime", &BackPackDragItem::DoubleClickTime);
  type.Field("StartShowTouchProgressTime", &BackPackDragItem::StartShowTouchProgressTime);
  type.Field("mIsUseCloneDrag", &BackPackDragItem::mIsUseCloneDrag);
  type.Field("mExecuteEventObj", &BackPackDragItem::mExecuteEventObj);
  type.Field("mDragingParentTrans", &BackPackDragItem::mDragingParentTrans);
  type.Field("TouchProgressObj", &BackPackDragItem::TouchProgressObj);
  type.Field("TouchProgressValueImage", &BackPackDragItem::TouchProgressValueImage);
}

QX_TYPE(BackPackGridDragItem, Component) {
  type.Field("mModuleID", &BackPackGridDragItem::mModuleID).Field("mItemID", &BackPackGridDragItem::mItemID);
}

// A bare marker: OnEndDrag treats a drop on an object with this on itself or a parent as a
// discard.
QX_TYPE(BackPackDiscard, Component) {}

QX_TYPE(BackPackMask, Component) { type.Field("ExecuteObj", &BackPackMask::ExecuteObj); }

// Rebinding a slot also abandons a press in progress and puts the slot back in its place.
void BackPackDragItem::Init(int moduleID, uint64_t id, float doubleClickTime, float dragTime,
                            bool isUseClone) {
  mModuleID = moduleID;
  mItemID = id;
  DoubleClickTime = doubleClickTime;
  DragTime = dragTime;
  mIsUseCloneDrag = isUseClone;
  RevertCurrentState();
  RevertThisTrans();
}

void BackPackDragItem::SetDoubleDragTime(float doubleClickTime, float dragTime) {
  DoubleClickTime = doubleClickTime;
  DragTime = dragTime;
}

void BackPackDragItem::SetExecuteEventObj(Handle<SceneObject> obj) {
  if (obj) mExecuteEventObj = obj;
}

// The rectangle has to change together with the layer, since InDragLayer converts screen points
// through it.
void BackPackDragItem::SetDragingParentTrans(Handle<SceneObject> obj) {
  if (!obj) return;
  mDragingParentTrans = obj;
  mRectTransform = obj->GetComponent<UiRect>();
}

// Does nothing on a clone, which keeps the press state that its slot gave it. The click timer and
// the once-per-press flags are left alone; OnPointerDown restarts those.
void BackPackDragItem::RevertCurrentState() {
  if (mCurrentIsClone) return;
  mCurrentPressTime = 0;
  mCurrentIsPress = mCurrentIsDraging = false;
  mCurrentClickCount = 0;
  mIsClick = false;
  RecoverBlocksRaycasts();
}

// A slot blocks the pointer again, but a clone stays transparent to it, so that the drop finds
// what lies below.
void BackPackDragItem::RecoverBlocksRaycasts() {
  if (!mCanvasGroup) mCanvasGroup = Object().GetComponent<UiGroup>();
  if (mCanvasGroup) mCanvasGroup->blocks_pointer = !mCurrentIsClone;
}

void BackPackDragItem::ForbidBlocksRaycasts() {
  if (mCanvasGroup) mCanvasGroup->blocks_pointer = false;
}

void BackPackDragItem::RevertThisTrans() {
  if (mCurrentParent) {
    if (Object().Parent() != mCurrentParent) Object().SetParent(mCurrentParent, Keep::Local);
    Object().SetLocalPosition(mCurrentLocalPosition);
    Object().SetLocalRotation(kIdentity);
  }
  RecoverBlocksRaycasts();
}

// Passing an event on restarts a slot's long-press clock, so callers must test mCurrentPressTime
// before they call this. A clone keeps its time.
template <class Handler, class... Params>
void BackPackDragItem::PassEvent(Handle<SceneObject> obj, PointerEvent& data,
                                 void (Handler::*call)(Params...)) {
  if (!mCurrentIsClone) mCurrentPressTime = 0;
  if (obj) UiEvents::Send(obj, call, data);
}

Vector2 BackPackDragItem::InDragLayer(const Vector2& screen) const {
  return mRectTransform ? mRectTransform->ScreenToLocal(screen) : Vector2(0);
}

// A value of 0 or less hides the progress and disarms it: later calls return at the top until
// OnPointerDown arms it again.
void BackPackDragItem::SetTouchProgress(float value) {
  if (!TouchProgressObj || !TouchProgressValueImage || !CurrentIsShowTouchProgress) return;
  if (value > 0) {
    if (!TouchProgressObj->IsActiveSelf()) TouchProgressObj->SetActive(true);
    TouchProgressValueImage->fill_amount = value;
  } else {
    TouchProgressObj->SetActive(false);
    TouchProgressValueImage->fill_amount = 0;
    CurrentIsShowTouchProgress = false;
    CurrentPointDownTime = 0;
  }
}

void BackPackDragItem::SetTouchPos(const Vector2& position) {
  if (!TouchProgressObj || !TouchProgressValueImage) return;
  TouchProgressObj->SetLocalPosition(Vector3(InDragLayer(position), 0));
  TouchProgressObj->SetLocalRotation(kIdentity);
}

void BackPackDragItem::OnCreate() {
  // Without a group of its own a dragged slot would hide from the pointer what lies below it.
  mCanvasGroup = Object().GetOrAddComponent<UiGroup>();
  mCurrentParent = Object().Parent();
  // A slot goes back to where it was laid out, which need not be its parent's pivot.
  mCurrentLocalPosition = Object().LocalPosition();
  RecoverBlocksRaycasts();
  mIsFocus = true;
  mIsPause = false;
}

void BackPackDragItem::OnEnable() {
  if (!mDragingParentTrans) {
    if (const Handle<Canvas> canvas = RootCanvasOf(Object())) mDragingParentTrans = &canvas->Object();
  }
  // Looked up on each enable, as the layer may have been assigned through its field without the
  // setter.
  if (mDragingParentTrans) mRectTransform = mDragingParentTrans->GetComponent<UiRect>();
  RevertCurrentState();
  mIsFocus = true;
  mIsPause = false;
}

void BackPackDragItem::OnDisable() {
  RevertCurrentState();
  if (!mCurrentIsClone) return;
  // A clone that vanished with its panel may still be active itself. Switched off here, it does
  // not reappear when the panel is shown again.
  if (Object().IsActiveSelf()) Object().SetActive(false);
  BackPackDragItemManager::Instance().RecycleDragItem(this);
}

void BackPackDragItem::OnFocus(bool focused) {
  mIsFocus = focused;
  if (!focused) EndPress();
}

void BackPackDragItem::OnPause(bool paused) {
  mIsPause = paused;
  if (paused) EndPress();
}

// The application lost the player's attention in mid-press.
void BackPackDragItem::EndPress() {
  CurrentIsPointDown = false;
  RevertThisTrans();
  RevertCurrentState();
  // No release may follow, so the clone reports the end of the drag now. The sent flag keeps a
  // later release from reporting it twice.
  if (mCurrentIsClone) SendOnEndDragMsg();
  SetTouchProgress(0);
}

void BackPackDragItem::Update() {
  if (!mIsFocus || mIsPause) return;
  const float delta = Time::Delta();
  if (mIsClick) {
    mCurrentClickTime += delta;
    // A click is held back until no second one can join it. With a DoubleClickTime of 0.3, a click
    // at 0 s and a new press at 0.2 s, which restarts the timer, are settled at about 0.5 s, as a
    // double click if the second click has arrived by then.
    if (mCurrentClickTime >= DoubleClickTime) {
      if (mCurrentClickCount > 1) {
        OnBackPackItemDoubleClick(mModuleID, mItemID);
      } else {
        OnBackPackItemClick(mModuleID, mItemID, false);
      }
      RevertCurrentState();
      RevertThisTrans();
      return;
    }
  }
  // While a click waits to be settled, the long-press clock stands still, so the second press of a
  // double click cannot pick the item up.
  if (mCurrentIsPress && !mIsClick) {
    mCurrentPressTime += delta;
    if (mCurrentPressTime > DragTime && !mCurrentIsDraging) SendOnBeginDragMsg();
    // The flag is set only when there is a listener, so one attached in mid-press is still told.
    if (!mIsSendLuaPressDown && OnBackPackItemPressDown) {
      mIsSendLuaPressDown = true;
      OnBackPackItemPressDown(mModuleID, mItemID);
    }
  }
  if (CurrentIsPointDown) {
    CurrentPointDownTime += delta;
    // The fill is a share of the whole DragTime, not of the visible stretch: with a start of 0.2
    // and a DragTime of 0.8 it first shows just above 0.25 and stands at 0.5 after 0.4 s.
    if (CurrentPointDownTime > StartShowTouchProgressTime && CurrentPointDownTime < DragTime)
      SetTouchProgress(CurrentPointDownTime / DragTime);
  }
}

// Keeping the world pose stops the item from jumping when its parent changes.
void BackPackDragItem::MoveUnderDragLayer() {
  if (!mDragingParentTrans) return;
  Object().SetParent(mDragingParentTrans, Keep::World);
  Object().SetSiblingIndex(Object().Parent()->ChildCount() - 1);
}

// Runs once per press. Either this object moves to the drag layer itself or a clone goes in its
// place; if no clone can be had, the slot is still marked as dragged and the event is still sent.
void BackPackDragItem::SendOnBeginDragMsg() {
  if (mIsSendLuaBeginDrag) return;
  if (!IsSlotWithClones()) {
    mCurrentPressTime = DragTime;
    MoveUnderDragLayer();
  } else if (const Handle<BackPackDragItem> clone = BackPackDragItemManager::Instance().GetDragItem(this)) {
    clone->mCurrentIsDraging = true;
    clone->MoveUnderDragLayer();
    // Gives the clone a completed long press, so that its own OnPointerUp ends the drag even if
    // the pointer never moved.
    clone->mCurrentPressTime = DragTime;
    clone->ForbidBlocksRaycasts();
    OnCloneBackPackItemBeginDrag(clone->Object(), mModuleID, mItemID);
    clone->mIsSendLuaBeginDrag = true;
  }
  mCurrentIsDraging = true;
  ForbidBlocksRaycasts();
  OnBackPackItemBeginDrag(mModuleID, mItemID);
  mIsSendLuaBeginDrag = true;
}

// Reached from a release, a drop or a loss of focus. The clean-up runs each time, but the events
// go out once per press.
void BackPackDragItem::SendOnEndDragMsg() {
  RevertThisTrans();
  RevertCurrentState();
  if (mCurrentIsClone) {
    // Breaks the pair from the clone's side. The slot may still point here, which is why its
    // handlers check the link both ways.
    mBelongDragItem = nullptr;
    RecoverBlocksRaycasts();
    BackPackDragItemManager::Instance().RecycleDragItem(this);
  }
  if (mIsSendLuaEndGrag) return;
  mIsSendLuaEndGrag = true;
  if (mCurrentIsClone) OnCloneBackPackItemEndDrag(Object(), mModuleID, mItemID);
  OnBackPackItemEndDrag(mModuleID, mItemID);
}

// The click count is deliberately not reset, or a second press could never complete a double
// click.
void BackPackDragItem::OnPointerDown(PointerEvent& event) {
  CurrentIsShowTouchProgress = true;
  mCurrentIsPress = true;
  mCurrentIsDraging = false;
  mIsSendLuaBeginDrag = mIsSendLuaRealBeginDrag = mIsSendLuaEndGrag = false;
  mCurrentPressTime = mCurrentClickTime = 0;
  CurrentIsPointDown = true;
  CurrentPointDownTime = 0;
  SetTouchPos(event.position);
}

void BackPackDragItem::OnPointerClick(PointerEvent&) {
  mIsClick = true;
  ++mCurrentClickCount;
}

void BackPackDragItem::OnPointerUp(PointerEvent& event) {
  const bool is_dragged_here = event.dragging && event.dragged == &Object();
  // When this object is the one being dragged, the end is left to OnEndDrag, which must first
  // report where it was dropped. The test comes before PassEvent, which would clear the press
  // time.
  if (mCurrentPressTime >= DragTime && !is_dragged_here) SendOnEndDragMsg();
  // A clone that has gone on to serve another slot is no longer this one's.
  if (IsSlotWithClones() && mBelongDragItem && mBelongDragItem->mBelongDragItem == this)
    PassEvent(mBelongDragItem->Object(), event, &PressHandler::OnPointerUp);
  mCurrentIsPress = mCurrentIsDraging = false;
  CurrentIsPointDown = false;
  RecoverBlocksRaycasts();
  RevertThisTrans();
  mIsSendLuaPressDown = false;
  OnBackPackItemPressUp(mModuleID, mItemID);
  SetTouchProgress(0);
}

void BackPackDragItem::OnPointerEnter(PointerEvent&) { OnBackPackItemEnter(mModuleID, mItemID); }

void BackPackDragItem::OnPointerExit(PointerEvent&) {
  OnBackPackItemExit(mModuleID, mItemID);
  // Leaving before the long press is complete cancels it and reports the release at once. After
  // that the item has been picked up, and moving off the slot is part of the drag.
  if (mCurrentPressTime < DragTime) {
    mCurrentPressTime = 0;
    mCurrentIsPress = mCurrentIsDraging = false;
    OnBackPackItemPressUp(mModuleID, mItemID);
  }
  SetTouchProgress(0);
}

void BackPackDragItem::OnBeginDrag(PointerEvent& event) {
  mCurrentIsRealDraging = true;
  if (!mCurrentIsClone && mCurrentPressTime < DragTime) {
    // Too early for the item: the finger scrolls the list instead, and however long it scrolls, the press
    // no longer counts towards picking the item up.
    RevertThisTrans();
    PassEvent(mExecuteEventObj, event, &DragHandler::OnBeginDrag);
    event.dragged = mExecuteEventObj;
    mCurrentIsPress = false;
    CurrentIsPointDown = false;
    SetTouchProgress(0);
    return;
  }
  const bool has_clone = mBelongDragItem && mBelongDragItem->mBelongDragItem == this;
  // With no clone that still belongs to this slot, there is nothing to hand the drag to and the
  // event stays with this object.
  if (!IsSlotWithClones() || !has_clone) {
    mCurrentClickCount = 0;
    SetTouchProgress(0);
    return;
  }
  PassEvent(mBelongDragItem->Object(), event, &DragHandler::OnBeginDrag);
  event.dragged = mBelongDragItem->Object();
  if (!mIsSendLuaRealBeginDrag) {
    mIsSendLuaRealBeginDrag = true;
    OnRealBackPackItemBeginDrag(mModuleID, mItemID);
  }
}

void BackPackDragItem::OnDrag(PointerEvent& event) {
  mCurrentIsRealDraging = true;
  const Vector2 at = InDragLayer(event.position);
  if (mCurrentIsClone) OnCloneBackPackItemDrag(Object(), mModuleID, mItemID);
  OnBackPackItemDrag(mModuleID, mItemID, at);
  // A slot with clones reports the movement but stays in place. Otherwise the point can be used as
  // a local position, because MoveUnderDragLayer has made the item a child of the layer it is
  // measured in.
  if (IsSlotWithClones()) return;
  Object().SetLocalRotation(kIdentity);
  Object().SetLocalPosition(Vector3(at, 0));
}

// The target is sought upwards from the hit object, so a drop on a slot's child counts as well.
// Another item wins over a grid cell, and a cell over a discard area. The dragged object does not
// block the pointer, or it would be hit itself. The drop is reported before the end of the drag.
void BackPackDragItem::OnEndDrag(PointerEvent& event) {
  mCurrentIsRealDraging = false;
  const Handle<SceneObject> hit = event.hit;
  const Handle<BackPackDragItem> item = hit ? hit->GetComponentInParent<BackPackDragItem>() : nullptr;
  const Handle<BackPackGridDragItem> grid = hit ? hit->GetComponentInParent<BackPackGridDragItem>() : nullptr;
  const Handle<BackPackDiscard> discard = hit ? hit->GetComponentInParent<BackPackDiscard>() : nullptr;
  if (item) {
    OnBackPackItemExchange(mModuleID, mItemID, item->mModuleID, item->mItemID);
  } else if (grid) {
    Object().SetSiblingIndex(Object().Parent() ? Object().Parent()->ChildCount() - 1 : 0);
    OnBackPackItemGrid(mModuleID, mItemID, grid->mModuleID, grid->mItemID);
  } else if (discard) {
    OnBackPackDiscard(mModuleID, mItemID);
  } else {
    OnBackPackItemMoveEmpty(mModuleID, mItemID);
  }
  SendOnEndDragMsg();
}

// Makes the clone answer for the slot: it takes over the ids, the drag layer and the callbacks, so
// a callback added to the class has to be copied here too. Click and drag times are not copied.
void BackPackDragItem::SetBelongDragItem(BackPackDragItem& slot) {
  mModuleID = slot.mModuleID;
  mItemID = slot.mItemID;
  mDragingParentTrans = slot.mDragingParentTrans;
  mRectTransform = slot.mRectTransform;
  OnBackPackItemClick = slot.OnBackPackItemClick;
  OnBackPackItemDoubleClick = slot.OnBackPackItemDoubleClick;
  OnBackPackItemBeginDrag = slot.OnBackPackItemBeginDrag;
  OnRealBackPackItemBeginDrag = slot.OnRealBackPackItemBeginDrag;
  OnBackPackItemEndDrag = slot.OnBackPackItemEndDrag;
  OnBackPackItemPressDown = slot.OnBackPackItemPressDown;
  OnBackPackItemPressUp = slot.OnBackPackItemPressUp;
  OnBackPackItemMoveEmpty = slot.OnBackPackItemMoveEmpty;
  OnBackPackDiscard = slot.OnBackPackDiscard;
  OnBackPackItemEnter = slot.OnBackPackItemEnter;
  OnBackPackItemExit = slot.OnBackPackItemExit;
  OnBackPackItemExchange = slot.OnBackPackItemExchange;
  OnBackPackItemGrid = slot.OnBackPackItemGrid;
  OnBackPackItemDrag = slot.OnBackPackItemDrag;
  OnCloneBackPackItemBeginDrag = slot.OnCloneBackPackItemBeginDrag;
  OnCloneBackPackItemDrag = slot.OnCloneBackPackItemDrag;
  OnCloneBackPackItemEndDrag = slot.OnCloneBackPackItemEndDrag;
  mIsUseCloneDrag = false;
  mCurrentIsClone = true;
  mIsSendLuaBeginDrag = mIsSendLuaRealBeginDrag = mIsSendLuaEndGrag = mIsSendLuaPressDown = false;
  mCurrentIsPress = slot.mCurrentIsPress;
  mIsClick = slot.mIsClick;
  // Relinking a reused clone leaves its former slot pointing at it, but the clone now names the
  // new slot, so the former one's checks fail.
  mBelongDragItem = &slot;
  slot.mBelongDragItem = this;
  slot.mIsUseCloneDrag = true;
  slot.mCurrentIsClone = false;
}

namespace {

BackPackDragItemManager* manager = nullptr;

}  // namespace

BackPackDragItemManager& BackPackDragItemManager::Instance() {
  if (!manager) manager = new BackPackDragItemManager;
  return *manager;
}

// Do not keep the reference from Instance beyond this call; the next Instance creates a new, empty
// manager.
void BackPackDragItemManager::ClearBackPackDragItemManager() {
  if (manager) manager->ClearDragItem();
  delete std::exchange(manager, nullptr);
}

// Takes the clone returned last for the slot's module, or copies the slot when none is left.
// Returns null for a null slot.
Handle<BackPackDragItem> BackPackDragItemManager::GetDragItem(Handle<BackPackDragItem> dragItem) {
  if (!dragItem) {
    LogSubsystem::LogError("BackPackDragItemManager GetDragItem dragItem is Null");
    return nullptr;
  }
  std::deque<Handle<BackPackDragItem>>& idle = CachedDragItemMap[dragItem->mModuleID];
  // Clones go with the panels that they were left in; a new one stands in for those.
  while (!idle.empty() && !idle.front()) idle.pop_front();
  Handle<BackPackDragItem> result;
  if (idle.empty()) {
    SceneObject& copy = *SceneObjectHelper::InstantiateObject(dragItem->Object());
    copy.SetName(dragItem->Object().Name() + "_clone");
    result = copy.GetOrAddComponent<BackPackDragItem>();
  } else {
    result = idle.front();
    idle.pop_front();
  }
  if (!result) {
    LogSubsystem::LogError("BackPackDragItemManager GetDragItem resultItem is Null");
    return nullptr;
  }
  SceneObject& clone = result->Object();
  const SceneObject& slot = dragItem->Object();
  // The clone first takes the slot's parent and pose, so that the later move to the drag layer,
  // which keeps the world pose, starts exactly over the slot.
  clone.SetParent(slot.Parent(), Keep::Local);
  clone.SetLocalPose(slot.LocalPosition(), slot.LocalRotation(), slot.LocalScale());
  result->SetBelongDragItem(*dragItem);
  // An idle clone that was switched off is woken after it has been bound, so OnEnable already
  // finds the drag layer and, seeing a clone, leaves the copied press state alone.
  clone.SetActive(true);
  return result;
}

void BackPackDragItemManager::RecycleDragItem(Handle<BackPackDragItem> dragItem) {
  if (!dragItem) return;
  std::deque<Handle<BackPackDragItem>>& idle = CachedDragItemMap[dragItem->mModuleID];
  // A clone is idle once, however many ways it came back.
  if (std::find(idle.begin(), idle.end(), dragItem) == idle.end()) idle.push_front(dragItem);
}

// Clones that have since been destroyed still count until GetDragItem comes across them. Asking
// about an unknown module adds no entry.
size_t BackPackDragItemManager::IdleCount(int moduleID) const {
  const auto found = CachedDragItemMap.find(moduleID);
  return found == CachedDragItemMap.end() ? 0 : found->second.size();
}

void BackPackMask::BlockRaycasts(bool block) {
  if (mCanvasGroup) mCanvasGroup->blocks_pointer = block;
}

// Blocking is restored here too, since a mask disabled in mid-drag may not have seen OnEndDrag.
void BackPackMask::OnEnable() {
  if (!mCanvasGroup) mCanvasGroup = Object().GetComponent<UiGroup>();
  BlockRaycasts(true);
}

// The callers pass the point where the press began, so a drag that started inside goes on after
// the finger has left the area.
bool BackPackMask::CheckIsInScrollInside(const Vector2& press) const {
  return IsPointInside(ExecuteObj, press);
}

void BackPackMask::OnBeginDrag(PointerEvent& event) {
  if (!CheckIsInScrollInside(event.press_position)) return;
  if (ExecuteObj) UiEvents::Send(ExecuteObj, &DragHandler::OnBeginDrag, event);
  // The mask lets the pointer through for the rest of the drag; OnEndDrag makes it block again,
  // wherever the press began.
  BlockRaycasts(false);
}

void BackPackMask::OnDrag(PointerEvent& event) {
  if (CheckIsInScrollInside(event.press_position) && ExecuteObj)
    UiEvents::Send(ExecuteObj, &DragHandler::OnDrag, event);
}

void BackPackMask::OnEndDrag(PointerEvent& event) {
  if (ExecuteObj) UiEvents::Send(ExecuteObj, &DragHandler::OnEndDrag, event);
  BlockRaycasts(true);
}

// Walks all hits at the click, skipping the object that received it, and passes the click to the
// first item or grid cell found. On the same hit an item goes before a cell. False means that the
// shield is off or nothing was found.
bool BackPackMask::IsClickBackPackItem(PointerEvent& data) {
  if (!mCurrentIsShield) return false;
  for (const Handle<SceneObject>& hit : UiEvents::HitAll(data.position)) {
    if (!hit || hit == data.hit) continue;
    if (const Handle<BackPackDragItem> item = hit->GetComponentInParent<BackPackDragItem>()) {
      item->SendBackPackClickCallBack(true);
      return true;
    }
    if (const Handle<BackPackGridDragItem> grid = hit->GetComponentInParent<BackPackGridDragItem>()) {
      grid->SendOnBackPackGridClick(true);
      return true;
    }
  }
  return false;
}

}  // namespace qx
