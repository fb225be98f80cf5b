#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class HingeJoint2D;
class Rigidbody2D;
class UiImage;
class UiRect;

// A chain of image segments laid between two points of its object, each hanging on the one before it, that
// the 2D physics swings. The first may be pinned at the left end, and the last where it lies.
class Detent : public Component {
 public:
  // One segment.
  struct Point {
    void Show(bool show);
    bool active() const;
    // Lays it anew within the chain, at rest and free at its upper end.
    void Init(const std::string& name, const Vector3& pos, float degrees);

    Handle<SceneObject> RootObj;
    Handle<HingeJoint2D> JointLeft, JointRight;
    Handle<Rigidbody2D> RigidBody2D;
  };

  void Init();
  // Lays the chain anew when an end has moved.
  void DrawLength(Vector2 l, Vector2 r);
  void AddPoint(int i, bool fix);
  void AddJoint(int index, Point& point);
  void AddForce(const Vector2& force);
  void ChangeSingleGravityScale(float gravity_scale);
  // Destroys the hidden segments from the first of them on.
  void Clear();

  void OnEnable() override { Init(); }

  bool FixedLeft = true, FixedRight = true;
  float GravityScale = 1;   // Of every segment but the first, 0.1 to 50.
  int MaxLength = 50;       // Segments at most, up to 500.
  float OverlapFactor = 0;  // Spacing is the template's height times one more than this, -1 to 1.

  std::vector<Handle<UiImage>> Templates;
  float SegmentHeight = 0;
  std::vector<std::shared_ptr<Point>> PointList;
  int CurrentPointCount = 0;
  Vector2 LeftP, RightP, RightOff;
  // The first and the last segment in use.
  std::shared_ptr<Point> left, right;

 private:
  Point* Driven() const;
};

// Feeds a Detent with the positions of two markers in every frame, and turns changes of its two values into
// an impulse and a change of gravity.
class DetentManager : public Component {
 public:
  void OnCreate() override;
  void Update() override;

  Handle<UiRect> L, R;
  Vector2 Force;
  float SingleGravityScale = 0;
  Handle<Detent> mDetent;
  Vector2 CurrentForce;
  float CurrentSingleGravityScale = 0;
};

}  // namespace qx
