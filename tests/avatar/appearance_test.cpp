/*
 * Checks what BakeBlendShape does to a character's look: hair colours, decal fades, the head's
 * emission hint and lookups of animation clips. The fixture loads one character and catches its
 * BakeBlendShape through the ready callback, then swaps in cloned materials. Fades advance only as
 * frames are stepped, so the tests step by a fixed thirtieth of a second and read the materials or
 * the running flags between steps.
 */
#include "avatar/bake_blend_shape.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/state_chart.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/texture.h"
#include "tests/support/clips.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

// A character whose feet stand in for hair, each part with a material of its own.
class Appearance : public UnitsTest {
 protected:
  // The callback is registered before Load and fills face_ during it, so a missing face stops the
  // test here and not at a null pointer later.
  void SetUp() override {
    Charactor& unit = Create<Charactor>(1, CharacterModels());
    static_cast<AvatarVisual&>(*unit.GetUnitVisual()).InitBakeBlendShape([&](BakeBlendShape* ready) {
      face_ = ready;
    });
    Load(unit);
    ASSERT_TRUE(face_);
    // Lookups go by the PartType field, so once the feet's entry is relabelled it is found as Hair
    // and no longer as Foot.
    avatar::BlendShape& feet = *face_->GetBlendShapeInfo(PartType::Foot);
    feet.PartType = PartType::Hair;
    feet.IsApplyBaseColor = false;  // Hair takes no skin.
    // Each part gets a clone, so that a write to one part's material reaches neither the other
    // part nor the shared default.
    for (const PartType part : {PartType::Hair, PartType::Head}) face_->GetBlendShapeInfo(part)->Mat = Own();
  }
  static Ref<Material> Own() { return Material::Default()->Clone(); }
  Ref<Material> HairMaterial() { return face_->GetBlendShapeInfo(PartType::Hair)->Mat; }

  static constexpr double kThirtieth = 1.0 / 30;
  BakeBlendShape* face_ = nullptr;
};

TEST_F(Appearance, HairColoursShowAtOnceOrFadeAndTravelAsText) {
  face_->ApplyHairColorAtColorString("#000000", "#336699");
  // The setter counts from 1: this turns the first colour red and leaves the second at #336699.
  face_->ApplyHairColor({1, 0, 0, 1}, 1, false);
  EXPECT_EQ(face_->GetCurrentHairColor(), "#FF0000|#336699");

  face_->ApplyHairColor({0, 1, 0, 1}, 2, true);
  Step(1, kThirtieth);
  // Index 0 reads the second colour here. The first is pure red with no green, while the second
  // moves from 0.4 (hex 66) towards 1, so a green between the two bounds shows a fade that is
  // under way.
  const Color between = face_->GetCurrentHairColorAtIndex(0);
  EXPECT_GT(between.g, 0.2f);
  EXPECT_LT(between.g, 0.9f);
  EXPECT_TRUE(face_->IsGradientHairColor);
  // The fade ends when the colours meet, even where a share of the difference no longer moves them.
  Step(800, kThirtieth);
  EXPECT_FALSE(face_->IsGradientHairColor);
  EXPECT_EQ(face_->GetCurrentHairColor(), "#FF0000|#00FF00");

  // A text stops the fade and colours only what it names.
  face_->ApplyHairColor({0, 0, 1, 1}, 2, true);
  // No frame has run since the fade towards blue began, so the second colour is still the green of
  // the fade before, and stopping now keeps it there.
  face_->ApplyHairColorAtColorString("#00FF00", "");
  EXPECT_FALSE(face_->IsGradientHairColor);
  Step(5, kThirtieth);
  EXPECT_EQ(face_->GetCurrentHairColor(), "#00FF00|#00FF00");

  // Text that cannot be parsed logs an error and turns the colour it was meant for black; it does
  // not keep the old one.
  face_->ApplyHairColorAtColorString("green-ish", "");
  EXPECT_EQ(face_->GetCurrentHairColor(), "#000000|#00FF00");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("htmlString == green-ish")));

  // Without a hair material both colours read as black, and the two together log a single error.
  face_->GetBlendShapeInfo(PartType::Hair)->Mat = nullptr;
  EXPECT_EQ(face_->GetCurrentHairColor(), "#000000|#000000");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("未找到头发材质")));
}

TEST_F(Appearance, AResetStopsTheFadesThatAreRunning) {
  face_->ApplyHairColor({0, 1, 0, 1}, 2, true);
  face_->ApplySkinDecalAlpha(Own(), true);
  Step(1, kThirtieth);
  ASSERT_TRUE(face_->IsGradientHairColor && face_->IsApplyDecalAlpha);
  face_->ResetBakeBlend();
  EXPECT_FALSE(face_->IsGradientHairColor);
  EXPECT_FALSE(face_->IsApplyDecalAlpha);
  // A second of further frames would bring green back if the hair fade were merely hidden by the
  // reset and still running.
  Step(30, kThirtieth);
  EXPECT_EQ(face_->GetCurrentHairColor(), "#000000|#000000");
}

TEST_F(Appearance, ADecalFadesOutToItsCallbackAndInToJustBelowFull) {
  const Ref<Material> skin = Own();
  // The bound of 100 frames makes a fade that never ends fail the count below instead of hanging
  // the test.
  int called = 0, frames = 0;
  face_->QuitSkinDecalAlpha(skin, [&] { ++called; });
  while (face_->IsApplyDecalAlpha && frames < 100) Step(1, kThirtieth), ++frames;
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(called, 1);
  // The fade out stops near 0.093 and does not write a final zero, so the fade in below starts
  // from there.
  EXPECT_NEAR(skin->GetFloat("_SkinDecalAlpha"), 0.093f, 0.002f);

  face_->ApplySkinDecalAlpha(skin, true);
  for (frames = 0; face_->IsApplyDecalAlpha && frames < 100;) Step(1, kThirtieth), ++frames;
  // Fading in takes 22 frames against 13 for fading out, and it ends near 0.982. The count of
  // calls stays at 1, so the callback of the fade out is not run again by a later fade.
  EXPECT_EQ(frames, 22);
  EXPECT_NEAR(skin->GetFloat("_SkinDecalAlpha"), 0.982f, 0.002f);
  EXPECT_EQ(called, 1);

  // Without a fade the alpha is set at once, to 0.95 and not to 1, and no fade is left running.
  face_->ApplySkinDecalAlpha(skin, false);
  EXPECT_FLOAT_EQ(skin->GetFloat("_SkinDecalAlpha"), 0.95f);
  EXPECT_FALSE(face_->IsApplyDecalAlpha);

  const auto decal = MakeAsset<Texture>(4, 4);
  face_->UpdateDecal(PartType::Hair, 0.5f, decal);
  EXPECT_EQ(HairMaterial()->GetTexture("_SkinDecalMap"), decal);
  EXPECT_FLOAT_EQ(HairMaterial()->GetFloat("_SkinDecalAlpha"), 0.5f);
  face_->ResetBakeBlend();
  EXPECT_FALSE(HairMaterial()->GetTexture("_SkinDecalMap"));
}

TEST_F(Appearance, TheHeadHintNeedsEmissionOrAnAnimatorAndRoleClipsAreFoundByName) {
  const Ref<Material> head = face_->GetBlendShapeInfo(PartType::Head)->Mat;
  const auto hint = MakeAsset<Texture>(2, 2);
  face_->ReplaceHeadEffect(nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Textrue == null")));
  face_->ReplaceHeadEffect(hint);  // Without emission or an animator nothing shows.
  EXPECT_FALSE(head->GetTexture("_EmissionMap"));

  // Even a null controller gives the head an animator, and that alone lets the same hint show,
  // with the emission keyword switched on.
  face_->UpdateHeadAnimatorController(nullptr);
  ASSERT_TRUE(face_->GetHeadAnimator());
  face_->ReplaceHeadEffect(hint);
  EXPECT_TRUE(head->HasKeyword("_EMISSION"));
  EXPECT_EQ(head->GetTexture("_EmissionMap"), hint);

  EXPECT_EQ(face_->GetAnimationClipTime("Wave"), -1);  // No root animator yet.
  const auto clip = [](const char* name, float length) {
    auto made = SlideClip({"Hips"}, 0, 1, length);
    made->SetName(name);
    return made;
  };
  // RoleWave is part of two clip names, RoleWaveShort of length 2 in the first state and
  // RoleWaveLong of length 3 in the second, so the result tells which match wins. Idle sits second
  // in a blended state, which shows that all clips of a state are searched.
  const auto chart = MakeAsset<StateChart>();
  chart->parameters.push_back({.name = "Blend"});
  chart->layers.push_back({.name = "Base"});
  chart->layers[0].states.push_back({.name = "Wave", .clips = {clip("RoleWaveShort", 2)}});
  chart->layers[0].states.push_back({.name = "Idle",
                                     .clips = {clip("RoleWaveLong", 3), clip("Idle", 4)},
                                     .thresholds = {0, 1},
                                     .blend_parameter = "Blend"});
  // The chart is put together in code, so OnLoaded is called by hand, after its parameters, layers
  // and states are in place.
  chart->OnLoaded();
  face_->Object().GetOrAddComponent<Animator>();
  face_->UpdateRootAnimatorController(chart);
  EXPECT_FLOAT_EQ(face_->GetAnimationClipTime("RoleWave"), 2);  // The first of the two.
  EXPECT_FLOAT_EQ(face_->GetAnimationClipTime("Idle"), 4);
  EXPECT_EQ(face_->GetAnimationClipTime("no clip has this name"), -1);
  face_->PlayRoleAnimation("");

  // Placed away from the face, so that both the new parent and the move to the face's position can
  // be seen.
  SceneObject& point = SceneObject::Create("CameraPoint");
  point.SetPosition({5, 5, 5});
  face_->UpdateCameraPoint(point);
  EXPECT_EQ(point.Parent(), Handle<SceneObject>(face_->Object()));
  EXPECT_THAT(point.Position(), IsNear(face_->Object().Position()));
}

// A unit that leaves is destroyed at once, and what its face held must go with it then, not at the end of the
// frame: the materials of its meshes and the callback of a decal fade.
TEST_F(Appearance, ADestroyedFaceLetsGoOfWhatItHeldAtOnce) {
  // Weak pointers watch the materials without keeping them alive; a Ref held here would spoil the
  // test.
  const std::weak_ptr<Asset> head = face_->GetBlendShapeInfo(PartType::Head)->Mat.Untyped();
  const std::weak_ptr<Asset> hair = HairMaterial().Untyped();
  // The token is moved into the callback, which becomes its only owner, so the weak pointer
  // expires exactly when the callback is destroyed.
  auto token = std::make_shared<int>();
  const std::weak_ptr<int> callback = token;
  face_->QuitSkinDecalAlpha(Own(), [token = std::move(token)] {});
  ASSERT_FALSE(head.expired() || hair.expired() || callback.expired());
  face_->Object().DestroyNow();
  EXPECT_TRUE(head.expired());
  EXPECT_TRUE(hair.expired());
  EXPECT_TRUE(callback.expired());
}

}  // namespace
}  // namespace qx
