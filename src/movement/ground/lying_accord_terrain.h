#pragma once

#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace qx {

class UnitBase;

// Tilts a dead body, once for each death, to lie flat on the ground under three markers in its model.
class LyingAccordTerrain : public Component {
 public:
  void SetOwner(UnitBase* owner);
  void StartLyDown();
  void EndLyDown();

  void Update() override;

  // Every step reads these two, and little else while the body stands: they come first, beside the fields
  // that the engine reads to call the step.
  bool Valid = false;  // It is settling now.

 private:
  bool m_bAlreadyLyDown = false;

 public:
  Handle<SceneObject> LyDownTop, LyDownLeft, LyDownRight;
  float DistOffset = 0;  // Metres between the ground and the body.

 private:
  void CalcLyDownRotation();

  Handle<UnitBase> m_rOwner;
  Quaternion m_qOrigRot;
  Vector3 m_vOrigPos;
  int m_iLyingFrame = 0;
};

}  // namespace qx
