/*
 * Walks the children once with a running left edge and anchors each to the middle of the parent's
 * left side; inactive children and those without a UiRect take up no room.
 */
#include "engine/canvas/ui_layout.h"

#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(UiHorizontalLayout, Component) {
  type.Field("spacing", &UiHorizontalLayout::spacing).Field("padding", &UiHorizontalLayout::padding);
}

void UiHorizontalLayout::LayOut() {
  float x = padding;
  for (SceneObject* child : Object().Children()) {
    if (!child->IsActiveSelf()) continue;
    const Handle<UiRect> rect = child->GetComponent<UiRect>();
    if (!rect) continue;
    const Vector2 size = rect->Size();
    if (rect->AnchorMin() != Vector2(0, 0.5f) || rect->AnchorMax() != Vector2(0, 0.5f))
      rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    // With padding 10 and spacing 5, a child 100 wide with a central pivot goes to x 60, and the
    // next begins at 115.
    const Vector2 at(x + size.x * rect->Pivot().x, (rect->Pivot().y - 0.5f) * size.y);
    if (rect->AnchoredPosition() != at) rect->SetAnchoredPosition(at);
    x += size.x + spacing;
  }
}

}  // namespace qx
