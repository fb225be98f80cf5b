#pragma once

#include "engine/base/callback.h"
#include "engine/canvas/ui_events.h"
#include "engine/math/vector.h"

namespace qx {

class UiRect;

// Maps the pointer into a rectangular area around its own rectangle's origin, moves a handle there and
// reports the start, each step and the end of a drag with the local point.
class UIDragBase : public Component, public DragHandler {
 public:
  using PointCallBack = Callback<void(Vector2)>;

  void InitDragBase(bool is_disable_set_positon);

  void OnBeginDrag(PointerEvent& event_data) override;
  void OnDrag(PointerEvent& event_data) override;
  void OnEndDrag(PointerEvent& event_data) override;
  void OnDestroy() override;

  Handle<UiRect> m_DragTransfrom;  // Follows the pointer; a child of its own rectangle.
  uint32_t HalfDragAreaWidth = 0, HalfDragAreaHeight = 0;
  Handle<UiRect> m_Container;
  bool mDisableSetPosition = false;

 protected:
  // The pointer's point within the container; none where the pointer cannot be seen on its plane.
  std::optional<Vector2> LocalPoint(const PointerEvent& event_data) const;
  Vector2 ClampToArea(const Vector2& point) const;

  Vector2 globalMousePos;
  PointCallBack DragBeginCallBack, DragEventCallBack, DragEndEventCallBack;
};

}  // namespace qx
