/*
 * Sends taps through ObjectOnClickMonitor to receivers that implement ObjectOnClickInterface. The
 * fixture sets up a main camera, places counting receivers ahead of it and taps the middle of the
 * screen. A tap counts when the first object on its ray belongs to a registered receiver, lies
 * within the distance given to Init and has no interface element over it. The receivers are shared
 * through the monitor's static calls and go when UnInit is called.
 */
#include "interaction/click_monitor.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "tests/camera_input/touch_test.h"

namespace qx {
namespace {

struct Counter : Component, ObjectOnClickInterface {
  void OnClick() override { ++clicks; }
  int clicks = 0;
};

class ClickMonitorTest : public TouchTest {
 protected:
  ClickMonitorTest() {
    SceneObject& eye = SceneObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
  }

  // A receiver whose collider is a child 10 m ahead, in the middle of the screen.
  static Counter& Target(const Vector3& at = {0, 0, 10}) {
    SceneObject& root = SceneObject::Create("Food");
    root.SetPosition(at);
    SceneObject::Create("Mesh", root).AddComponent<BoxCollider>();
    return root.AddComponent<Counter>();
  }
  void Tap() {
    Hold(0, {960, 540});
    Lift(0);
  }
};

TEST_F(ClickMonitorTest, ATapOnAChildColliderReachesItsRegisteredReceiverOnce) {
  Counter& food = Target();
  ObjectOnClickMonitor::AddClieckMonitor(&food);
  // Added twice on purpose: the single click below shows that a duplicate is not called twice.
  ObjectOnClickMonitor::AddClieckMonitor(&food);
  ASSERT_TRUE(Scenes::Find(ObjectOnClickMonitor::kObjectName));
  Tap();
  EXPECT_EQ(food.clicks, 1);

  ObjectOnClickMonitor::RemoveClieckMonitor(&food);
  // The receiver is still in front of the camera, so a count that stays at 1 is due to the removal
  // alone.
  Tap();
  EXPECT_EQ(food.clicks, 1);
}

TEST_F(ClickMonitorTest, IgnoresUnregisteredReceiversFarTargetsAndPressesOnTheInterface) {
  Counter& stranger = Target();
  Counter& far = Target({0, 0, 30});
  ObjectOnClickMonitor::AddClieckMonitor(&far);
  Tap();  // The nearer object takes the ray, and it is not registered.
  EXPECT_EQ(stranger.clicks + far.clicks, 0);

  stranger.Object().Destroy();
  // With the nearer object gone the ray can go on to the one at 30 m, which a distance of 5 does
  // not reach and 100 does.
  ObjectOnClickMonitor::Init(5);
  Tap();
  EXPECT_EQ(far.clicks, 0);
  // A new distance keeps the receivers.
  ObjectOnClickMonitor::Init(100);
  Tap();
  EXPECT_EQ(far.clicks, 1);

  SceneObject& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>().Object();
  SceneObject::Create("Widget", canvas).AddComponent<UiImage>();
  Tap();
  EXPECT_EQ(far.clicks, 1);
}

TEST_F(ClickMonitorTest, UnInitDropsTheReceiversWithTheMonitor) {
  Counter& food = Target();
  ObjectOnClickMonitor::AddClieckMonitor(&food);
  ObjectOnClickMonitor::UnInit();
  Step();
  EXPECT_FALSE(Scenes::Find(ObjectOnClickMonitor::kObjectName));
  // The new monitor starts with no receivers: the old one is still under the tap but has to be
  // added again to hear it.
  ObjectOnClickMonitor::OnCreateClickMonitor();
  Tap();
  EXPECT_EQ(food.clicks, 0);
  EXPECT_THAT(ObjectOnClickMonitor::Instance()->CurrentReceiverOnClick, IsEmpty());
}

}  // namespace
}  // namespace qx
