/*
 * Eases a dead unit's body into the slope of the ground over several frames. StartLyDown saves the
 * pose and raises Valid; Update then works out a target from the saved pose and the ground under
 * the markers, and moves part of the way there until EndLyDown stops it. After that
 * m_bAlreadyLyDown blocks another start until Update finds the owner alive or SetOwner is called.
 */
#include "movement/ground/lying_accord_terrain.h"

#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "movement/unit_access.h"
#include "units/unit_base.h"

namespace qx {
namespace {

constexpr int kMostFrames = 30;
constexpr float kBlend = 0.4f;  // Of the remaining way, in each frame.
constexpr float kRayStart = 1.5f, kRayLength = 10000;

}  // namespace

QX_TYPE(LyingAccordTerrain, Component) {
  type.Field("LyDownTop", &LyingAccordTerrain::LyDownTop)
      .Field("LyDownLeft", &LyingAccordTerrain::LyDownLeft)
      .Field("LyDownRight", &LyingAccordTerrain::LyDownRight)
      .Field("DistOffset", &LyingAccordTerrain::DistOffset);
}

// A pooled model must not go on settling where its last unit died.
void LyingAccordTerrain::SetOwner(UnitBase* owner) {
  m_rOwner = owner;
  Valid = m_bAlreadyLyDown = false;
}

void LyingAccordTerrain::StartLyDown() {
  // A repeated call must not save a half-tilted pose as the original one.
  if (Valid || m_bAlreadyLyDown) return;
  Valid = true;
  m_iLyingFrame = 0;
  m_qOrigRot = Object().Rotation();
  m_vOrigPos = Object().Position();
}

void LyingAccordTerrain::EndLyDown() {
  Valid = false;
  m_bAlreadyLyDown = true;
  m_iLyingFrame = 0;
}

void LyingAccordTerrain::Update() {
  // Most bodies are alive and standing, and then the owner's handle need not be asked.
  if ((!Valid && !m_bAlreadyLyDown) || !m_rOwner) return;
  if (Valid) return CalcLyDownRotation();
  if (m_bAlreadyLyDown && !m_rOwner->IsDead()) {
    m_bAlreadyLyDown = false;
    WarnInFrame("LyingAccordTerrain reset");
  }
}

void LyingAccordTerrain::CalcLyDownRotation() {
  if (!LyDownTop || !LyDownLeft || !LyDownRight) return;
  SceneObject& body = Object();
  const auto ground_under = [&](const SceneObject& marker) {
    bool found = false;
    return m_rOwner->GetGroundPos(found, marker.Position(), body.Layer(), m_rOwner->GetDetectLayer(), false,
                                  kRayStart, false);
  };
  const Vector3 top = ground_under(*LyDownTop), left = ground_under(*LyDownLeft),
                right = ground_under(*LyDownRight);
  Vector3 normal = Cross(Normalized(top - left), Normalized(right - left));
  // Which way the cross product points depends on how the markers are arranged, so it is turned to
  // point up.
  if (normal.y < 0) normal = -normal;

  // The tilt is the world's, so it comes after the body's own turn.
  const Quaternion rotation = FromToRotation(kUp, normal) * m_qOrigRot;
  body.SetRotation(Lerp(body.Rotation(), rotation, kBlend));

  const Vector3 center = (top + left + right) / 3.0f;
  const auto hit =
      Physics::Raycast({center + normal, -normal}, kRayLength,
                       UnitBase::GetCommonDetectLayer() & ~MaskOf(body.Layer()), Triggers::Ignore);
  // Counted from the saved position, not the current one, or the shift would be added again in
  // every frame. Without a hit the body heads back to where it started.
  const Vector3 position = m_vOrigPos + (hit ? hit->point + normal * DistOffset - center : kZero);
  body.SetPosition(Lerp(body.Position(), position, kBlend));

  const bool has_settled =
      Angle(body.Rotation(), rotation) < 0.1f && Distance(position, body.Position()) < 0.001f;
  // With a fixed target 1 m away, 0.6 m remains after one frame and under 0.001 m after 14. The
  // frame limit ends the settling even if the target keeps moving with the markers.
  if (++m_iLyingFrame >= kMostFrames || has_settled) EndLyDown();
}

}  // namespace qx
