/*
 * Converts pointer events to points local to the widget's own rectangle and hands them to optional
 * callbacks. Step and end points are clamped to the drag area, while the begin point is passed on
 * unclamped. InitDragBase has to run first, because without a container no event yields a point
 * and all are ignored.
 */
#include "ui/color/ui_drag_base.h"

#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UIDragBase, Component) {
  type.Field("m_DragTransfrom", &UIDragBase::m_DragTransfrom)
      .Field("HalfDragAreaWidth", &UIDragBase::HalfDragAreaWidth)
      .Field("HalfDragAreaHeight", &UIDragBase::HalfDragAreaHeight);
}

void UIDragBase::InitDragBase(bool is_disable_set_positon) {
  mDisableSetPosition = is_disable_set_positon;
  m_Container = Object().GetComponent<UiRect>();
}

std::optional<Vector2> UIDragBase::LocalPoint(const PointerEvent& event_data) const {
  if (!m_Container) return std::nullopt;
  const Vector2 local = m_Container->ScreenToLocal(event_data.position);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
  return local;
}

// With half extents of 100 and 50, (130, -20) becomes (100, -20). Extents left at 0 pin every
// point to the origin.
Vector2 UIDragBase::ClampToArea(const Vector2& point) const {
  const float width = static_cast<float>(HalfDragAreaWidth), height = static_cast<float>(HalfDragAreaHeight);
  return {Clamp(point.x, -width, width), Clamp(point.y, -height, height)};
}

void UIDragBase::OnBeginDrag(PointerEvent& event_data) {
  const std::optional<Vector2> local = LocalPoint(event_data);
  if (!local) return;
  globalMousePos = *local;
  if (DragBeginCallBack) DragBeginCallBack(*local);
}

void UIDragBase::OnDrag(PointerEvent& event_data) {
  const std::optional<Vector2> local = LocalPoint(event_data);
  if (!local) return;
  globalMousePos = ClampToArea(*local);
  // The handle moves before the callback runs, because UIColorPicker reads the colour from the
  // handle's position.
  if (!mDisableSetPosition && m_DragTransfrom)
    m_DragTransfrom->Object().SetLocalPosition({globalMousePos, 0});
  if (DragEventCallBack) DragEventCallBack(globalMousePos);
}

// Without a local point the end goes unreported.
void UIDragBase::OnEndDrag(PointerEvent& event_data) {
  const std::optional<Vector2> local = LocalPoint(event_data);
  if (!local) return;
  globalMousePos = ClampToArea(*local);
  if (DragEndEventCallBack) DragEndEventCallBack(globalMousePos);
}

void UIDragBase::OnDestroy() {
  DragBeginCallBack = nullptr;
  DragEventCallBack = nullptr;
  DragEndEventCallBack = nullptr;
}

}  // namespace qx
