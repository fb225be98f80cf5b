#include "ui/effects/detent.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/physics/physics_2d.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class DetentTest : public EngineTest {
 protected:
  DetentTest() {
    template_.AddComponent<UiImage>().GetRect().SetSize({10, 20});
    chain_ = chain_object_.AddComponent<Detent>();
    for (UiRect* marker : {&left_, &right_}) marker->SetAnchors(kZero, kZero);
    manager_ = chain_object_.AddComponent<DetentManager>();
    manager_->L = left_;
    manager_->R = right_;
  }
  void Ends(float spacings) {
    left_.Object().SetLocalPosition({0, 0, 0});
    right_.Object().SetLocalPosition({spacings * 20, 0, 0});
    Step();
  }
  int Shown() const {
    int shown = 0;
    for (const auto& point : chain_->PointList) shown += point->active();
    return shown;
  }

  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  SceneObject& chain_object_ = SceneObject::Create("Chain", canvas_.Object());
  SceneObject& template_ = SceneObject::Create("Link", chain_object_);
  UiRect& left_ = SceneObject::Create("L", chain_object_).AddComponent<UiRect>();
  UiRect& right_ = SceneObject::Create("R", chain_object_).AddComponent<UiRect>();
  Handle<Detent> chain_;
  Handle<DetentManager> manager_;
};

TEST_F(DetentTest, WholeSpacingsAreLaidUpToTheLongestChain) {
  EXPECT_FALSE(template_.IsActiveSelf());
  EXPECT_FLOAT_EQ(chain_->SegmentHeight, 20);
  Ends(9.9f);
  EXPECT_EQ(Shown(), 9);
  Ends(10);
  EXPECT_EQ(Shown(), 10);
  EXPECT_EQ(chain_->PointList[3]->RootObj->Name(), "Segment_3");
  EXPECT_THAT(chain_->PointList[0]->RootObj->LocalPosition(), IsNear(Vector3(10, 0, 0), 0.5f));

  chain_->MaxLength = 50;
  Ends(60);
  EXPECT_EQ(Shown(), 50);
  EXPECT_THAT(chain_->RightP, IsNear(Vector2(1000, 0)));
  EXPECT_THAT(chain_->RightOff, IsNear(Vector2(200, 0)));
  chain_->PointList[0]->RootObj->SetName("Untouched");
  Step(3);
  EXPECT_EQ(chain_->PointList[0]->RootObj->Name(), "Untouched");

  Ends(5);
  EXPECT_EQ(Shown(), 5);
  EXPECT_EQ(chain_->PointList.size(), 50u);
  chain_->Clear();
  EXPECT_EQ(chain_->PointList.size(), 5u);
}

TEST_F(DetentTest, AnImpulseDrivesTheMiddleOfAPinnedChainOrItsFreeEnd) {
  Ends(6);
  manager_->Force = {0, 30};
  Step();
  EXPECT_GT(chain_->PointList[3]->RigidBody2D->Velocity().y, 0);
  EXPECT_GT(chain_->PointList[3]->RigidBody2D->Velocity().y, chain_->PointList[5]->RigidBody2D->Velocity().y);
  Step(5);  // Only a change of the force pushes again.
  EXPECT_EQ(manager_->CurrentForce, Vector2(0, 30));

  chain_->FixedRight = false;
  Ends(7);
  manager_->Force = {0, -30};
  Step();
  EXPECT_LT(chain_->PointList[6]->RigidBody2D->Velocity().y, 0);
  manager_->SingleGravityScale = 4;
  Step();
  EXPECT_EQ(chain_->PointList[6]->RigidBody2D->gravity_scale, 4);
}

TEST_F(DetentTest, AHangingChainKeepsItsLinksTogether) {
  Physics2D::gravity = {0, -400};
  chain_->FixedRight = false;
  Ends(8);
  Step(150);
  const Vector3 pin = chain_object_.TransformPoint(kZero);
  const auto& points = chain_->PointList;
  // It has swung down from the pin, and each link still meets the next.
  EXPECT_LT(points[7]->RootObj->Position().y, pin.y - 60);
  for (size_t i = 0; i + 1 < 8; ++i) {
    const Vector3 upper = points[i]->RootObj->TransformPoint({0, 10, 0});
    const Vector3 lower = points[i + 1]->RootObj->TransformPoint({0, -10, 0});
    EXPECT_LT(Distance(upper, lower), 1.5f) << i;
  }
  EXPECT_LT(Distance(points[0]->RootObj->TransformPoint({0, -10, 0}), pin), 1.5f);
}

}  // namespace
}  // namespace qx
