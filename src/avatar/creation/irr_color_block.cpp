/*
 * Turns a ring of colour segments by pointer or by command and keeps the selected index in step
 * with a drag. While dragging, the ring's local z angle is read back as a segment; at the end it
 * is reset and turned to that segment's exact angle. UpdateSelect only sets a target, and Update
 * does the turning over the following frames.
 */
#include "avatar/creation/irr_color_block.h"

#include "engine/base/time.h"
#include "engine/canvas/ui_rect.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(IrrColorBlock, UIDragBase) {
  type.Field("IntervalAngle", &IrrColorBlock::IntervalAngle)
      .Field("m_RotateSpeed", &IrrColorBlock::m_RotateSpeed)
      .Field("CurrentSelectIndex", &IrrColorBlock::CurrentSelectIndex);
}

int IrrColorBlock::SegmentAt(float angle) {
  angle = Repeat(angle, 360);
  const int a = static_cast<int>(std::floor(angle / kSegmentAngle));
  // Here a - 4 is a + 12 - 16, the wrap past the last segment, so the 4 must change along with the
  // two constants. Angle 45 gives 14, and 350 gives 11 before the rounding below makes it 12.
  int index = a + kReferenceSegment > kSegments ? a - 4 : a + kReferenceSegment;
  // The second half of a segment already belongs to the next one.
  if (std::fmod(angle, kSegmentAngle) - kSegmentAngle / 2 > -0.000001f) ++index;
  // Rounding up can pass the end once more: 105 degrees gives 16, then 17, which becomes 1.
  return index > kSegments ? 1 : index;
}

SceneObject& IrrColorBlock::Block() { return m_DragTransfrom ? m_DragTransfrom->Object() : Object(); }

void IrrColorBlock::OnCreate() {
  InitDragBase(true);
  if (!m_DragTransfrom) m_DragTransfrom = Object().GetComponent<UiRect>();
}

void IrrColorBlock::OnDestroy() {
  UIDragBase::OnDestroy();
  CheckSelectAction = nullptr;
}

void IrrColorBlock::OnBeginDrag(PointerEvent& event_data) {
  UIDragBase::OnBeginDrag(event_data);
  // Stops a turn in progress, which Update would otherwise keep applying against the pointer.
  isStartRotate = false;
}

void IrrColorBlock::OnDrag(PointerEvent& event_data) {
  UIDragBase::OnDrag(event_data);
  if (m_Container) {
    const Vector2 center = m_Container->LocalToScreen({0, 0});
    // Both vectors run from the pointer to the centre, the second from a pointer moved on by
    // delta. Reversing both leaves the angle between them the same.
    const Vector2 from = center - event_data.position, to = from - event_data.delta;
    SceneObject& block = Block();
    block.SetRotation(block.Rotation() * FromToRotation({from, 0}, {to, 0}));
  }
  OnDragEvent();
}

void IrrColorBlock::OnDragEvent() {
  CurrentSelectIndex = SegmentAt(Block().LocalEulerAngles().z);
  if (CheckSelectAction) CheckSelectAction(CurrentSelectIndex);
}

void IrrColorBlock::OnEndDrag(PointerEvent& event_data) {
  UIDragBase::OnEndDrag(event_data);
  // UpdateInitSelect turns from the present rotation, so the dragged angle must be cleared first
  // or the two would add up. With an interval of 22.5, segment 14 lands at 45 degrees.
  Block().SetLocalRotation(kIdentity);
  UpdateInitSelect(CurrentSelectIndex);
}

void IrrColorBlock::UpdateInitSelect(int index) {
  SceneObject& block = Block();
  block.SetLocalRotation(block.LocalRotation() * Euler({0, 0, AngleOfSegment(index)}));
}

void IrrColorBlock::UpdateSelect(int index) {
  isStartRotate = false;
  Block().SetLocalRotation(kIdentity);
  mDestAngle = AngleOfSegment(index);
  isStartRotate = true;
}

void IrrColorBlock::ResetRotation() { Block().SetLocalRotation(kIdentity); }

void IrrColorBlock::Update() {
  if (!isStartRotate) return;
  SceneObject& block = Block();
  const float angle = LerpAngle(block.LocalEulerAngles().z, mDestAngle, m_RotateSpeed * Time::SmoothDelta());
  block.SetLocalEulerAngles({0, 0, angle});
  // Each frame covers only a share of what remains, so the turn nears its target without quite
  // meeting it; the last stretch is set exactly.
  if (std::abs(DeltaAngle(block.LocalEulerAngles().z, mDestAngle)) < kArrival) {
    isStartRotate = false;
    block.SetLocalEulerAngles({0, 0, mDestAngle});
  }
}

}  // namespace qx
