/*
 * Colours and clears the trail on an object, and moves two trail heads along a curve in turn.
 * StartTrail resets the heads and the sampling, starts a sweep and picks its first target. From
 * then on FixedUpdate moves the current head towards the target and asks ChooseNextTarget for
 * another on arrival, which begins a new sweep with the other head once the samples run out. The
 * position in the sweep is kept in the members shared by these methods.
 */
#include "audio_fx/trail_components.h"

#include "engine/base/time.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/ribbons.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(ClearTrail, Component) {
  type.Field("ClearTrailNow", &ClearTrail::ClearTrailNow);
  type.Field("TrailStartColor", &ClearTrail::TrailStartColor)
      .Field("TrailEndColor", &ClearTrail::TrailEndColor);
}

QX_TYPE(CurveController, Component) {
  type.Field("AnimationCurveList", &CurveController::AnimationCurveList);
  type.Field("TrailTransformList", &CurveController::TrailTransformList);
  type.Field("SpeedX", &CurveController::SpeedX).Field("CurrentAniIndex", &CurveController::CurrentAniIndex);
  type.Field("Width", &CurveController::Width).Field("Height", &CurveController::Height);
}

namespace {

// The share of a sweep for which its trail lasts, so that it is gone before its head is used again.
constexpr float kTrailShare = 0.95f;

// Dereferences without a check, so each head must carry a Trail.
Trail& TrailOf(const UiRect& head) { return *head.Object().GetComponent<Trail>(); }

}  // namespace

Trail* ClearTrail::FindTrail() {
  if (!trail_) trail_ = Object().GetComponent<Trail>();
  return trail_.Get();
}

// Field and trail change together, since Update copies the field back to the trail and would undo
// a colour set on the trail alone.
void ClearTrail::SetStartColor(const Color& color) {
  if (FindTrail()) trail_->start_color = TrailStartColor = color;
}

void ClearTrail::SetEndColor(const Color& color) {
  if (FindTrail()) trail_->end_color = TrailEndColor = color;
}

void ClearTrail::Update() {
  if (!FindTrail()) return;
  // Lowers the flag as it reads it, so one request clears once.
  if (std::exchange(ClearTrailNow, false)) trail_->Clear();
  trail_->start_color = TrailStartColor;
  trail_->end_color = TrailEndColor;
}

void CurveController::StartTrail() {
  if (TrailTransformList.size() < 2 || SpeedX <= 0) throw Error("a curve needs two heads and a speed");
  for (const auto& head : TrailTransformList) head->Object().SetActive(true);
  // Must come before StartSweep: it sets SamplingCount, by which SamplePoint divides.
  ValidateParameters();
  StartSweep();
  ChooseNextTarget();
}

void CurveController::StopTrail() {
  for (const auto& head : TrailTransformList) {
    TrailOf(*head).Clear();
    head->Object().SetActive(false);
  }
}

void CurveController::ValidateParameters() {
  CurrentTransIndex = 0;
  if (const auto rect = Object().GetComponent<UiRect>()) {
    Width = rect->Size().x;
    Height = rect->Size().y;
  }
  ApplySpeed();
  for (const auto& head : TrailTransformList) {
    head->SetAnchors({0, 0}, {0, 0});
    head->SetSize({0, 0});
    head->SetAnchoredPosition({0, 0});
    TrailOf(*head).Clear();
  }
  // One sample for each fixed step: a width of 100 at speed 10 with a step of 0.02 s gives about
  // 500.
  SamplingCount = std::max(TruncateToInt(Width / (CurrentSpeedX * Time::kFixedDelta)), 1);
}

void CurveController::ApplySpeed() {
  CurrentSpeedX = SpeedX;
  // A width of 100 at speed 10 takes 10 s, and the trails then last 9.5 s.
  TotalTime = Width / SpeedX;
  for (const auto& head : TrailTransformList) TrailOf(*head).time = TotalTime * kTrailShare;
}

Vector2 CurveController::SamplePoint(int index) const {
  if (!HasIndex(AnimationCurveList, CurrentAniIndex)) throw Error("there is no curve {}", CurrentAniIndex);
  const float t = static_cast<float>(index) / static_cast<float>(SamplingCount);
  return {t * Width, AnimationCurveList[CurrentAniIndex].Evaluate(t) * Height};
}

void CurveController::StartSweep() {
  CurrentPointIndex = 0;
  CurrentPassTime = 0;
  CurrentTransIndex = (CurrentTransIndex + 1) % 2;
  CurrentTrailTrans = TrailTransformList.at(CurrentTransIndex);
  CurrentTrailTrans->SetAnchoredPosition(SamplePoint(0));
  // Cleared after the jump to the start, or the trail would draw a line back across the curve.
  TrailOf(*CurrentTrailTrans).Clear();
}

void CurveController::ChooseNextTarget() {
  // Sample SamplingCount is the right end itself, hence > and not >=.
  if (CurrentPointIndex > SamplingCount) StartSweep();
  // Catches up with time that was lost by stopping at each point.
  CurrentPointIndex = std::max(
      CurrentPointIndex, TruncateToInt(CurrentPassTime / TotalTime * static_cast<float>(SamplingCount)));
  CurrentTargetPoint = SamplePoint(CurrentPointIndex++);

  const Vector2 way = CurrentTargetPoint - CurrentTrailTrans->AnchoredPosition();
  NextDir = Normalized(way);
  const float seconds = way.x / CurrentSpeedX;
  // Climbs in the time that the horizontal way takes: a way of (2, 1) at speed 10 lasts 0.2 s, so
  // this is 5.
  CurrentSpeedY = seconds > 0 ? way.y / seconds : 0;
}

void CurveController::FixedUpdate() {
  if (SpeedX != CurrentSpeedX) ApplySpeed();
  if (!CurrentTrailTrans) return;
  CurrentPassTime += Time::kFixedDelta;
  const Vector2 next =
      CurrentTrailTrans->AnchoredPosition() + Vector2(CurrentSpeedX, CurrentSpeedY) * Time::kFixedDelta;
  // Once the head has passed the target, the rest of the way points against NextDir and the
  // product is no longer positive. The head is then put back on the target.
  const bool has_arrived = Dot(CurrentTargetPoint - next, NextDir) <= 0;
  CurrentTrailTrans->SetAnchoredPosition(has_arrived ? CurrentTargetPoint : next);
  if (has_arrived) ChooseNextTarget();
}

}  // namespace qx
