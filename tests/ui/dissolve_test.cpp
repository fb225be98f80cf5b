#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/material.h"
#include "tests/support/engine_test.h"
#include "ui/effects/ui_dissolve.h"

namespace qx {
namespace {

using DissolveTest = EngineTest;

TEST_F(DissolveTest, TheStartPointAndTheFarthestCornerReachTheMaterial) {
  Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
  SceneObject& widget = SceneObject::Create("Picture", canvas.Object());
  widget.AddComponent<UiRect>().SetSize({300, 400});
  UIDefaultDissolve& dissolve = widget.AddComponent<UIDefaultDissolve>();
  Step();  // Without a graphic, nothing to do.
  EXPECT_EQ(dissolve.WorldStartPoint, kZero);

  UiImage& image = widget.AddComponent<UiImage>();
  image.material = MakeAsset<Material>(Shader::BuiltIn("canvas"));
  widget.GetComponent<UIDefaultDissolve>()->Destroy();
  UIDefaultDissolve& fresh = widget.AddComponent<UIDefaultDissolve>();
  fresh.Threshold = 0.25f;
  Step();
  const Vector3 center = widget.Position();
  EXPECT_THAT(Vector3(image.material->GetVector("_StartPoint")), IsNear(center));
  EXPECT_NEAR(image.material->GetFloat("_MaxDistance"), 250, 0.01f);
  EXPECT_FLOAT_EQ(image.material->GetFloat("_Threshold"), 0.25f);
  EXPECT_EQ(image.material->GetFloat("_InvertFactor1"), 0);
  EXPECT_EQ(image.material->GetFloat("_InvertFactor2"), -1);

  fresh.DissolveStartPoint = {0.5f, 0.5f, 0};
  fresh.Invert = true;
  Step();
  EXPECT_THAT(Vector3(image.material->GetVector("_StartPoint")), IsNear(center + Vector3(150, 200, 0)));
  EXPECT_NEAR(image.material->GetFloat("_MaxDistance"), 500, 0.01f);
  EXPECT_EQ(image.material->GetFloat("_InvertFactor1"), 1);
  EXPECT_EQ(image.material->GetFloat("_InvertFactor2"), 1);
}

}  // namespace
}  // namespace qx
