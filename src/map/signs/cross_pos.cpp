/*
 * Keeps interface markers on world targets, or on the rim of an ellipse when the target lies
 * outside it. Each frame the placer projects every valid item's target, converts it to canvas
 * units, lets the ellipse code choose the position, then moves the marker and turns its arrow. A
 * scene sign registers itself as one such item, supplies its target from a place or a unit, and
 * reads back the out-of-range flag to show the arrow. The sign must be initialised before it is
 * bound, since binding registers the item with the placer found there.
 */
#include "map/signs/cross_pos.h"

#include <cmath>

#include "camera_input/camera/camera_misc.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(CrossPosComponent, Component) {
  type.Field("mComponentType", &CrossPosComponent::mComponentType);
  type.Field("OriginPoint", &CrossPosComponent::OriginPoint);
  type.Field("mSpeed", &CrossPosComponent::mSpeed);
  type.Field("H_Radius", &CrossPosComponent::H_Radius);
  type.Field("V_Radius", &CrossPosComponent::V_Radius);
}
QX_TYPE(ArenaSceneSignComponent, Component) { type.Field("ArrowObj", &ArenaSceneSignComponent::ArrowObj); }
QX_ENUM(CrossPosComponent::E_ComponentType, {"None", CrossPosComponent::E_ComponentType::None},
        {"Cube", CrossPosComponent::E_ComponentType::Cube},
        {"Ellipse", CrossPosComponent::E_ComponentType::Ellipse});

// Items

CrossPosItemData::CrossPosItemData(std::string id, Handle<SceneObject> itemObj,
                                   Handle<SceneObject> targetItem, Handle<SceneObject> arrow,
                                   float arrowAngleOffset)
    : _ID(std::move(id)),
      _ItemObj(itemObj),
      _TargetItem(targetItem),
      _ArrowAngleOffset(arrowAngleOffset),
      _Arrow(arrow) {}

Vector3 CrossPosItemData::TargetPosition() const {
  return _TargetItem ? _TargetItem->Position() : _TargetPosition;
}

// The ellipse

namespace CorssPos {

float CorssPosEllipse::PointToAngle(const Vector2& p1, const Vector2& p2) {
  // atan2 yields -180 to 180, so the lower half is shifted: from (0, 0) to (0, -5) it gives -90,
  // returned as 270.
  const float angle = std::atan2(p2.y - p1.y, p2.x - p1.x) * kRadiansToDegrees;
  return angle < 0 ? angle + 360 : angle;
}

bool CorssPosEllipse::GetOnLine(const Vector2& pos1, const Vector2& pos2, const Vector2& pos3,
                                float& deviation) {
  // A point on the segment splits its length exactly; any other makes a detour, which is the
  // deviation. For ends (0, 0) and (10, 0), the point (4, 0) gives 0 and (4, 3) gives about 1.71.
  // It is set on failure too, so that the caller can rank two misses.
  deviation = std::abs(Distance(pos1, pos3) + Distance(pos2, pos3) - Distance(pos1, pos2));
  return deviation <= 0.001f;
}

std::optional<Vector2> CorssPosEllipse::LineIntersectEllipse(const Vector2& LineendPoint,
                                                             const Vector2& LinestartPoint, float H_Radius,
                                                             float V_Radius) {
  const float dx = LineendPoint.x - LinestartPoint.x;
  // The slope form cannot express a vertical line; this and the horizontal case return nothing,
  // and ComputeCorssPos then uses its own rim point.
  if (dx == 0) return std::nullopt;
  const float k = (LineendPoint.y - LinestartPoint.y) / dx;
  if (k == 0) return std::nullopt;
  const float c = LinestartPoint.y - LinestartPoint.x * k;
  const float a2 = H_Radius * H_Radius, b2 = V_Radius * V_Radius;
  // Putting y = kx + c into the ellipse equation gives qx² + px + a2(c² - b2) = 0, with
  // discriminant d. For radii 600 and 300 and a line from (0, 0) to (800, 400), k is 0.5, q is
  // 180000 and p is 0, so x is ±424.3 and the positive root, with y = 212.1, lies on the segment.
  const float q = b2 + k * k * a2, p = 2 * a2 * k * c, d = p * p - 4 * q * a2 * (c * c - b2);
  if (q == 0 || d < 0) return std::nullopt;
  float x = -p / (2 * q);
  if (d > 0) {
    const float x1 = (-p + std::sqrt(d)) / (2 * q), x2 = (-p - std::sqrt(d)) / (2 * q);
    float off1 = 0, off2 = 0;
    if (GetOnLine(LinestartPoint, LineendPoint, {x1, k * x1 + c}, off1)) {
      x = x1;
    } else if (GetOnLine(LinestartPoint, LineendPoint, {x2, k * x2 + c}, off2)) {
      x = x2;
    } else {
      // Neither crossing is on the segment, as when the end is still inside the ellipse. The
      // smaller detour then picks the crossing ahead of the end, not the one behind the start.
      x = off1 < off2 ? x1 : x2;
    }
  }
  return Vector2(x, k * x + c);
}

Vector2 CorssPosEllipse::ComputeCorssPos(const Vector3& targetScreenPos, const Vector2& OriginPoint,
                                         float H_Radius, float V_Radius, float& UIAngle, bool& IsOutRange,
                                         float speed) {
  const float depth = targetScreenPos.z;
  // A point behind the camera projects mirrored.
  const Vector2 p = depth > 0 ? Vector2(targetScreenPos) : -Vector2(targetScreenPos);
  const Vector2 o = OriginPoint;
  const float theta = PointToAngle(o, p);
  const float a2 = H_Radius * H_Radius, b2 = V_Radius * V_Radius;
  Vector2 result;
  // Depth and radii are tested first, so a zero radius never divides. With radii 600 and 300,
  // (300, 150) gives 0.25 + 0.25 and is inside; a point exactly on the rim counts as outside.
  if (depth > 0 && a2 > 0 && b2 > 0 && (o.x - p.x) * (o.x - p.x) / a2 + (o.y - p.y) * (o.y - p.y) / b2 < 1) {
    result = p;
    IsOutRange = false;
    // Remembered unsmoothed, so that a target leaving the ellipse starts its slide from where it
    // was last seen.
    mLastScreenPos = targetScreenPos;
  } else {
    // A target behind the camera is taken below the origin.
    const float y = theta < 180 && depth <= 0 ? -p.y : p.y;
    const Vector3 s = Slerp(mLastScreenPos, Vector3(p.x, y, depth), Clamp01(Time::SmoothDelta() * speed));
    const float radians = theta * kDegreesToRadians;
    const Vector2 rim(o.x + H_Radius * std::cos(radians), o.y + V_Radius * std::sin(radians));
    // The line solver assumes an ellipse centred on the canvas origin, so a shifted origin takes
    // the rim point computed from the angle.
    if (o != Vector2()) {
      result = rim;
    } else {
      result = LineIntersectEllipse(Vector2(s), o, H_Radius, V_Radius).value_or(rim);
    }
    IsOutRange = true;
    mLastScreenPos = s;
  }
  // Measured from the final position, because theta is not the rim point's true direction: at 45
  // degrees with radii 600 and 300 the rim point is (424.3, 212.1), which lies at about 26.6
  // degrees.
  UIAngle = PointToAngle(o, result);
  return result;
}

}  // namespace CorssPos

// The placer

void CrossPosComponent::SetComponentType(E_ComponentType type) {
  if (type != mComponentType) ChangeComponentType(type);
  mComponentType = type;
}

void CrossPosComponent::ChangeComponentType(E_ComponentType type) {
  if (type == E_ComponentType::Ellipse) mCorssPos = std::make_unique<CorssPos::CorssPosEllipse>();
}

void CrossPosComponent::BundItem(std::shared_ptr<CrossPosItemData> item) {
  // Adds the item or replaces the one with the same ID, whereas UpdateItem ignores an ID that is
  // not bound. std::move is a mere cast here, so the ID is read before the assignment empties the
  // pointer.
  if (item) mCrossPosItemObjs[item->ID()] = std::move(item);
}

void CrossPosComponent::UpdateItem(std::shared_ptr<CrossPosItemData> item) {
  if (item && mCrossPosItemObjs.contains(item->ID())) mCrossPosItemObjs[item->ID()] = std::move(item);
}

void CrossPosComponent::UpdateTargetPos(const std::string& ID, const Vector3& pos) {
  if (const auto item = GetItem(ID)) item->SetTargetPosition(pos);
}

std::shared_ptr<CrossPosItemData> CrossPosComponent::GetItem(const std::string& ID) const {
  const auto found = mCrossPosItemObjs.find(ID);
  return found == mCrossPosItemObjs.end() ? nullptr : found->second;
}

bool CrossPosComponent::IsOutRange(const std::string& ID) const {
  const auto item = GetItem(ID);
  return item && item->IsOutRange();
}

void CrossPosComponent::RemoveItem(const std::shared_ptr<CrossPosItemData>& item) {
  // Goes by ID, so it removes whatever item is now bound under it, even if that is a different
  // object.
  if (item) RemoveItem(item->ID());
}

void CrossPosComponent::RemoveItem(const std::string& ID) { mCrossPosItemObjs.erase(ID); }

void CrossPosComponent::OnStart() {
  if (!mCamera) mCamera = CameraMisc::GetCachedCamera();
  if (const Handle<Canvas> canvas = Object().GetComponentInParent<Canvas>(Inactive::Include)) {
    RootRectTransform = canvas->Object().GetComponent<UiRect>();
    if (RootRectTransform) {
      const Vector2 size = RootRectTransform->Size();
      if (size.x > 0 && size.y > 0) {
        mWidth = size.x, mHeight = size.y;
        // The radii are multiplied in place, so this must run once: a canvas 2400 wide turns 600
        // into 750, and a second run would scale that again.
        H_Radius *= mWidth / 1920;
        V_Radius *= mHeight / 1080;
      }
    }
  }
  // Called directly because SetComponentType does nothing when the type is unchanged, and would
  // leave the default ellipse without its computing object.
  ChangeComponentType(mComponentType);
}

void CrossPosComponent::LateUpdate() {
  if (!mCorssPos || !mCamera) return;
  const float screen_width = static_cast<float>(Screen::Width()),
              screen_height = static_cast<float>(Screen::Height());
  if (screen_width <= 0 || screen_height <= 0) return;
  const Vector2 origin = OriginPoint ? Vector2(OriginPoint->Object().LocalPosition()) : Vector2();
  for (const auto& [id, item] : mCrossPosItemObjs) {
    if (!item || !item->Valid()) continue;
    const Vector3 p = mCamera->WorldToScreenPoint(item->TargetPosition());
    // Pixels become canvas units counted from the middle: on a 1280 by 720 screen with a 1920 by
    // 1080 canvas, (960, 540) becomes (480, 270). The depth passes through unchanged, since its
    // sign tells whether the target is in front.
    const Vector3 q(p.x * mWidth / screen_width - mWidth / 2, p.y * mHeight / screen_height - mHeight / 2,
                    p.z);
    float angle = 0;
    bool out = false;
    const Vector2 r = mCorssPos->ComputeCorssPos(q, origin, H_Radius, V_Radius, angle, out, mSpeed);
    if (const Handle<SceneObject> arrow = item->Arrow()) {
      const Vector3 euler = arrow->LocalEulerAngles();
      arrow->SetLocalEulerAngles({euler.x, euler.y, angle + item->ArrowAngleOffset()});
    }
    item->SetIsOutRange(out);
    if (const Handle<SceneObject> marker = item->ItemObj()) marker->SetLocalPosition({r, 0});
  }
}

// The marker

void ArenaSceneSignComponent::OnInitArenaSceneSign(Handle<UiRect> rootRect, float screenHeight,
                                                   float screenWidth) {
  if (!CurrentMainCamera) CurrentMainCamera = CameraMisc::GetCachedCamera();
  CurrentRect = rootRect;
  ScreenHeight = screenHeight;
  ScreenWidth = screenWidth;
  if (!CurrentCrossPosComponent) CurrentCrossPosComponent = Object().GetComponent<CrossPosComponent>();
}

void ArenaSceneSignComponent::SetBindShowMinDis(float minShowDis, Handle<UiText> text,
                                                Callback<void()> action) {
  CurrentMinShowDis = minShowDis;
  CurrentBindDisText = text;
  EnterMinDisCallBack = std::move(action);
}

void ArenaSceneSignComponent::BindArenaSceneSignByPos(const Vector3& targetPos, float upOff,
                                                      const std::string& signID) {
  UpOffset = upOff;
  // LateUpdate reads zero here as no place bound.
  target_server_ = targetPos + Vector3(0, upOff, 0);
  TargetPos = SubSceneManager::ServerToClientPosition(target_server_);
  TargetUnitDigGuid = 0;
  Bind(signID);
}

void ArenaSceneSignComponent::BindArenaSceneSignByUnit(uint64_t unitDigGuid, float upOff,
                                                       const std::string& signID) {
  UpOffset = upOff;
  TargetPos = target_server_ = kZero;
  TargetUnitDigGuid = unitDigGuid;
  Bind(signID);
}

void ArenaSceneSignComponent::Bind(const std::string& signID) {
  CacheTargetUnit = nullptr;
  // The old entry goes before its ID is overwritten; otherwise the placer would keep moving this
  // same object towards the former target as well.
  if (!CurrentCrossPosDataID.empty() && CurrentCrossPosComponent)
    CurrentCrossPosComponent->RemoveItem(CurrentCrossPosDataID);
  // DistanceStep switches the placer off when the player comes close, and a new binding has to
  // revive it.
  if (CurrentCrossPosComponent) CurrentCrossPosComponent->SetEnabled(true);
  CurrentCrossPosDataID = signID;
  // The marker is this object itself, and with no target object the stored position applies, which
  // LateUpdate refreshes. The offset of -90 suits an arrow drawn pointing up: a target straight
  // above has angle 90 and leaves it unrotated.
  CurrentCrossPosData =
      std::make_shared<ArenaSceneSignCrossPosItemData>(signID, &Object(), nullptr, ArrowObj, -90);
  if (CurrentCrossPosComponent) CurrentCrossPosComponent->BundItem(CurrentCrossPosData);
}

void ArenaSceneSignComponent::LateUpdate() {
  if (!CurrentRect || !CurrentCrossPosComponent || !CurrentCrossPosComponent->IsEnabled()) return;
  if (TargetUnitDigGuid != 0) {
    if (!CacheTargetUnit) CacheTargetUnit = UnitManager::Instance().GetUnitByDig(TargetUnitDigGuid);
    UnitBase* unit = CacheTargetUnit.Get();
    // The identifier is compared again because the handle is kept across frames and must still
    // stand for the bound unit.
    if (unit && unit->GetDigGuid() == TargetUnitDigGuid && unit->IsValid() && !unit->IsDead()) {
      if (CurrentCrossPosData)
        CurrentCrossPosData->SetTargetPosition(unit->ClientPosition() + Vector3(0, UpOffset, 0));
      DistanceStep();
    } else {
      // The binding stays and the lookup is retried, so this is called on each frame without a
      // usable unit until something else is bound; the callback must tolerate repeats.
      if (OnUnitBindBreakageCallBack) OnUnitBindBreakageCallBack(TargetUnitDigGuid);
      CacheTargetUnit = nullptr;
    }
  } else if (target_server_ != kZero) {
    // Converted anew each frame, since the floating origin may have moved since the binding; the place may
    // meanwhile lie at the client's origin.
    TargetPos = SubSceneManager::ServerToClientPosition(target_server_);
    if (CurrentCrossPosData) CurrentCrossPosData->SetTargetPosition(TargetPos);
    DistanceStep();
  }
  if (ArrowObj && CurrentCrossPosData) {
    const bool out = CurrentCrossPosData->IsOutRange();
    if (ArrowObj->IsActiveSelf() != out) ArrowObj->SetActive(out);
  }
}

void ArenaSceneSignComponent::DistanceStep() {
  if (!CacheLocalPlayerUnit) CacheLocalPlayerUnit = UnitManager::Instance().GetLocalPlayer();
  if (!CacheLocalPlayerUnit || !CurrentCrossPosData) return;
  // Both points are in server coordinates, and the target includes the upward offset: a unit 4 m
  // away on level ground with an offset of 3 counts as 5 m.
  const float d = Distance(CacheLocalPlayerUnit->Position(),
                           SubSceneManager::ClientToServerPosition(CurrentCrossPosData->TargetPosition()));
  if (CurrentBindDisText) {
    const int n = FloorToInt(d);
    if (n != CacheDis) {
      CacheDis = n;
      CurrentBindDisText->text = NoGCStringCompassText.ToString(n);
    }
    if (!CurrentBindDisText->Object().IsActiveSelf()) CurrentBindDisText->Object().SetActive(true);
  }
  // A minimum of 0 disables the closeness step, as no distance is below it.
  if (d >= CurrentMinShowDis) return;
  if (CurrentCrossPosComponent && CurrentCrossPosComponent->IsEnabled())
    CurrentCrossPosComponent->SetEnabled(false);
  if (ArrowObj && ArrowObj->IsActiveSelf()) ArrowObj->SetActive(false);
  // Comes after the placer is switched off, so that a callback which binds a new target finds its
  // re-enabling intact. Without a new binding LateUpdate returns early from the next frame, which
  // keeps this from repeating.
  if (EnterMinDisCallBack) EnterMinDisCallBack();
}

void ArenaSceneSignComponent::OnDestroy() {
  EnterMinDisCallBack = nullptr;
  OnUnitBindBreakageCallBack = nullptr;
}

}  // namespace qx
