#pragma once

#include "ui/color/ui_drag_base.h"

namespace qx {

// A ring of 16 colour segments that turns with the pointer around its centre. It tells which segment lies at
// the reference place, snaps to it when the drag ends, and can turn to a chosen segment.
class IrrColorBlock : public UIDragBase {
 public:
  static constexpr int kSegments = 16;
  static constexpr float kSegmentAngle = 360.0f / kSegments;  // For reading the selection.
  static constexpr int kReferenceSegment = 12;                // At angle 0.

  // The segment at a ring angle in degrees, 1 to 16.
  static int SegmentAt(float angle);

  void SetIntervalAngle(float intervalAngle) { IntervalAngle = intervalAngle; }
  // Turns by the segment's angle from where it is now.
  void UpdateInitSelect(int index);
  // Turns to the segment from rest, over a few frames.
  void UpdateSelect(int index);
  void ResetRotation();
  // Reads the segment at the reference place, and tells the scripts.
  void OnDragEvent();

  void OnBeginDrag(PointerEvent& event_data) override;
  void OnDrag(PointerEvent& event_data) override;
  void OnEndDrag(PointerEvent& event_data) override;
  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

  float RotateSpeed() const { return m_RotateSpeed; }
  void SetRotateSpeed(float speed) { m_RotateSpeed = speed; }

  Vector2 mStartPos;
  float mDestAngle = 0;     // Degrees.
  float IntervalAngle = 0;  // Between two segments, in degrees.
  bool isStartRotate = false;
  // The share of the way that the turn goes in a second; past 1 / frame time it arrives at once.
  float m_RotateSpeed = 10;
  int CurrentSelectIndex = kReferenceSegment;
  Callback<void(int)> CheckSelectAction;

  // How near the turn must come to its target to end there, in degrees.
  static constexpr float kArrival = 0.01f;

 private:
  // The object that turns: the handle, which is the block itself.
  SceneObject& Block();
  float AngleOfSegment(int index) const {
    return -IntervalAngle * static_cast<float>(kReferenceSegment - index);
  }
};

}  // namespace qx
