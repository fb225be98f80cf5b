/*
 * Places widgets by code: covering the screen, holding a rotation, or keeping a handle at the end
 * of an image's fill. The two followers look up the image on their own object when created and
 * read its fill amount in Update, so whoever changes the fill need not tell them.
 */
#include "ui/layout_helpers.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_ENUM(FillModel, {"Horizontal", FillModel::Horizontal}, {"Vertical", FillModel::Vertical});
QX_ENUM(FillOrigin, {"LeftOrUp", FillOrigin::LeftOrUp}, {"RightOrDown", FillOrigin::RightOrDown});

QX_TYPE(StretchRectTranform, Component) {}
QX_TYPE(KeepRotateAngle, Component) { type.Field("KeepEulerAngles", &KeepRotateAngle::KeepEulerAngles); }

QX_TYPE(RoundImageFillFollow, Component) {
  type.Field("m_DragTransfrom", &RoundImageFillFollow::m_DragTransfrom);
  type.Field("Radius", &RoundImageFillFollow::Radius);
  type.Field("StartAngle", &RoundImageFillFollow::StartAngle);
  type.Field("ClockWise", &RoundImageFillFollow::ClockWise);
}

QX_TYPE(LineImageFillFollow, Component) {
  type.Field("m_DragTransform", &LineImageFillFollow::m_DragTransform);
  type.Field("StartPos", &LineImageFillFollow::StartPos);
  type.Field("CurrentFillModel", &LineImageFillFollow::CurrentFillModel);
  type.Field("CurrentFillOrigin", &LineImageFillFollow::CurrentFillOrigin);
}

// Works once per enabling; a screen size that changes later is taken up the next time.
void StretchRectTranform::OnEnable() {
  constexpr float kMargin = 50;
  const Handle<UiRect> rect = Object().GetComponent<UiRect>();
  const Handle<Canvas> canvas = Object().GetComponentInParent<Canvas>();
  if (!rect || !canvas) return;
  // Dividing by the scale factor turns pixels into canvas units: 1920 by 1080 at a factor of 2 is
  // 960 by 540, and 1010 by 590 with the margin.
  rect->SetExtraSize(Vector2(Screen::Width(), Screen::Height()) / canvas->ScaleFactor() + kMargin);
  Object().SetPosition(canvas->RootCanvas().Object().Position());
}

// Written on each update, as a turning parent would otherwise carry the widget along.
void KeepRotateAngle::Update() { Object().SetEulerAngles(KeepEulerAngles); }

void RoundImageFillFollow::OnCreate() { CurrentImage = Object().GetComponent<UiImage>(); }

void RoundImageFillFollow::Update() {
  if (!m_DragTransfrom || !CurrentImage) return;
  // The sign turns the start angle too. A fill of 0.25 with a StartAngle of 30 gives 120 degrees,
  // or -120 without ClockWise; at a radius of 70 both put the handle at x = -35.
  const float degrees = (CurrentImage->fill_amount * 360 + StartAngle) * (ClockWise ? 1.0f : -1.0f);
  const float radians = degrees * kDegreesToRadians;
  m_DragTransfrom->SetLocalPosition({Radius * std::cos(radians), Radius * std::sin(radians), 0});
  m_DragTransfrom->SetLocalEulerAngles({0, 0, degrees});
}

void LineImageFillFollow::OnCreate() { CurrentImage = Object().GetComponent<UiImage>(); }

void LineImageFillFollow::Update() {
  if (!m_DragTransform || !CurrentImage) return;
  if (CurrentFillOrigin != FillOrigin::LeftOrUp && CurrentFillOrigin != FillOrigin::RightOrDown) return;

  const float sign = CurrentFillOrigin == FillOrigin::LeftOrUp ? 1 : -1;
  const Vector2 filled = CurrentImage->GetRect().Size() * CurrentImage->fill_amount * sign;
  // Starting from the present position keeps the coordinates across the fill as they are.
  Vector3 position = m_DragTransform->LocalPosition();
  if (CurrentFillModel == FillModel::Horizontal) position.x = StartPos + filled.x;
  // Subtracted because a fill from the top grows downwards: an image 100 high and half full puts
  // the handle at StartPos - 50, or StartPos + 50 for RightOrDown.
  if (CurrentFillModel == FillModel::Vertical) position.y = StartPos - filled.y;
  m_DragTransform->SetLocalPosition(position);
}

}  // namespace qx
