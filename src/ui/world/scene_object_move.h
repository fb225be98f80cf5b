#pragma once

#include <optional>

#include "engine/lua/value.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace qx {

// Slides its object between a closed and an open local position along curves, in fixed steps, and tells the
// scripts when a move ends. The x axis swings sideways by `xOffist` around 0; y and z run from end to end.
class SceneObjectMove : public Component {
 public:
  void Init(lua::Value func) { OnMoveComplete = std::move(func); }
  void Open();
  void Close();

  void FixedUpdate() override;
  void OnDestroy() override { OnMoveComplete = {}; }

  Vector3 StartPos, EndPos;                     // Closed and open, in local space.
  std::optional<Curve> xCurve, yCurve, zCurve;  // Over the share of the move's time; all three are needed.
  float xOffist = 0;
  float StartTime = 0;       // Seconds to open.
  float CloseTime = 0;       // Seconds to close.
  float CloseDelayTime = 0;  // Seconds before closing starts.

  Vector3 m_StartPos, m_EndPos;
  bool IsMove = false;
  float elapsedTime = 0, NowDelayTime = 0;
  float delayTime = 0, DurationTime = 0;
  bool isOpen = false;
  lua::Value OnMoveComplete;

 private:
  void Begin();
  void Finish();
};

}  // namespace qx
