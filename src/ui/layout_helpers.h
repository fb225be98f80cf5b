#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiImage;

// Makes its widget cover the whole screen, with a margin, whatever it lies in.
class StretchRectTranform : public Component {
 public:
  void OnEnable() override;
};

// Holds its widget's world rotation.
class KeepRotateAngle : public Component {
 public:
  void Update() override;

  Vector3 KeepEulerAngles;
};

// Keeps a handle at the end of the radial fill of the image on its object.
class RoundImageFillFollow : public Component {
 public:
  void OnCreate() override;
  void Update() override;

  Handle<SceneObject> m_DragTransfrom;
  float Radius = 70, StartAngle = 0;
  bool ClockWise = false;

 private:
  Handle<UiImage> CurrentImage;
};

enum class FillModel { Horizontal, Vertical };
enum class FillOrigin { LeftOrUp, RightOrDown };

// The same for a straight fill.
class LineImageFillFollow : public Component {
 public:
  void OnCreate() override;
  void Update() override;

  Handle<SceneObject> m_DragTransform;
  float StartPos = 0;
  FillModel CurrentFillModel = FillModel::Horizontal;
  FillOrigin CurrentFillOrigin = FillOrigin::LeftOrUp;

 private:
  Handle<UiImage> CurrentImage;
};

}  // namespace qx
