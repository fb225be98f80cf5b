/*
 * Makes the pass-through masks and the registry of their receivers known to Lua. Scripts reach the
 * registry through static functions, and the components through their setters and pointer
 * handlers.
 */
#include "engine/lua/binder.h"
#include "ui/mask/pass_click_event.h"

namespace qx {

void RegisterUiMasks() {
  using Group = PassEventGroupIDType;
  using Object = Handle<SceneObject>;
  // Gives scripts the group values that the functions below take first.
  lua::Enum<Group>("PassEventGroupIDType");
  lua::Module("PassEventManager")
      .Static("RegisterReceiverPassEvent", &PassEventManager::RegisterReceiverPassEvent)
      .Static("UnRegisterReceiverPassEvent", &PassEventManager::UnRegisterReceiverPassEvent)
      .Static("CheckIsPassEvent",
              [](Group group, Object object) { return PassEventManager::CheckIsPassEvent(group, object); })
      .Static("CheckIsPassEvent", [](const std::vector<Group>& groups, Object object) {
        // The C++ function sees the list through a span, which owns nothing. The lambda takes a
        // vector, which holds the groups until the call returns.
        return PassEventManager::CheckIsPassEvent(groups, object);
      });
  // No members are entered: the group of a receiver is a reflected field, set in its data.
  lua::Class<ReceiverPassEvent>("ReceiverPassEvent");

  using Mask = PassClickEventMask;
  // The "Current" callbacks run before the mask looks for a receiver, the "Blank" ones after it
  // found none to pass the event to.
  lua::Class<Mask>("PassClickEventMask")
      .Method("SetCurrentClickCallBack", &Mask::SetCurrentClickCallBack)
      .Method("SetCurrentPassDownCallBack", &Mask::SetCurrentPassDownCallBack)
      .Method("SetCurrentPassUpCallBack", &Mask::SetCurrentPassUpCallBack)
      .Method("SetBlankClickCallBack", &Mask::SetBlankClickCallBack)
      .Method("SetBlankPassDownCallBack", &Mask::SetBlankPassDownCallBack)
      .Method("SetBlankPassUpCallBack", &Mask::SetBlankPassUpCallBack)
      .Method("SetPassObjName", &Mask::SetPassObjName)
      .Method("SetExecuteScrollObj", &Mask::SetExecuteScrollObj)
      .Method("OnPointerClick", &Mask::OnPointerClick)
      .Method("OnPointerDown", &Mask::OnPointerDown)
      .Method("OnPointerUp", &Mask::OnPointerUp)
      .Method("OnBeginDrag", &Mask::OnBeginDrag)
      .Method("OnDrag", &Mask::OnDrag)
      .Method("OnEndDrag", &Mask::OnEndDrag)
      .Method("OnPointerEnter", &Mask::OnPointerEnter)
      .Method("OnPointerExit", &Mask::OnPointerExit);

  // This simpler variant is bound without callbacks and without the enter and exit handlers; it is
  // told a name and a scroll object.
  lua::Class<PassClickEvent>("PassClickEvent")
      .Method("SetPassObjName", &PassClickEvent::SetPassObjName)
      .Method("SetExecuteScrollObj", &PassClickEvent::SetExecuteScrollObj)
      .Method("OnPointerClick", &PassClickEvent::OnPointerClick)
      .Method("OnPointerDown", &PassClickEvent::OnPointerDown)
      .Method("OnPointerUp", &PassClickEvent::OnPointerUp)
      .Method("OnBeginDrag", &PassClickEvent::OnBeginDrag)
      .Method("OnDrag", &PassClickEvent::OnDrag)
      .Method("OnEndDrag", &PassClickEvent::OnEndDrag);
}

}  // namespace qx
