/*
 * Runs an object's opening and closing moves from the fixed step. Open and Close copy the ends and
 * times into working fields, and Begin snaps the object to the start, even in the middle of
 * another move. FixedUpdate then waits, moves and hands over to Finish.
 */
#include "ui/world/scene_object_move.h"

#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(SceneObjectMove, Component) {
  using T = SceneObjectMove;
  type.Field("StartPos", &T::StartPos).Field("EndPos", &T::EndPos);
  type.Field("xCurve", &T::xCurve).Field("yCurve", &T::yCurve).Field("zCurve", &T::zCurve);
  type.Field("xOffist", &T::xOffist).Field("StartTime", &T::StartTime).Field("CloseTime", &T::CloseTime);
  type.Field("CloseDelayTime", &T::CloseDelayTime);
}

void SceneObjectMove::Open() {
  m_StartPos = StartPos;
  m_EndPos = EndPos;
  delayTime = 0;
  DurationTime = StartTime;
  isOpen = true;
  Begin();
}

void SceneObjectMove::Close() {
  isOpen = false;
  m_StartPos = EndPos;
  m_EndPos = StartPos;
  delayTime = CloseDelayTime;
  DurationTime = CloseTime;
  Begin();
}

void SceneObjectMove::Begin() {
  Object().SetLocalPosition(m_StartPos);
  elapsedTime = 0;
  NowDelayTime = 0;
  IsMove = true;
}

void SceneObjectMove::FixedUpdate() {
  if (!IsMove) return;
  const float step = Time::kFixedDelta;
  NowDelayTime += step;
  // With steps of 0.25 s, a delay of 0.5 and a duration of 1, the second step already moves and
  // the fifth finishes.
  if (NowDelayTime < delayTime) return;
  elapsedTime += step;
  // Tested before the division, so a duration of 0 ends the move here.
  if (elapsedTime >= DurationTime) return Finish();
  if (!xCurve || !yCurve || !zCurve) {
    // Cleared first, so the error is raised once for a move and not at every step.
    IsMove = false;
    throw Error("SceneObjectMove on {} needs all three curves", Object().Name());
  }
  const float u = elapsedTime / DurationTime;
  Object().SetLocalPosition({xCurve->Evaluate(u) * xOffist,
                             m_StartPos.y + (m_EndPos.y - m_StartPos.y) * yCurve->Evaluate(u),
                             m_StartPos.z + (m_EndPos.z - m_StartPos.z) * zCurve->Evaluate(u)});
}

void SceneObjectMove::Finish() {
  Object().SetLocalPosition(m_EndPos);
  elapsedTime = 0;
  NowDelayTime = 0;
  IsMove = false;
  // Called last, so a script may start the next move from here without its state being reset.
  if (OnMoveComplete) OnMoveComplete.Call(isOpen);
}

}  // namespace qx
