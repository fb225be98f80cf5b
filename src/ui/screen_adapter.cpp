/*
 * Places a panel's left- and right-anchored children at offsets from the sides of a landscape
 * screen. OnStart turns the strip's pixel width into panel units, collects the children and calls
 * UpdateAnchor. Nothing here watches the orientation, so UpdateAnchor has to be called again after
 * the screen turns.
 */
#include "ui/screen_adapter.h"

#include "core/util/float_compare.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(ScreenAdapter, Component) {
  type.Field("m_OffectPosition", &ScreenAdapter::m_OffectPosition);
  type.Field("m_OffectFixPosition", &ScreenAdapter::m_OffectFixPosition);
}

namespace {

bool IsLeftAnchor(const UiRect& rect) { return rect.AnchorMin().x == 0 && rect.AnchorMax().x == 0; }
bool IsRightAnchor(const UiRect& rect) { return rect.AnchorMin().x == 1 && rect.AnchorMax().x == 1; }

}  // namespace

float ScreenAdapter::SafeHeight() {
  static float strip = 0;
  // A strip of zero is measured again on the next call; once positive, it is kept for the rest of
  // the run.
  if (FloatCompareExtend::LE(strip, 0))
    strip = std::max(static_cast<float>(Screen::Width()) - Screen::SafeArea().width, 0.0f);
  return strip;
}

void ScreenAdapter::OnStart() {
  if (const Handle<UiRect> panel = Object().GetComponent<UiRect>(); panel && SafeHeight() > 0) {
    // A 120 pixel strip on a 2400 pixel screen gives a panel 1600 units wide an offset of 80, and
    // 40 on the other side.
    m_OffectPosition = {panel->Size().x * SafeHeight() / static_cast<float>(Screen::Width()), 0};
    m_OffectFixPosition = m_OffectPosition * 0.5f;
  }
  for (const SceneObject* child : Object().Children()) {
    const Handle<UiRect> rect = child->GetComponent<UiRect>();
    if (rect && (IsLeftAnchor(*rect) || IsRightAnchor(*rect))) m_CacheRectTransformList.push_back(rect);
  }
  UpdateAnchor();
}

void ScreenAdapter::UpdateAnchor() {
  const ScreenOrientation orientation = Screen::Orientation();
  for (const Handle<UiRect>& child : m_CacheRectTransformList) {
    if (!child) continue;
    if (orientation == ScreenOrientation::LandscapeLeft)
      child->SetAnchoredPosition(IsLeftAnchor(*child) ? m_OffectPosition : -m_OffectFixPosition);
    if (orientation == ScreenOrientation::LandscapeRight)
      child->SetAnchoredPosition(IsRightAnchor(*child) ? -m_OffectPosition : m_OffectFixPosition);
  }
}

}  // namespace qx
