/*
 * Hands the inventory's drag and drop classes to Lua, so that scripts can set up slots, grid
 * cells, the mask and the clone pool, and hear of the player's actions through callbacks. The
 * strings are the names scripts see, and the member pointers beside them are what runs. The two
 * are independent: a C++ member can be renamed without touching scripts, while a changed string
 * breaks the scripts that use it.
 */
#include "engine/lua/binder.h"
#include "ui/drag_drop/backpack_drag_item.h"

namespace qx {

// Must run before a script uses one of these names. The member pointers are given without a cast,
// so an overload added to a bound method makes its line ambiguous until one is picked here.
void RegisterUiDragDrop() {
  using Item = BackPackDragItem;
  // Update, the life cycle methods and public fields such as DragTime are not bound; scripts pass
  // the times through Init or SetDoubleDragTime. The pointer handlers are, so a script that holds
  // a PointerEvent can run the same code as real input.
  lua::Class<Item>("BackPackDragItem")
      .Method("Init", &Item::Init)
      .Method("SetDoubleDragTime", &Item::SetDoubleDragTime)
      .Method("SetExecuteEventObj", &Item::SetExecuteEventObj)
      .Method("SetDragingParentTrans", &Item::SetDragingParentTrans)
      .Method("GetModuleID", &Item::GetModuleID)
      .Method("GetItemID", &Item::GetItemID)
      .Method("SetBackPackItemClick", &Item::SetBackPackItemClick)
      .Method("SetBackPackItemDoubleClick", &Item::SetBackPackItemDoubleClick)
      .Method("SetBackPackItemExchange", &Item::SetBackPackItemExchange)
      .Method("SetBackPackItemGrid", &Item::SetBackPackItemGrid)
      .Method("SetOnBackPackItemBeginDragCallBack", &Item::SetOnBackPackItemBeginDragCallBack)
      .Method("SetOnRealBackPackItemBeginDragCallBack", &Item::SetOnRealBackPackItemBeginDragCallBack)
      .Method("SetOnBackPackItemDragCallBack", &Item::SetOnBackPackItemDragCallBack)
      .Method("SetOnBackPackItemEndDragCallBack", &Item::SetOnBackPackItemEndDragCallBack)
      .Method("SetOnBackPackItemPressDownCallBack", &Item::SetOnBackPackItemPressDownCallBack)
      .Method("SetOnBackPackItemPressUpCallBack", &Item::SetOnBackPackItemPressUpCallBack)
      .Method("SetBackPackItemMoveEmpty", &Item::SetBackPackItemMoveEmpty)
      .Method("SetOnBackPackDiscardCallBack", &Item::SetOnBackPackDiscardCallBack)
      .Method("SetOnBackPackItemEnterCallBack", &Item::SetOnBackPackItemEnterCallBack)
      .Method("SetOnBackPackItemExitCallBack", &Item::SetOnBackPackItemExitCallBack)
      .Method("SetOnCloneBackPackItemBeginDrag", &Item::SetOnCloneBackPackItemBeginDrag)
      .Method("SetOnCloneBackPackItemDrag", &Item::SetOnCloneBackPackItemDrag)
      .Method("SetOnCloneBackPackItemEndDrag", &Item::SetOnCloneBackPackItemEndDrag)
      .Method("SetBelongDragItem", &Item::SetBelongDragItem)
      .Method("SendBackPackClickCallBack", &Item::SendBackPackClickCallBack)
      .Method("OnBeginDrag", &Item::OnBeginDrag)
      .Method("OnDrag", &Item::OnDrag)
      .Method("OnEndDrag", &Item::OnEndDrag)
      .Method("OnPointerEnter", &Item::OnPointerEnter)
      .Method("OnPointerExit", &Item::OnPointerExit)
      .Method("OnPointerDown", &Item::OnPointerDown)
      .Method("OnPointerUp", &Item::OnPointerUp)
      .Method("OnPointerClick", &Item::OnPointerClick);

  using Grid = BackPackGridDragItem;
  // Scripts reach the three callbacks both through setters and as fields. Both ways write the same
  // member, so the last write wins.
  lua::Class<Grid>("BackPackGridDragItem")
      .Method("Init", &Grid::Init)
      .Method("SetBackPackGridClickCallBack", &Grid::SetBackPackGridClickCallBack)
      .Method("SetBackPackGridEnterCallBack", &Grid::SetBackPackGridEnterCallBack)
      .Method("SetBackPackGridExitCallBack", &Grid::SetBackPackGridExitCallBack)
      .Method("GetModuleID", &Grid::GetModuleID)
      .Method("GetItemID", &Grid::GetItemID)
      .Method("GetObj", &Grid::GetObj)
      .Method("SendOnBackPackGridClick", &Grid::SendOnBackPackGridClick)
      .Method("OnPointerClick", &Grid::OnPointerClick)
      .Method("OnPointerEnter", &Grid::OnPointerEnter)
      .Method("OnPointerExit", &Grid::OnPointerExit)
      .Field("onBackPackGridClick", &Grid::onBackPackGridClick)
      .Field("OnBackPackGridEnter", &Grid::OnBackPackGridEnter)
      .Field("OnBackPackGridExit", &Grid::OnBackPackGridExit);
  // Has no members to bind, but scripts still get the type by its name.
  lua::Class<BackPackDiscard>("BackPackDiscard");

  lua::Class<BackPackMask>("BackPackMask")
      .Method("SetIsShield", &BackPackMask::SetIsShield)
      .Method("SetExecuteScrollObj", &BackPackMask::SetExecuteScrollObj)
      .Method("IsClickBackPackItem", &BackPackMask::IsClickBackPackItem)
      .Method("OnBeginDrag", &BackPackMask::OnBeginDrag)
      .Method("OnDrag", &BackPackMask::OnDrag)
      .Method("OnEndDrag", &BackPackMask::OnEndDrag);

  using Manager = BackPackDragItemManager;
  // ClearBackPackDragItemManager is a static member and takes no object, hence Static where the
  // others use Method.
  lua::Class<Manager>("BackPackDragItemManager")
      .Singleton()
      .Method("GetDragItem", &Manager::GetDragItem)
      .Method("RecycleDragItem", &Manager::RecycleDragItem)
      .Method("ClearDragItem", &Manager::ClearDragItem)
      .Static("ClearBackPackDragItemManager", &Manager::ClearBackPackDragItemManager);
}

}  // namespace qx
