#pragma once

#include "engine/base/callback.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class Canvas;
class InteractiveEffectLifeBarScale;
class UiRect;
class UnitBase;
class UnitVisualBase;
struct InteractiveClientObjectData;

// Keeps a widget of a screen canvas over its anchor in the world, late in each frame: a unit, a client-side
// world object, a scene object or a fixed point. It scales the widget by the local player's distance, and
// tells of the anchor being hidden, leaving a region of the canvas, or passing the greatest distance.
class BindSceneObjPosComponent : public Component {
 public:
  using ChangeCallBack = Callback<void(bool)>;

  void Init(Handle<UiRect> root_canvas, Handle<UiRect> canvas_rect);
  void SetResistChangeCallBack(ChangeCallBack call_back) { OnResistChangeCallBack = std::move(call_back); }
  void SetLimitPosChangeCallBack(ChangeCallBack call_back, float limit_pos_x_left, float limit_pos_x_right,
                                 float limit_pos_up, float limit_pos_down);
  void SetMaxDisChangeCallBack(ChangeCallBack call_back) { OnMaxDisChange = std::move(call_back); }

  // `off_set_pos` picks the height on a unit: 0 its top, 1 its middle, anything else its feet.
  void BindUnitPos(std::string unit_guid, int off_set_pos, float off_h, float off_v);
  void BindClientObjPos(std::shared_ptr<InteractiveClientObjectData> client_object_data, int off_set_pos,
                        float off_h, float off_v);
  void BindTransformPos(Handle<SceneObject> bind_trans, float off_h, float off_v);
  void BindWorldPos(const Vector3& world_pos, float off_h, float off_v);
  void UnBindPos();

  void LateUpdate() override;

  std::string CurrentUnitGuid;
  Handle<UnitBase> CurrentCacheUnitBase;
  Handle<UnitVisualBase> CurrentCacheUnitVisualBase;
  std::shared_ptr<InteractiveClientObjectData> CurrentClientObjectData;
  Handle<SceneObject> CurrentBindTransform;
  Vector3 CurrentBindWorldPos;  // Client coordinates; zero is no point.
  Handle<Camera> CurrentMainCamera;
  Handle<UiRect> CanvasRectTransform;       // Its size maps the viewport to the canvas.
  Handle<UiRect> CurrentRootRectTransform;  // The widget that moves.
  Handle<Canvas> CurrentRootCanvas;
  int OffsetPos = 0;
  float HorizontalOffset = 0;  // Canvas units.
  float VerticalOffset = 0;    // Metres.
  ChangeCallBack OnLimitPosChangeCallBack;
  float LimitPosXLeft = 0, LimitPosXRight = 0, LimitPosUp = 0, LimitPosDown = 0;
  bool CurrentIsLimit = false;
  ChangeCallBack OnResistChangeCallBack;
  bool CurrentIsResist = false;
  Handle<UnitBase> LocalPlayer;
  Handle<InteractiveEffectLifeBarScale> ScaleController;
  ChangeCallBack OnMaxDisChange;
  bool CurrentIsMaxDis = false;

 private:
  enum class Anchor { None, Unit, ClientObject };

  void UpdatePosWithUnit();
  void UpdatePosWithClientObj();
  void UpdatePosWithTransform();
  void UpdatePosWithWorldPos();
  void UpdatePos(const Vector3& world, Anchor anchor);
};

}  // namespace qx
