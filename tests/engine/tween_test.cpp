#include "engine/tween/tween.h"

#include "engine/canvas/ui_image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/camera_shaker.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using TweenTest = EngineTest;

TEST(Eases, RunFromZeroToOneWithoutJumps) {
  for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
    float last = 0;
    for (int step = 1; step <= 1000; ++step) {
      const float value = Eased(static_cast<Ease>(ease), static_cast<float>(step) / 1000);
      ASSERT_NEAR(value, std::exchange(last, value), 0.02f) << ease << " at " << step;
    }
    EXPECT_EQ(last, 1);
  }
  EXPECT_FLOAT_EQ(Eased(Ease::OutQuad, 0.5f), 0.75f);
}

TEST_F(TweenTest, WaitsMovesAndChains) {
  SceneObject& box = SceneObject::Create("Box");
  UiImage& image = box.AddComponent<UiImage>();
  RunScript(R"(
    local box = SceneObject.FindInScenes("Box")
    Tween.Position(box, Vector3.New(10, 0, 0), 1):SetEase(Ease.Linear):SetDelay(0.2):OnComplete(function()
      Tween.Color(box:GetComponent(UiImage), Color.New(1, 0, 0, 1), 0)
    end))");
  box.SetPosition({2, 0, 0});
  Step(35);
  EXPECT_THAT(box.Position(), IsNear(Vector3(6, 0, 0)));
  EXPECT_EQ(image.color, kWhite);
  Step(27);
  EXPECT_EQ(box.Position(), Vector3(10, 0, 0));
  EXPECT_EQ(image.color, (Color{1, 0, 0, 1}));
}

TEST_F(TweenTest, EndsSilentlyWhenKilledOrOrphaned) {
  SceneObject &kept = SceneObject::Create("Kept"), &doomed = SceneObject::Create("Doomed");
  for (SceneObject* object : {&kept, &doomed}) Tween::Scale(*object, kZero, 0.1f)->OnComplete([] { FAIL(); });
  Step();
  const Vector3 scale = kept.LocalScale();
  Tween::KillAll(kept);
  doomed.Destroy();
  Step(10);
  EXPECT_EQ(kept.LocalScale(), scale);
}

TEST_F(TweenTest, AShakeWaitsSwingsAndLeavesNoOffset) {
  SceneObject& camera = SceneObject::Create("Camera");
  camera.AddComponent<CameraShaker>().Shake(
      {.roughness = 10, .fade_out = 0.5f, .delay = 0.1f, .position_influence = {1, 0, 0}});
  Step(4);
  EXPECT_EQ(camera.LocalPosition(), kZero);
  Step(4);
  EXPECT_NE(camera.LocalPosition().x, 0);
  EXPECT_EQ(camera.LocalPosition().y, 0);
  Step(25);
  EXPECT_EQ(camera.LocalPosition(), kZero);
  EXPECT_EQ(camera.LocalRotation(), kIdentity);
}

}  // namespace
}  // namespace qx
