/*
 * Keeps the third-person camera behind the attached unit, pulls it in before scenery and works out
 * where the unit aims. OnUpdate blends the parameters towards their set values and casts the ray
 * through the screen centre; OnLateUpdate then turns the view offset and lets Follow move the
 * follow object to the place that GetCamTargetPos finds. The late step reads the blended
 * parameters, so the blend has to come first. GetAimPos uses the same placement, but without the
 * view offset and with a smoothed pull of its own.
 */
#include "camera_input/camera/tpp_camera.h"

#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "core/util/float_compare.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "movement/player/local_player_controller.h"
#include "render/settings/engine_render_settings.h"
#include "units/unit_base.h"
#include "units/visual/charactor_visual.h"

namespace qx {
namespace {

using enum TPPCameraParameterType;

// PushDistance and SwitchCameraPosLerpSpeed have no entry, so InitDefaultParameter leaves them as
// they are.
constexpr std::pair<TPPCameraParameterType, float> kDefaults[] = {{CameraOffsetX, 0},
                                                                  {CameraOffsetY, 1.8f},
                                                                  {CameraOffsetZ, 4},
                                                                  {LookatOffsetX, 1.7f},
                                                                  {LookatOffsetY, 1.7f},
                                                                  {LookAtForwardDist, 20},
                                                                  {CameraLerpSpeed, 12.5f},
                                                                  {CameraOffsetLerpSpeed, 5},
                                                                  {ViewportAngleLerpSpeed, 12.5f},
                                                                  {ColliderJoinedLerpSpeed, 2.5f},
                                                                  {ColliderLeaveLerpSpeed, 2.5f},
                                                                  {FOV, 72.5f},
                                                                  {HorizontalOffsetAngle, 0},
                                                                  {VerticalOffsetAngle, 0},
                                                                  {FadeInSpeed, 6},
                                                                  {PushDistanceLerpSpeed, 1},
                                                                  {PushDistanceLerpSpeedCoefficient, 1},
                                                                  {SensitivityCoefficient, 1}};

// In metres. With a clearance below the near plane's distance, walls are cut open.
constexpr float kClearance = 0.3f;
constexpr float kAimPointRange = 50;
constexpr float kArrivalDistance = 0.02f;

constexpr LayerMask kSolidScenery =
    MaskOf(GameLayer::LAYER_TREEAIN, GameLayer::LAYER_TREE, GameLayer::LAYER_PIECE, GameLayer::LAYER_BUNKER,
           GameLayer::LAYER_BUILDING, GameLayer::LAYER_BUILDING_FAR, GameLayer::LAYER_BUNKER_FAR);

// Reports where a ball, and then a line, are stopped on their way from the character to the camera.
void Probe(const Vector3& from, const Vector3& to, FunctionRef<void(const Vector3&)> blocked_at) {
  const LayerMask layers = TPPCamera::GetCollideLayerMask();
  // Both casts are tried, so blocked_at may run twice, once or not at all. Callers therefore keep
  // the largest pull instead of the last.
  for (const auto& hit : {Physics::SphereCast({from, to - from}, kClearance, Distance(from, to), layers),
                          Physics::Linecast(from, to, layers)}) {
    if (hit && hit->collider && !hit->collider->IsTrigger()) blocked_at(hit->point);
  }
}

}  // namespace

Vector3 TPPCamera::GetScreenAimPointPosition() {
  return Vector3(Screen::Width() / 2, Screen::Height() / 2, 0);
}

int32_t TPPCamera::GetAimPointLayerMask() {
  return kSolidScenery | MaskOf(GameLayer::LAYER_ACTOR, GameLayer::LAYER_PLAYER);
}

// Leaves out actors and players, so characters do not push the camera in. Water does, though the
// aiming ray in OnUpdate passes through it.
int32_t TPPCamera::GetCollideLayerMask() { return kSolidScenery | MaskOf(GameLayer::LAYER_WATER); }

void TPPCamera::AttachToUnit(Handle<UnitBase> unit) {
  // Stored even when null: the camera is then detached and Follow stops running.
  m_AttachedUnit = unit;
  if (!unit) return LogSubsystem::LogError("ERROR !!! TPPCamera Attach Unit Failed Unit is null");

  if (CameraTransform) CameraTransform->SetPosition(unit->ClientPosition());
  CachedLookatPos = GetCamLookatPos(unit->ClientPosition(), view_offset_);
  // A step of one second finishes every blend.
  OnUpdate(1, 1);
  // Has to follow OnUpdate, because it places the camera from the parameters just blended.
  OnLateUpdate(1, 1);
}

// Starts a gradual approach: NextFollowFactor gives partial steps until Follow comes within
// kArrivalDistance of its target. The view turns from look_pos. A second call before arrival
// replaces the waiting callback, which then does not run.
void TPPCamera::EnterTPPCamera(const Vector3& look_pos, Callback<void()> on_arrival) {
  m_IsEnterIn = true;
  EnterInTimer = 0;
  CachedLookatPos = look_pos;
  OnEnterCallback = std::move(on_arrival);
}

void TPPCamera::OnReset() {
  if (CameraTransform) CameraTransform->SetPosition(kZero);
}

void TPPCamera::OnDestroy() {
  m_AttachedUnit = nullptr;
  AimPointTarget = nullptr;
}

// A unit without a visual counts as no subject: its angles read as zero and the camera stays where
// it is.
bool TPPCamera::HasSubject() const {
  return m_AttachedUnit && CurCamera && CameraTransform && m_AttachedUnit->GetUnitVisual();
}

// Parameters

void TPPCamera::InitDefaultParameter() {
  for (const auto& [type, value] : kDefaults) SetParameter(type, value);
}

// OriginalCameraParameter holds the goal and CurrentCameraParameter the value in use. Types past
// WithoutLerpParameterBegin are written to both and count at once; the others wait for
// BlendParameters. That copy comes before UpdateHorizontalFOV, which reads the current value.
// PushDistance restarts its own timer, so it eases in from its present value.
void TPPCamera::SetParameter(TPPCameraParameterType type, float value) {
  const int index = static_cast<int>(type);
  if (!HasIndex(OriginalCameraParameter, index)) return;
  OriginalCameraParameter[index] = value;
  if (type > WithoutLerpParameterBegin) CurrentCameraParameter[index] = value;
  if (type == FOV) UpdateHorizontalFOV();
  if (type == PushDistance) PushDistanceLerpTimer = 0;
}

float TPPCamera::GetParameter(TPPCameraParameterType type) const {
  const int index = static_cast<int>(type);
  return HasIndex(CurrentCameraParameter, index) ? CurrentCameraParameter[index] : 0;
}

void TPPCamera::UpdateHorizontalFOV() {
  if (!CurCamera) return;
  // The FOV parameter is horizontal, while the camera takes a vertical angle. At an aspect of
  // 16:9, 72.5 degrees give tan(36.25) = 0.733, divided by 1.778 = 0.412, and so about 44.8
  // degrees.
  const float half_width = std::tan(GetParameter(FOV) / 2 * kDegreesToRadians);
  CurCamera->field_of_view = 2 * std::atan(half_width / CurCamera->Aspect()) * kRadiansToDegrees;
}

void TPPCamera::BlendParameters(float delta) {
  const float speed = GetParameter(SwitchCameraPosLerpSpeed);
  // A speed of 0 counts as 1, so the blend still finishes after a second.
  ParameterLerpTimer = Clamp01(ParameterLerpTimer + (FloatCompareExtend::EQ(speed, 0) ? 1 : speed) * delta);
  PushDistanceLerpTimer =
      Clamp01(PushDistanceLerpTimer +
              GetParameter(PushDistanceLerpSpeed) * GetParameter(PushDistanceLerpSpeedCoefficient) * delta);

  constexpr int kPush = static_cast<int>(PushDistance);
  for (int i = 0; i <= kPush; ++i) {
    // Each step starts from the current value, not from where the blend began, so the steps
    // compound. From 0 to 10 with the timer at 0.1 and then 0.2, the value goes to 1 and then to
    // 2.8; at 1 it meets the goal.
    CurrentCameraParameter[i] = Lerp(CurrentCameraParameter[i], OriginalCameraParameter[i],
                                     i == kPush ? PushDistanceLerpTimer : ParameterLerpTimer);
  }
}

// Angles

float TPPCamera::GetFaceYaw() const {
  // The cast comes before the division, so a whole-number angle keeps its fraction.
  return HasSubject() ? static_cast<float>(m_AttachedUnit->FaceYaw()) / GameUtil::CALC_MULF : 0;
}

float TPPCamera::GetFacePitch() const {
  return HasSubject() ? static_cast<float>(m_AttachedUnit->FacePitch()) / GameUtil::CALC_MULF : 0;
}

float TPPCamera::GetAimPosFacePitch() const {
  // Stays 10 degrees above the lower limit: with PitchAngleDown at -45, the result is at least
  // -35.
  return std::max(GetFacePitch(), static_cast<float>(GameUtil::PitchAngleDown + 10));
}

float TPPCamera::GetVAngle(float face_pitch, float offset) const {
  if (!HasSubject()) return 0;
  // Looking up is positive for the unit but negative as a rotation, so the limits swap sides too.
  // With limits of 60 and -45, a pitch of 50 plus an offset of 20 gives -70, clamped to -60.
  return Clamp(-(face_pitch + offset), -static_cast<float>(GameUtil::PitchAngleUp),
               -static_cast<float>(GameUtil::PitchAngleDown));
}

bool TPPCamera::ViewportIsRotating(float horizontal_angle, float vertical_angle) const {
  // Tests the blended offset, not the angle asked for, so the answer trails a new setting by some
  // steps.
  return FloatCompareExtend::GT(view_offset_.x, horizontal_angle) ||
         FloatCompareExtend::GT(view_offset_.y, vertical_angle);
}

Quaternion TPPCamera::ViewRotation(const Vector2& view_offset) const {
  // Euler takes the pitch first, while view_offset keeps the horizontal angle in x.
  return Euler(GetVAngle(GetFacePitch(), view_offset.y), GetHAngle(GetFaceYaw(), view_offset.x), 0);
}

// Following

Vector3 TPPCamera::GetCamLookatPos(const Vector3& origin, const Vector2& view_offset, float forward) const {
  if (FloatCompareExtend::EQ(forward, 0)) forward = GetParameter(LookAtForwardDist);
  // The sideways and forward offsets turn with the view, but the height is added along the world's
  // up axis, so pitching does not tilt it.
  return origin + ViewRotation(view_offset) * Vector3(GetParameter(LookatOffsetX), 0, forward) +
         kUp * GetParameter(LookatOffsetY);
}

Vector3 TPPCamera::GetCurrentLookatPos(const Vector2& aim_ik_offset) const {
  // aim_ik_offset has the vertical angle in x, so its components are swapped to the order of a
  // view offset.
  return GetCamLookatPos(CameraTransform ? CameraTransform->Position() : kZero,
                         {aim_ik_offset.y, aim_ik_offset.x});
}

TPPCamera::Placement TPPCamera::GetCamTargetPos(float smooth_delta, const Vector2& view_offset, Use use) {
  const auto* visual =
      HasSubject() ? dynamic_cast<LocalCharactorVisual*>(m_AttachedUnit->GetUnitVisual()) : nullptr;
  if (!visual) return {};

  const Quaternion rotation = ViewRotation(view_offset);
  const Vector3 pivot = visual->GetVisualPos(true) + kUp * camera_offset_.y;
  const Vector3 ideal = pivot + rotation * Vector3(camera_offset_.x, 0, -camera_offset_.z);
  const Vector3 centred = pivot + rotation * Vector3(0, 0, -camera_offset_.z);
  const Vector3 look = GetCamLookatPos(ideal, view_offset), direction = Normalized(look - ideal);
  // How far along the slanting line of sight the character stands.
  const float forward = GetParameter(LookAtForwardDist);
  // The ratio stretches the depth to the slanting line. With the defaults, the look point is 20.14
  // from the camera for 20 forward, so 4 becomes 4.03. A forward distance of 0 would divide by
  // zero, hence the 1.
  const float reach = camera_offset_.z * (forward != 0 ? Distance(look, ideal) / forward : 1);
  const Vector3 ray_origin = ideal + direction * reach;

  // The centred line keeps the character in sight, and the camera's own keeps it out of walls.
  float pull = 0;
  // These hits lie beside the camera's own line, so their distance is projected onto it. A wall
  // 1.5 ahead of the ideal place gives a pull of 1.8, which leaves the clearance between wall and
  // camera.
  Probe(centred + Normalized(look - centred) * reach, centred, [&](const Vector3& point) {
    pull = std::max(pull, std::abs(Dot(point - ideal, direction)) + kClearance);
  });
  Probe(ray_origin, ideal,
        [&](const Vector3& point) { pull = std::max(pull, Distance(point, ideal) + kClearance); });

  const float speed = GetParameter(pull > 0 ? ColliderJoinedLerpSpeed : ColliderLeaveLerpSpeed);
  // View and aim each smooth their own distance, so an aim query with its one-second step does not
  // make the visible camera jump.
  float& distance = CachedCamTargetDistances[use];
  // PushDistance is the least pull, even with nothing in the way. From 0 towards 1.8 at speed 2.5,
  // a step of 0.02 s covers a twentieth, or 0.09.
  distance = Lerp(distance, std::max(pull, GetParameter(PushDistance)), speed * smooth_delta);
  // The ray origin stays level with the character whatever the pull, so aiming skips what stands
  // between character and camera.
  return {ideal + direction * distance, ray_origin};
}

void TPPCamera::OnUpdate(float delta, float) {
  BlendParameters(delta);
  if (!CurCamera) return;
  // The camera still has the pose of the last late step here, so the target belongs to the view
  // last placed.
  const Ray ray = CurCamera->ScreenPointToRay(Vector2(GetScreenAimPointPosition()));
  const auto hit = Physics::Raycast(ray, kAimPointRange, GetAimPointLayerMask(), Triggers::Ignore);
  AimPointTarget = hit ? hit->collider : nullptr;
}

void TPPCamera::OnLateUpdate(float, float smooth_delta) {
  EngineRenderSettings::IsInArena = true;
  const float factor = NextFollowFactor(smooth_delta);
  if (const float speed = GetParameter(ViewportAngleLerpSpeed); FloatCompareExtend::GT(speed, 0)) {
    const Vector2 wanted(GetParameter(HorizontalOffsetAngle), GetParameter(VerticalOffsetAngle));
    view_offset_ = Lerp(view_offset_, wanted, speed * smooth_delta);
  }
  if (HasSubject()) Follow(factor, smooth_delta);
}

float TPPCamera::NextFollowFactor(float smooth_delta) {
  // Outside an entrance the camera goes all the way to its target in each step.
  if (!m_IsEnterIn) return 1;
  EnterInTimer += smooth_delta;
  const float first = GetParameter(FadeInSpeed), top = GetParameter(CameraLerpSpeed);
  // The speed grows with the square of the time. With the defaults of 6 and 12.5 it is 9.25 after
  // one second, a factor of 0.185 for a step of 0.02 s, and reaches the top after about 1.4 s.
  const float speed = first + EnterInTimer * std::max((top - first) * EnterInTimer, 0.0f) * 0.5f;
  return Clamp01(std::min(speed, top) * smooth_delta);
}

void TPPCamera::Follow(float factor, float smooth_delta) {
  // GetCamTargetPos reads camera_offset_, so it has to be refreshed first.
  camera_offset_ = {GetParameter(CameraOffsetX), GetParameter(CameraOffsetY), GetParameter(CameraOffsetZ)};
  const Vector3 target = GetCamTargetPos(smooth_delta, view_offset_, kView).position;
  const Vector3 position = Lerp(CameraTransform->Position(), target, factor);
  // Taken from the place reached, not from the target, so the view keeps its direction while the
  // camera is still on its way.
  CachedLookatPos = Lerp(CachedLookatPos, GetCamLookatPos(position, view_offset_), factor);
  CameraTransform->SetPosition(position);
  CameraTransform->LookAt(CachedLookatPos);

  if (m_IsEnterIn && Distance(position, target) < kArrivalDistance) {
    m_IsEnterIn = false;
    // The flag is cleared and the callback taken out before it runs, so it may itself call
    // EnterTPPCamera without losing the new entrance.
    std::exchange(OnEnterCallback, nullptr)();
  }
}

// Aiming

Vector3 TPPCamera::GetAimPos(float scatter_angle, bool ignore_linecast) {
  const Handle<LocalPlayerController> input = LocalPlayerController::Instance();
  // Without a player controller the distance is 0, which GetCamLookatPos replaces with
  // LookAtForwardDist.
  const float distance = input ? input->BowAimTargetDistance : 0;
  const Placement eye = GetCamTargetPos(1, Vector2(0), kAim);
  return GetAimPos(eye.ray_origin, GetCamLookatPos(eye.position, Vector2(0), distance), scatter_angle,
                   ignore_linecast);
}

Vector3 TPPCamera::GetAimPos(const Vector3& start, const Vector3& end, float scatter_angle,
                             bool ignore_linecast) const {
  if (!m_AttachedUnit) return kZero;
  const Vector3 direction = Normalized(end - start);
  // The scatter is a cone around the line: 3 degrees over 20 metres give a radius of about 1.05. A
  // random angle and distance then pick the point within it.
  const float radius = Distance(start, end) * std::tan(scatter_angle * kDegreesToRadians);
  const Quaternion around = AngleAxis(static_cast<float>(Random::Shared().Range(0, 360)), direction);
  const Vector3 aim = end + around * (Cross(kUp, direction) * Random::Shared().Range(0.0f, radius));
  if (ignore_linecast) return aim;

  const auto hit = Physics::Linecast(start, aim, m_AttachedUnit->GetAttackDetectLayer(), Triggers::Ignore);
  // A hit level with the unit or behind it along the line does not count, and the unobstructed aim
  // point is given.
  return hit && Dot(hit->point - m_AttachedUnit->ClientPosition(), direction) > 0 ? hit->point : aim;
}

Vector4 TPPCamera::UpdateScatterScreenPosition(float scatter_angle, float move_scale_coefficient) const {
  if (!m_AttachedUnit || !m_AttachedUnit->IsLocalPlayer() || !CameraTransform || !CurCamera ||
      CachedLookatPos == kZero)
    return Vector4(0);
  const Vector3 sight = CachedLookatPos - CameraTransform->Position();
  const float spread = std::tan(scatter_angle * move_scale_coefficient * kDegreesToRadians);
  // The cross product is as long as the line of sight when that is level, so multiplying by the
  // tangent gives the cone's radius at the look point. The quarter turn moves the edge from the
  // side to above or below. The result holds the centre in its first two components and the edge
  // in the last two.
  const Vector3 edge = CachedLookatPos + AngleAxis(90, sight) * (Cross(kUp, sight) * spread);
  return {Vector2(CurCamera->WorldToScreenPoint(CachedLookatPos)),
          Vector2(CurCamera->WorldToScreenPoint(edge))};
}

}  // namespace qx
