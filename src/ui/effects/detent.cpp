/*
 * Builds a hanging chain out of copies of template images and lets the 2D physics swing it. Init
 * gathers the templates and the spacing, DrawLength then lays as many segments as fit between two
 * points, and AddPoint and AddJoint place and link them. Segments are kept in PointList and
 * reused: a shorter chain only hides its tail, which Clear destroys. DetentManager drives this
 * once a frame from two markers.
 */
#include "ui/effects/detent.h"

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_2d.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(Detent, Component) {
  type.Field("FixedLeft", &Detent::FixedLeft).Field("FixedRight", &Detent::FixedRight);
  type.Field("GravityScale", &Detent::GravityScale).Field("MaxLength", &Detent::MaxLength);
  type.Field("OverlapFactor", &Detent::OverlapFactor);
}

QX_TYPE(DetentManager, Component) {
  type.Field("L", &DetentManager::L).Field("R", &DetentManager::R);
  type.Field("Force", &DetentManager::Force).Field("SingleGravityScale", &DetentManager::SingleGravityScale);
}

void Detent::Point::Show(bool show) {
  if (RootObj && RootObj->IsActiveSelf() != show) RootObj->SetActive(show);
}

bool Detent::Point::active() const { return RootObj && RootObj->IsActiveSelf(); }

// Segments are reused, so speed left from swinging and the pin of a former last segment must go
// before the new laying.
void Detent::Point::Init(const std::string& name, const Vector3& pos, float degrees) {
  if (!RootObj) return;
  RootObj->SetName(name);
  RootObj->SetLocalPosition(pos);
  RootObj->SetLocalRotation(Euler(0, 0, degrees));
  if (RigidBody2D) {
    RigidBody2D->SetVelocity({});
    RigidBody2D->SetAngularVelocity(0);
  }
  if (JointRight) JointRight->SetEnabled(false);
  Show(true);
}

void Detent::Init() {
  Templates.clear();
  const auto is_segment = [&](const SceneObject* child) {
    return std::ranges::any_of(PointList, [&](const auto& point) { return point->RootObj == child; });
  };
  // Copies in PointList are children too, and are left out so that they don't become templates
  // themselves.
  for (SceneObject* child : Object().Children()) {
    if (!child->IsActiveInHierarchy() || is_segment(child)) continue;
    if (const Handle<UiImage> image = child->GetComponent<UiImage>()) Templates.push_back(image);
  }
  // The first template sets the spacing for all. A height of 20 with an OverlapFactor of -0.25
  // gives 15, so neighbours overlap by 5.
  SegmentHeight = Templates.empty() ? 0 : Templates[0]->GetRect().Size().y * (OverlapFactor + 1);
  for (const Handle<UiImage>& image : Templates) {
    SceneObject& segment = image->Object();
    // Body and hinges are put on the template so that its copies come with them; AddPoint takes
    // the first hinge as JointLeft and the second as JointRight.
    Rigidbody2D& body = segment.GetOrAddComponent<Rigidbody2D>();
    // Turning about its end, like a rod of its own size.
    const Vector2 size = image->GetRect().Size();
    // An inertia already set is kept. Mass 1 and size 10 by 20 give (100 + 400) / 12, about 41.7;
    // the lower bound keeps an image without size above zero.
    if (body.inertia <= 0)
      body.inertia = std::max(body.mass * (size.x * size.x + size.y * size.y) / 12, 1e-3f);
    while (segment.GetComponents<HingeJoint2D>().size() < 2) segment.AddComponent<HingeJoint2D>();
    segment.SetActive(false);
  }
}

void Detent::DrawLength(Vector2 l, Vector2 r) {
  // RightP may have been cut short, and RightOff holds the rest, so their sum is the end last
  // asked for. Leaving here matters: laying puts the segments at rest, and doing so in every frame
  // would stop the swing.
  if (l == LeftP && r == RightP + RightOff) return;
  if (!(SegmentHeight > 0) || Templates.empty()) return;
  LeftP = l;
  RightP = r;
  const Vector2 span = RightP - LeftP;
  // Only whole segments are laid. With a spacing of 10, a span of 47 gets 4 segments and leaves 7
  // bare. A span of 600 with MaxLength 50 ends at 500, with 100 in RightOff.
  int n = static_cast<int>(std::floor(Length(span) / SegmentHeight));
  if (n < MaxLength) {
    RightOff = {};
  } else {
    n = std::max(MaxLength, 0);
    const Vector2 end = LeftP + Normalized(span) * (static_cast<float>(n) * SegmentHeight);
    RightOff = r - end;
    RightP = end;
  }
  // Has to go upwards, since AddPoint appends at most one segment and hinges it to the one before.
  for (int i = 0; i < n; ++i) AddPoint(i, false);
  CurrentPointCount = n;
  if (n > 0 && !PointList.empty()) right = PointList[static_cast<size_t>(n - 1)];
  for (size_t i = static_cast<size_t>(n); i < PointList.size(); ++i) PointList[i]->Show(false);
  // AddPoint has just pinned the first segment, so a free left end is released only after the
  // loop.
  if (!FixedLeft && left && left->JointLeft) left->JointLeft->SetEnabled(false);
  if (FixedRight && right && right->JointRight && right->RootObj) {
    // Pinned where its upper end lies now.
    HingeJoint2D& pin = *right->JointRight;
    pin.connected_body = nullptr;
    pin.anchor = {0, SegmentHeight * 0.5f};
    pin.connected_anchor =
        Vector2(Object().InverseTransformPoint(right->RootObj->TransformPoint({pin.anchor, 0})));
    pin.SetEnabled(true);
  }
}

void Detent::AddPoint(int i, bool fix) {
  if (i < 0 || Templates.empty()) return;
  if (static_cast<size_t>(i) >= PointList.size()) {
    const Handle<UiImage>& image = Templates[static_cast<size_t>(i) % Templates.size()];
    if (!image) return;
    SceneObject& copy = image->Object().Clone(Object());
    auto point = std::make_shared<Point>();
    point->RootObj = copy;
    const auto joints = copy.GetComponents<HingeJoint2D>();
    if (joints.size() >= 2) point->JointLeft = joints[0], point->JointRight = joints[1];
    point->RigidBody2D = copy.GetComponent<Rigidbody2D>();
    PointList.push_back(point);
  }
  Point& point = *PointList[static_cast<size_t>(i)];
  // A segment's length runs along its own y axis, hence the 90 degrees taken off: a chain to the
  // right has angle 0 and its segments are turned by -90. Centres lie half a spacing in, so with a
  // spacing of 10 segment 2 sits at 25 and covers 20 to 30.
  const float angle = std::atan2(RightP.y - LeftP.y, RightP.x - LeftP.x);
  const Vector2 along(std::cos(angle), std::sin(angle));
  const Vector2 at = LeftP + along * (SegmentHeight * (static_cast<float>(i) + 0.5f));
  point.Init(fmt::format("Segment_{}{}", i, fix ? "_fix" : ""), {at, 0}, glm::degrees(angle) - 90);
  if (i > 0) return AddJoint(i - 1, point);
  left = PointList[0];
  if (HingeJoint2D* joint = point.JointLeft.Get()) {
    joint->SetEnabled(true);
    joint->connected_body = nullptr;
    joint->anchor = {0, -SegmentHeight * 0.5f};
    joint->connected_anchor = LeftP;
  }
}

void Detent::AddJoint(int index, Point& point) {
  if (index < 0 || static_cast<size_t>(index) >= PointList.size()) return;
  if (HingeJoint2D* joint = point.JointLeft.Get()) {
    // Its lower end hangs on the upper end of the one before.
    joint->SetEnabled(true);
    joint->connected_body = PointList[static_cast<size_t>(index)]->RigidBody2D;
    joint->anchor = {0, -SegmentHeight * 0.5f};
    joint->connected_anchor = {0, SegmentHeight * 0.5f};
  }
  // Set again at each laying, which replaces a value ChangeSingleGravityScale gave this segment.
  if (point.RigidBody2D) point.RigidBody2D->gravity_scale = GravityScale;
}

// Picks the segment that pushes act on: a free end, the right one first, or else the middle, which
// is index 3 of 7. Null while there are no segments.
Detent::Point* Detent::Driven() const {
  if (!FixedRight && right) return right.get();
  if (!FixedLeft && left) return left.get();
  const size_t middle = static_cast<size_t>(std::max(CurrentPointCount, 0) / 2);
  return middle < PointList.size() ? PointList[middle].get() : nullptr;
}

void Detent::AddForce(const Vector2& force) {
  if (Point* point = Driven(); point && point->RigidBody2D) point->RigidBody2D->AddImpulse(force);
}

void Detent::ChangeSingleGravityScale(float gravity_scale) {
  if (Point* point = Driven(); point && point->RigidBody2D) point->RigidBody2D->gravity_scale = gravity_scale;
}

void Detent::Clear() {
  const auto first_hidden =
      std::ranges::find_if(PointList, [](const auto& point) { return !point->active(); });
  if (first_hidden == PointList.end()) return;
  for (auto point = first_hidden; point != PointList.end(); ++point) {
    if ((*point)->RootObj) (*point)->RootObj->Destroy();
    // The shared pointers would otherwise keep a destroyed segment as an end, and Driven would
    // choose it.
    if (*point == left) left = nullptr;
    if (*point == right) right = nullptr;
  }
  PointList.erase(first_hidden, PointList.end());
}

void DetentManager::OnCreate() { mDetent = Object().GetComponent<Detent>(); }

// The chain is laid first because laying zeroes the velocities and would wipe out an impulse given
// before it. Force acts once per change, not in each frame. The markers' local positions are taken
// as points in the chain's space, without conversion.
void DetentManager::Update() {
  if (!mDetent) return;
  if (L && R) mDetent->DrawLength(Vector2(L->Object().LocalPosition()), Vector2(R->Object().LocalPosition()));
  if (Force != CurrentForce) {
    CurrentForce = Force;
    mDetent->AddForce(Force);
  }
  if (SingleGravityScale != CurrentSingleGravityScale) {
    CurrentSingleGravityScale = SingleGravityScale;
    mDetent->ChangeSingleGravityScale(SingleGravityScale);
  }
}

}  // namespace qx
