#pragma once

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Trail;
class UiRect;

// Lets scripts and animations clear and colour the trail on its object.
class ClearTrail : public Component {
 public:
  // Without a trail, the colour is not kept.
  void SetStartColor(const Color& color);
  void SetEndColor(const Color& color);
  void Update() override;

  bool ClearTrailNow = false;
  Color TrailStartColor = kWhite, TrailEndColor = kWhite;

 private:
  Trail* FindTrail();

  Handle<Trail> trail_;
};

// Draws a curve from left to right, over and over, with two trails in turn: one fades while the other draws.
class CurveController : public Component {
 public:
  // Throws without two heads and the chosen curve.
  void StartTrail();
  void StopTrail();

  void OnEnable() override { StopTrail(); }
  void FixedUpdate() override;

  std::vector<Curve> AnimationCurveList;
  std::vector<Handle<UiRect>> TrailTransformList;
  float SpeedX = 10;  // Units a second; it must be above 0.
  int CurrentAniIndex = 0;
  float Width = 100, Height = 50;  // Its own rectangle's, if it has one.
  float TotalTime = 0;
  int SamplingCount = 100;

 private:
  void ValidateParameters();
  void ApplySpeed();
  Vector2 SamplePoint(int index) const;
  void StartSweep();
  void ChooseNextTarget();

  Handle<UiRect> CurrentTrailTrans;
  int CurrentTransIndex = 0, CurrentPointIndex = 0;
  float CurrentSpeedX = 0, CurrentSpeedY = 0, CurrentPassTime = 0;
  Vector2 CurrentTargetPoint, NextDir;
};

}  // namespace qx
