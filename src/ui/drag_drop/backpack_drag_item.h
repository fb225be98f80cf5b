#pragma once

#include <deque>
#include <map>

#include "engine/canvas/ui_events.h"
#include "engine/scene/scene_object.h"

namespace qx {

class UiGroup;
class UiImage;
class UiRect;

// Module ids, item ids and grid cell ids, as the scripts number them.
using BackPackItemClick = Callback<void(int, uint64_t, bool)>;
using BackPackItemCallBack = Callback<void(int, uint64_t)>;
using BackPackItemExchange = Callback<void(int, uint64_t, int, uint64_t)>;
using BackPackItemGrid = Callback<void(int, uint64_t, int, int)>;
using BackPackItemOnDrag = Callback<void(int, uint64_t, Vector2)>;
using BackPackCloneItemCallBack = Callback<void(Handle<SceneObject>, int, uint64_t)>;
using BackPackGridClick = Callback<void(int, int, bool)>;
using BackPackGridCallBack = Callback<void(int, int)>;

// An item slot of the inventory. A tap is a click, two quick taps a double click, a long press picks the item
// up, and a drag that starts before that goes to the list that holds the slot. By default a pooled clone of
// the slot follows the finger, and the drop is told by what lies under it: another item, an empty grid cell,
// a discard area or nothing of these.
class BackPackDragItem : public Component,
                         public DragHandler,
                         public HoverHandler,
                         public PressHandler,
                         public ClickHandler {
 public:
  void Init(int moduleID, uint64_t id, float doubleClickTime, float dragTime, bool isUseClone);
  void SetDoubleDragTime(float doubleClickTime, float dragTime);
  void SetExecuteEventObj(Handle<SceneObject> obj);
  void SetDragingParentTrans(Handle<SceneObject> obj);
  int GetModuleID() const { return mModuleID; }
  uint64_t GetItemID() const { return mItemID; }

  void SetBackPackItemClick(BackPackItemClick callBack) { OnBackPackItemClick = std::move(callBack); }
  void SetBackPackItemDoubleClick(BackPackItemCallBack callBack) {
    OnBackPackItemDoubleClick = std::move(callBack);
  }
  void SetBackPackItemExchange(BackPackItemExchange callBack) {
    OnBackPackItemExchange = std::move(callBack);
  }
  void SetBackPackItemGrid(BackPackItemGrid callBack) { OnBackPackItemGrid = std::move(callBack); }
  void SetOnBackPackItemBeginDragCallBack(BackPackItemCallBack callBack) {
    OnBackPackItemBeginDrag = std::move(callBack);
  }
  void SetOnRealBackPackItemBeginDragCallBack(BackPackItemCallBack callBack) {
    OnRealBackPackItemBeginDrag = std::move(callBack);
  }
  void SetOnBackPackItemDragCallBack(BackPackItemOnDrag callBack) {
    OnBackPackItemDrag = std::move(callBack);
  }
  void SetOnBackPackItemEndDragCallBack(BackPackItemCallBack callBack) {
    OnBackPackItemEndDrag = std::move(callBack);
  }
  void SetOnBackPackItemPressDownCallBack(BackPackItemCallBack callBack) {
    OnBackPackItemPressDown = std::move(callBack);
  }
  void SetOnBackPackItemPressUpCallBack(BackPackItemCallBack callBack) {
    OnBackPackItemPressUp = std::move(callBack);
  }
  void SetBackPackItemMoveEmpty(BackPackItemCallBack callBack) {
    OnBackPackItemMoveEmpty = std::move(callBack);
  }
  void SetOnBackPackDiscardCallBack(BackPackItemCallBack callBack) {
    OnBackPackDiscard = std::move(callBack);
  }
  void SetOnBackPackItemEnterCallBack(BackPackItemCallBack callBack) {
    OnBackPackItemEnter = std::move(callBack);
  }
  void SetOnBackPackItemExitCallBack(BackPackItemCallBack callBack) {
    OnBackPackItemExit = std::move(callBack);
  }
  void SetOnCloneBackPackItemBeginDrag(BackPackCloneItemCallBack callBack) {
    OnCloneBackPackItemBeginDrag = std::move(callBack);
  }
  void SetOnCloneBackPackItemDrag(BackPackCloneItemCallBack callBack) {
    OnCloneBackPackItemDrag = std::move(callBack);
  }
  void SetOnCloneBackPackItemEndDrag(BackPackCloneItemCallBack callBack) {
    OnCloneBackPackItemEndDrag = std::move(callBack);
  }

  // Makes this object a clone that stands in for the slot during a drag.
  void SetBelongDragItem(BackPackDragItem& belongDragItem);
  void SendBackPackClickCallBack(bool isMaskResponse) {
    OnBackPackItemClick(mModuleID, mItemID, isMaskResponse);
  }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFocus(bool focused) override;
  void OnPause(bool paused) override;
  void Update() override;

  int mModuleID = 0;
  uint64_t mItemID = 0;
  float DragTime = 0.666f;
  float DoubleClickTime = 0.3f;
  float StartShowTouchProgressTime = 0.2f;
  bool mIsUseCloneDrag = true;
  Handle<SceneObject> mExecuteEventObj;
  Handle<SceneObject> mDragingParentTrans;
  Handle<SceneObject> TouchProgressObj;
  Handle<UiImage> TouchProgressValueImage;

 private:
  friend class BackPackDragItemManager;
  bool IsSlotWithClones() const { return mIsUseCloneDrag && !mCurrentIsClone; }
  void RevertCurrentState();
  void RecoverBlocksRaycasts();
  void ForbidBlocksRaycasts();
  void RevertThisTrans();
  template <class Handler, class... Params>
  void PassEvent(Handle<SceneObject> obj, PointerEvent& data, void (Handler::*call)(Params...));
  Vector2 InDragLayer(const Vector2& screen) const;
  void SetTouchProgress(float value);
  void SetTouchPos(const Vector2& position);
  void EndPress();
  void SendOnBeginDragMsg();
  void SendOnEndDragMsg();
  void MoveUnderDragLayer();

  bool mCurrentIsClone = false;
  Handle<BackPackDragItem> mBelongDragItem;
  Handle<SceneObject> mCurrentParent;
  Vector3 mCurrentLocalPosition;  // Its place in that parent, to which it goes back.
  Handle<UiRect> mRectTransform;
  Handle<UiGroup> mCanvasGroup;
  float mCurrentPressTime = 0;
  bool mCurrentIsPress = false, mCurrentIsDraging = false, mCurrentIsRealDraging = false;
  float mCurrentClickTime = 0;
  int mCurrentClickCount = 0;
  bool mIsClick = false;
  bool mIsSendLuaBeginDrag = false, mIsSendLuaRealBeginDrag = false, mIsSendLuaEndGrag = false,
       mIsSendLuaPressDown = false;
  bool mIsFocus = true, mIsPause = false;
  float CurrentPointDownTime = 0;
  bool CurrentIsPointDown = false, CurrentIsShowTouchProgress = false;

  BackPackItemClick OnBackPackItemClick;
  BackPackItemCallBack OnBackPackItemDoubleClick, OnBackPackItemBeginDrag, OnRealBackPackItemBeginDrag,
      OnBackPackItemEndDrag, OnBackPackItemPressDown, OnBackPackItemPressUp, OnBackPackItemMoveEmpty,
      OnBackPackDiscard, OnBackPackItemEnter, OnBackPackItemExit;
  BackPackItemExchange OnBackPackItemExchange;
  BackPackItemGrid OnBackPackItemGrid;
  BackPackItemOnDrag OnBackPackItemDrag;
  BackPackCloneItemCallBack OnCloneBackPackItemBeginDrag, OnCloneBackPackItemDrag, OnCloneBackPackItemEndDrag;
};

// An empty cell of an inventory grid, onto which items are dropped.
class BackPackGridDragItem : public Component, public ClickHandler, public HoverHandler {
 public:
  void Init(int moduleID, int itemID) {
    mModuleID = moduleID;
    mItemID = itemID;
  }
  void SetBackPackGridClickCallBack(BackPackGridClick callBack) { onBackPackGridClick = std::move(callBack); }
  void SetBackPackGridEnterCallBack(BackPackGridCallBack callBack) {
    OnBackPackGridEnter = std::move(callBack);
  }
  void SetBackPackGridExitCallBack(BackPackGridCallBack callBack) {
    OnBackPackGridExit = std::move(callBack);
  }
  int GetModuleID() const { return mModuleID; }
  int GetItemID() const { return mItemID; }
  Handle<SceneObject> GetObj() const { return Object(); }
  void SendOnBackPackGridClick(bool isMaskResponse) {
    onBackPackGridClick(mModuleID, mItemID, isMaskResponse);
  }

  void OnPointerClick(PointerEvent&) override { SendOnBackPackGridClick(false); }
  void OnPointerEnter(PointerEvent&) override { OnBackPackGridEnter(mModuleID, mItemID); }
  void OnPointerExit(PointerEvent&) override { OnBackPackGridExit(mModuleID, mItemID); }

  int mModuleID = 0, mItemID = 0;
  BackPackGridClick onBackPackGridClick;
  BackPackGridCallBack OnBackPackGridEnter, OnBackPackGridExit;
};

// Marks a place where dropped items are thrown away.
class BackPackDiscard : public Component {};

// A mask over the inventory: drags that start over the list go on to the list, and a click on the mask can be
// traced to the item or grid cell below it.
class BackPackMask : public Component, public DragHandler {
 public:
  void SetIsShield(bool isShield) { mCurrentIsShield = isShield; }
  void SetExecuteScrollObj(Handle<SceneObject> obj) { ExecuteObj = obj; }
  bool IsClickBackPackItem(PointerEvent& data);
  bool CheckIsInScrollInside(const Vector2& press) const;

  void OnEnable() override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  Handle<SceneObject> ExecuteObj;

 private:
  void BlockRaycasts(bool block);

  Handle<UiGroup> mCanvasGroup;
  bool mCurrentIsShield = true;
};

// The idle clones of each module.
class BackPackDragItemManager : public Tracked {
 public:
  static BackPackDragItemManager& Instance();
  static void ClearBackPackDragItemManager();

  Handle<BackPackDragItem> GetDragItem(Handle<BackPackDragItem> dragItem);
  void RecycleDragItem(Handle<BackPackDragItem> dragItem);
  void ClearDragItem() { CachedDragItemMap.clear(); }
  size_t IdleCount(int moduleID) const;

 private:
  std::map<int, std::deque<Handle<BackPackDragItem>>> CachedDragItemMap;
};

}  // namespace qx
