#pragma once

#include "engine/lua/value.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class UiRect;
class UnitBase;
class UnitVisualBase;

// Keeps a label, such as a hit number or a name, over a unit's body part on the canvas, late in every frame
// or once for each binding. The label's own rise and fade are its template's.
class FloatUp : public Component {
 public:
  void Init(Handle<UiRect> root_canvas, Handle<UiRect> rect_move);
  // By the unit's sync id. `off_set_pos` picks the height: 0 above the part by the unit's height, 1 by half
  // of it, anything else the part itself.
  void BindUnitPos(uint64_t unit_guid, int off_set_pos, float off_h, float off_v, int part_id);
  void UnBindUnitPos();
  // False while the unit is not there, which leaves the element where it is.
  bool UpdatePos();
  void SetPos(const Vector3& pos);
  // Calls the stored script function once; nothing stores one yet.
  void CallPlayAnimation();

  bool IsFollow() const { return m_isFollow; }
  void SetIsFollow(bool follow) { m_isFollow = follow; }

  void LateUpdate() override;

  Handle<UiRect> rootRectTransform;  // Its size scales the viewport.
  Handle<UiRect> rectTransformMove;
  Handle<Camera> CurrentMainCamera;
  uint64_t CurrentDigGuid = 0;  // 0 is unbound.
  int OffsetPos = 0;
  float HorizontalOffset = 0, VerticalOffset = 0;
  int partID = 0;
  bool m_isFollow = true;
  bool m_UpdateOnce = false;
  Handle<UnitBase> CurrentCacheUnitBase;
  Handle<UnitVisualBase> CurrentCacheUnitVisualBase;
  lua::Value OnPlayAnimation;
};

}  // namespace qx
