#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Canvas;
class UiGroup;
class UiRect;

// The crosshair of ranged weapons. The scripts set the scatter as an angle, a scale factor and the bow's
// charge; every frame the angle becomes two screen positions through the third-person camera, and the
// crosshair shows whether what lies under it may be attacked.
class AimPointManager : public Component {
 public:
  static void UpdateAimPointScatterParameter(float scatterAngle, float scaleFactor, float chargePercentage,
                                             bool charing);
  static Vector4 GetScatterScreenPos() { return CurrentScatterScreenPos; }
  static float GetScatterScaleFactor() { return ScatterScaleFactor; }
  static float GetChargePercentage() { return ChargePercentage; }
  static bool IsCharing() { return Charging; }
  // Without the local player or the third-person camera the positions keep their last values.
  static void UpdateScatterScreenPosition(float scatterAngle);

  void Update() override;

  // Shown when what lies under the aim may be attacked, and when it may not.
  Handle<SceneObject> EnabledAimPointParentObj, DisabledAimPointParentObj;

  static inline float PreviousScatterAngle = 0;  // Degrees.
  // The aim point (x, y) and a point on the scatter's edge (z, w), in screen pixels.
  static inline Vector4 CurrentScatterScreenPos{0};
  static inline float ScatterScaleFactor = 0, ChargePercentage = 0;
  static inline bool Charging = false;

 private:
  static bool IsAimAllowed();
};

// A crosshair whose lines spread with the scatter on the screen, which fades as the bow charges.
class AimPointScatterStyle1 : public Component {
 public:
  // The point of the rectangle's plane that is seen at a screen position; zero where there is none.
  static Vector3 ScreenPointToLocalPoint(const UiRect& rectTransform, const Vector2& screenPos);

  void OnStart() override;
  void Update() override;

  std::vector<Handle<SceneObject>> AimPointLines;
  Handle<SceneObject> AimPointDotObject;
  bool AimPointDotObjectVisibleBindChargeState = true;  // The dot shows only while the bow charges.
  Handle<UiGroup> AimPointCanvasGroup;
  std::vector<Vector3> AimPointDefaultPosList;  // The lines' local positions at the start.
  Handle<Canvas> CurrentCanvas;
  Handle<UiRect> CurrentRectTransform;
};

}  // namespace qx
