#pragma once

#include <memory>
#include <string>

#include "core/util/no_gc_string.h"
#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/base/ordered_map.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class UiRect;
class UiText;
class UnitBase;

// One thing that a placer points at: a world target, the interface object that it moves, and an arrow.
class CrossPosItemData {
 public:
  CrossPosItemData(std::string id, Handle<SceneObject> itemObj, Handle<SceneObject> targetItem,
                   Handle<SceneObject> arrow, float arrowAngleOffset);
  virtual ~CrossPosItemData() = default;

  const std::string& ID() const { return _ID; }
  bool Valid() const { return _Valid; }
  void SetValid(bool valid) { _Valid = valid; }
  Handle<SceneObject> ItemObj() const { return _ItemObj; }
  // The target object's place when there is one, else the stored one; client coordinates.
  virtual Vector3 TargetPosition() const;
  virtual void SetTargetPosition(const Vector3& position) { _TargetPosition = position; }
  bool IsOutRange() const { return _IsOutRange; }
  void SetIsOutRange(bool out) { _IsOutRange = out; }
  float ArrowAngleOffset() const { return _ArrowAngleOffset; }
  Handle<SceneObject> Arrow() const { return _Arrow; }

 private:
  std::string _ID;
  bool _Valid = true;
  Handle<SceneObject> _ItemObj, _TargetItem;
  Vector3 _TargetPosition;
  bool _IsOutRange = false;
  float _ArrowAngleOffset = 0;
  Handle<SceneObject> _Arrow;
};
class ArenaSceneSignCrossPosItemData : public CrossPosItemData {
 public:
  using CrossPosItemData::CrossPosItemData;
};

namespace CorssPos {

// How a placer puts an item: its position on the canvas, the arrow's angle, and whether it lies outside.
class ICorssPosCompute {
 public:
  virtual ~ICorssPosCompute() = default;
  // `targetScreenPos` is in canvas units from the middle, with the depth in z.
  virtual Vector2 ComputeCorssPos(const Vector3& targetScreenPos, const Vector2& OriginPoint, float H_Radius,
                                  float V_Radius, float& UIAngle, bool& IsOutRange, float speed) = 0;
  virtual void DrawLine(SceneObject* parent, const Vector2& OriginPoint, float H_Radius, float V_Radius) = 0;
  virtual void ClearDrawLine() = 0;
};

// Inside an ellipse around the origin the item sits on its target; outside, it slides along the ellipse
// towards the target's direction, smoothed over frames.
class CorssPosEllipse : public ICorssPosCompute {
 public:
  Vector2 ComputeCorssPos(const Vector3& targetScreenPos, const Vector2& OriginPoint, float H_Radius,
                          float V_Radius, float& UIAngle, bool& IsOutRange, float speed) override;
  void DrawLine(SceneObject*, const Vector2&, float, float) override {}
  void ClearDrawLine() override {}

  // Where the line from the start through the end leaves the ellipse centred at the canvas origin.
  static std::optional<Vector2> LineIntersectEllipse(const Vector2& LineendPoint,
                                                     const Vector2& LinestartPoint, float H_Radius,
                                                     float V_Radius);
  // Degrees from 0 (right) counterclockwise, in [0, 360).
  static float PointToAngle(const Vector2& p1, const Vector2& p2);
  static bool GetOnLine(const Vector2& pos1, const Vector2& pos2, const Vector2& pos3, float& deviation);

  Vector3 mLastScreenPos;
};

}  // namespace CorssPos

// Places any number of items on its canvas, each on its world target or at the rim of an ellipse towards it.
// Canvas units have their origin at the middle and assume 1920 by 1080.
class CrossPosComponent : public Component {
 public:
  enum class E_ComponentType { None, Cube, Ellipse };

  E_ComponentType ComponentType() const { return mComponentType; }
  void SetComponentType(E_ComponentType type);
  void ChangeComponentType(E_ComponentType type);
  void BundItem(std::shared_ptr<CrossPosItemData> item);
  void UpdateItem(std::shared_ptr<CrossPosItemData> item);
  void UpdateTargetPos(const std::string& ID, const Vector3& pos);
  std::shared_ptr<CrossPosItemData> GetItem(const std::string& ID) const;
  bool IsOutRange(const std::string& ID) const;
  void RemoveItem(const std::shared_ptr<CrossPosItemData>& item);
  void RemoveItem(const std::string& ID);
  void RemoveAll() { mCrossPosItemObjs.clear(); }

  void OnStart() override;
  void LateUpdate() override;

  E_ComponentType mComponentType = E_ComponentType::Ellipse;
  Handle<UiRect> OriginPoint;
  float mSpeed = 8;
  Handle<Camera> mCamera;
  OrderedMap<std::string, std::shared_ptr<CrossPosItemData>> mCrossPosItemObjs;
  float H_Radius = 600, V_Radius = 300;
  float mWidth = 1920, mHeight = 1080;
  Handle<UiRect> RootRectTransform;
  std::unique_ptr<CorssPos::ICorssPosCompute> mCorssPos;
};

// A marker that the scripts bind to a place or a unit: it points there from the screen's edge, shows the
// distance, and switches off when the player comes close.
class ArenaSceneSignComponent : public Component {
 public:
  void OnInitArenaSceneSign(Handle<UiRect> rootRect, float screenHeight, float screenWidth);
  void SetOnUnitBindBreakageCallBack(Callback<void(uint64_t)> action) {
    OnUnitBindBreakageCallBack = std::move(action);
  }
  void SetBindShowMinDis(float minShowDis, Handle<UiText> text, Callback<void()> action);
  void BindArenaSceneSignByPos(const Vector3& targetPos, float upOff, const std::string& signID);
  void BindArenaSceneSignByUnit(uint64_t unitDigGuid, float upOff, const std::string& signID);

  void LateUpdate() override;
  void OnDestroy() override;

  Handle<SceneObject> ArrowObj;
  Handle<Camera> CurrentMainCamera;
  std::shared_ptr<ArenaSceneSignCrossPosItemData> CurrentCrossPosData;
  Handle<CrossPosComponent> CurrentCrossPosComponent;
  std::string CurrentCrossPosDataID;
  Handle<UiRect> CurrentRect;
  float ScreenHeight = 0, ScreenWidth = 0;
  float UpOffset = 0;
  NoGCString NoGCStringCompassText;
  int CacheDis = 0;
  float CurrentMinShowDis = 0;
  Handle<UiText> CurrentBindDisText;
  Callback<void()> EnterMinDisCallBack;
  Vector3 TargetPos;  // Client coordinates as of this frame, with the offset; zero while bound to a unit.
  uint64_t TargetUnitDigGuid = 0;
  Handle<UnitBase> CacheTargetUnit, CacheLocalPlayerUnit;
  Callback<void(uint64_t)> OnUnitBindBreakageCallBack;

 private:
  void Bind(const std::string& signID);
  void DistanceStep();

  Vector3 target_server_;  // The bound position in server coordinates, with the offset.
};

}  // namespace qx
