#include "ui/world/float_up.h"

#include "camera_input/camera/camera_misc.h"
#include "engine/canvas/ui_rect.h"
#include "engine/reflection/declare.h"
#include "ui/world/custom_components_tool.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

QX_TYPE(FloatUp, Component) {
  type.Field("rootRectTransform", &FloatUp::rootRectTransform)
      .Field("rectTransformMove", &FloatUp::rectTransformMove)
      .Field("OffsetPos", &FloatUp::OffsetPos)
      .Field("HorizontalOffset", &FloatUp::HorizontalOffset)
      .Field("VerticalOffset", &FloatUp::VerticalOffset)
      .Field("partID", &FloatUp::partID)
      .Field("m_isFollow", &FloatUp::m_isFollow);
}

void FloatUp::Init(Handle<UiRect> root_canvas, Handle<UiRect> rect_move) {
  CurrentMainCamera = CameraMisc::GetCachedCamera();
  rootRectTransform = root_canvas;
  rectTransformMove = rect_move;
}

void FloatUp::BindUnitPos(uint64_t unit_guid, int off_set_pos, float off_h, float off_v, int part_id) {
  UnBindUnitPos();
  m_UpdateOnce = false;
  CurrentDigGuid = unit_guid;
  OffsetPos = off_set_pos;
  HorizontalOffset = off_h;
  VerticalOffset = off_v;
  partID = part_id;
}

void FloatUp::UnBindUnitPos() {
  CurrentDigGuid = 0;
  CurrentCacheUnitBase = nullptr;
  CurrentCacheUnitVisualBase = nullptr;
}

void FloatUp::LateUpdate() {
  if (CurrentDigGuid == 0) return;
  if (!m_isFollow && m_UpdateOnce) return;
  // A label placed once waits for its unit: the placement is spent only when the unit is there.
  if (UpdatePos() && !m_isFollow) m_UpdateOnce = true;
}

bool FloatUp::UpdatePos() {
  // Looked up again each time: a unit that has left the registry leaves the label where it was.
  const Handle<UnitBase> unit = UnitManager::Instance().GetUnitByDig(CurrentDigGuid);
  if (!unit) return false;
  if (unit != CurrentCacheUnitBase) CurrentCacheUnitVisualBase = nullptr;
  CurrentCacheUnitBase = unit;
  if (!CurrentCacheUnitVisualBase) CurrentCacheUnitVisualBase = CurrentCacheUnitBase->GetUnitVisual();
  // A unit without a visual yet stands at its own position, as a visual without hit shapes does.
  const float height = CurrentCacheUnitVisualBase ? CurrentCacheUnitVisualBase->GetUnitVisualSize().y : 0;
  const Vector3 part = CurrentCacheUnitVisualBase
                           ? CurrentCacheUnitVisualBase->RandomHittedPositionByPartID(partID)
                           : CurrentCacheUnitBase->ClientPosition();
  const float y = OffsetPos == 0   ? part.y + height + VerticalOffset
                  : OffsetPos == 1 ? part.y + height * 0.5f + VerticalOffset
                                   : part.y + VerticalOffset;
  SetPos({part.x, y, part.z});
  return true;
}

void FloatUp::SetPos(const Vector3& pos) {
  if (!rectTransformMove) return;
  const Vector2 ui = CustomComponentsTool::GetUIPosByWorldPos(CurrentMainCamera, rootRectTransform, pos);
  rectTransformMove->SetAnchoredPosition({ui.x + HorizontalOffset, ui.y});
}

void FloatUp::CallPlayAnimation() {
  if (const lua::Value call = std::exchange(OnPlayAnimation, {})) call.Call();
}

}  // namespace qx
