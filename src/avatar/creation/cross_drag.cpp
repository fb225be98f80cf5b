/*
 * Turns the handle's place on a two-axis pad into two face values, and back. The drag base reports
 * the phases of a drag through callbacks set in OnCreate; each step converts the position to
 * xValue and yValue and hands them to the blend shape. Scripts get the old values when a press or
 * drag begins and the settled ones when it ends. SetNormalValue runs the other way, from stored
 * values to the handle.
 */
#include "avatar/creation/cross_drag.h"

#include "avatar/bake_blend_shape.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(CrossDrag, UIDragBase) {
  type.Field("xValue", &CrossDrag::xValue)
      .Field("yValue", &CrossDrag::yValue)
      .Field("mBoneID1", &CrossDrag::mBoneID1)
      .Field("mBoneID2", &CrossDrag::mBoneID2);
}

namespace {

// From the pad's centre to 0 .. 1 across it. A pad without extent has its handle in the middle.
float AlongArea(float pos, uint32_t half_extent) {
  // With a half extent of 100, position -100 gives 0, 0 gives 0.5 and 50 gives 0.75.
  const float half = static_cast<float>(half_extent);
  return half > 0 ? (pos + half) / (2 * half) : 0.5f;
}

}  // namespace

void CrossDrag::OnCreate() {
  InitDragBase(false);
  mCrossSliderBg = Object().GetComponent<UiGroup>();
  if (m_DragTransfrom) mCrossSliderTouch = m_DragTransfrom->Object().Find("CrossSliderTouch");
  const Handle<CrossDrag> self(this);
  DragBeginCallBack = [self](Vector2 pos) {
    if (self) self->OnBeginDragCallBack(pos);
  };
  DragEventCallBack = [self](Vector2 pos) {
    if (self) self->SetBondsValueDragEvent(pos);
  };
  DragEndEventCallBack = [self](Vector2 pos) {
    if (self) self->OnDragEndEventCallBack(pos);
  };
}

void CrossDrag::OnDestroy() {
  UIDragBase::OnDestroy();
  CrossDragPlayRoleActionStopCallBack = nullptr;
  SaveDataDelegate = nullptr;
  CrossDragLocalizedDelegate = nullptr;
}

// A name that is not found leaves the emitter set before in place.
void CrossDrag::InitPartical(const std::string& particalName) {
  if (!m_DragTransfrom) return;
  if (const Handle<SceneObject> found = m_DragTransfrom->Object().Find(particalName))
    mDragParticle = found->GetComponent<ParticleEmitter>();
}

void CrossDrag::ShowTouch(bool shown) {
  if (mCrossSliderBg) mCrossSliderBg->alpha = shown ? kHeldAlpha : kRestAlpha;
  if (mCrossSliderTouch) mCrossSliderTouch->SetActive(shown);
  if (!mDragParticle) return;
  if (shown) {
    mDragParticle->Play();
  } else {
    mDragParticle->Stop();
  }
}

// Makes one call per feature, the horizontal one first. It runs on both drag end and pointer
// release, so a listener can get the same pair twice.
void CrossDrag::ReportValues() {
  if (!CrossDragLocalizedDelegate) return;
  CrossDragLocalizedDelegate(mBoneID1, xValue);
  CrossDragLocalizedDelegate(mBoneID2, yValue);
}

void CrossDrag::ResetComponent() { ShowTouch(false); }

void CrossDrag::OnBeginDragCallBack(Vector2) {
  ShowTouch(true);
  // After a press this can be the second save of one gesture: OnPointerDown saves before the
  // handle jumps, this one sends whatever the pad holds by then.
  if (SaveDataDelegate) SaveDataDelegate(xValue, yValue, true);
}

void CrossDrag::OnDragEndEventCallBack(Vector2) {
  ShowTouch(false);
  ReportValues();
}

void CrossDrag::SetBondsValueDragEvent(Vector2 pos) {
  // Without a blend shape the step is dropped whole: xValue and yValue keep their old numbers too.
  if (!blendShape) return;
  xValue = AlongArea(pos.x, HalfDragAreaWidth);
  yValue = AlongArea(pos.y, HalfDragAreaHeight);
  SetBondsValue(xValue, yValue);
}

void CrossDrag::SetBakeBlendShapeAndID(Handle<BakeBlendShape> blend_shape, int value1, int value2) {
  blendShape = std::move(blend_shape);
  mBoneID1 = value1;
  mBoneID2 = value2;
}

void CrossDrag::SetBondsValue(float x_value, float y_value) {
  if (!blendShape) return;
  blendShape->UpdateFaceBones(mBoneID1, x_value);
  blendShape->UpdateFaceBones(mBoneID2, std::max(y_value, 0.0f));
  // Comes last, once both features have their new values, so the face is updated once for the
  // pair.
  blendShape->UpdateFaceBones();
}

// A y of -0.2 is stored and reported as such, while the face gets 0.
void CrossDrag::SetNormalValue(float x_value, float y_value) {
  xValue = x_value;
  yValue = y_value;
  SetBondsValue(x_value, y_value);
  if (!m_DragTransfrom) return;
  SceneObject& handle = m_DragTransfrom->Object();
  const float width = static_cast<float>(HalfDragAreaWidth), height = static_cast<float>(HalfDragAreaHeight);
  // The inverse of AlongArea: 0.75 on a half width of 100 puts the handle at 50. Its depth is
  // kept.
  handle.SetLocalPosition({(2 * x_value - 1) * width, (2 * y_value - 1) * height, handle.LocalPosition().z});
}

std::string CrossDrag::GetCurrentValue() const { return FloatText(xValue) + "|" + FloatText(yValue); }

void CrossDrag::OnPointerDown(PointerEvent& event_data) {
  // Must precede the drag step, which overwrites the values that are being saved.
  if (SaveDataDelegate) SaveDataDelegate(xValue, yValue, true);
  // The handle jumps to the pointer, and the face follows.
  UIDragBase::OnDrag(event_data);
  if (CrossDragPlayRoleActionStopCallBack) CrossDragPlayRoleActionStopCallBack(true);
}

void CrossDrag::OnPointerUp(PointerEvent&) {
  ReportValues();
  if (CrossDragPlayRoleActionStopCallBack) CrossDragPlayRoleActionStopCallBack(false);
  if (OnPointUpDelegate) OnPointUpDelegate();
}

}  // namespace qx
