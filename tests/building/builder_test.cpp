/*
 * Drives the local player's builder and checks what it leaves behind: the preview piece, the
 * caster, the halo, the tint of a highlighted object and the posts of the territory line. A test
 * sets the builder's state first, then lets Step() run the frames in which the builder acts on it.
 * The halo arrives in static render settings and the highlight goes through a singleton manager,
 * so those tests read shared state. The territory line tests swap the wide ground for a narrower
 * slab, which gives posts both over ground and over a hole.
 */
#include "tests/building/builder_test.h"

#include "building/builder/builder_effect_manager.h"
#include "engine/graphics/ribbons.h"
#include "render/settings/engine_render_settings.h"

namespace qx {
namespace {

using StateType = Building::Piece::StateType;

TEST_F(BuilderTest, LeavingPlacementDropsThePreviewAndARefusedModeChangesNothing) {
  Preview();
  Builder_& builder = Builder();
  const Handle<PieceBehaviour> preview = builder.CurrentPreview;
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->CurrentState(), StateType::Preview);
  EXPECT_TRUE(preview->Object().IsActiveInHierarchy());

  builder.UseDestructionMode = false;
  // Had Editor been accepted, the return to Placement would leave LastMode at Editor. It stays
  // None, so neither the refused mode nor the repeated Placement is recorded.
  builder.ChangeMode(BuildMode::Editor);
  builder.ChangeMode(BuildMode::Placement);
  EXPECT_EQ(builder.CurrentMode, BuildMode::Placement);
  EXPECT_EQ(builder.LastMode, BuildMode::None);
  EXPECT_TRUE(preview);

  builder.ChangeMode(BuildMode::None);
  // The handle is read again after a frame; it turns false because the piece itself is gone, not
  // just the builder's reference to it.
  Step();
  EXPECT_FALSE(preview);
  EXPECT_FALSE(builder.CurrentPreview);
  EXPECT_EQ(builder.LastMode, BuildMode::Placement);
  EXPECT_EQ(builder.CurrentRotationOffset, kZero);
}

TEST_F(BuilderTest, ThePreviewTurnsByTheTemplatesAxisUnwrapped) {
  Builder_& builder = Builder();
  builder.RotatePreview(false);  // Without a preview nothing turns.
  EXPECT_EQ(builder.CurrentRotationOffset, kZero);
  Preview();
  builder.RotatePreview(false);
  builder.RotatePreview(false);
  // Each call turns by 90 degrees, and false turns backwards: 0 - 90 - 90 = -180. The sum is kept
  // as it is, not wrapped to 180, and one turn forwards then gives -90.
  EXPECT_EQ(builder.CurrentRotationOffset, Vector3(0, -180, 0));
  builder.RotatePreview(true);
  EXPECT_EQ(builder.CurrentRotationOffset, Vector3(0, -90, 0));
}

TEST_F(BuilderTest, TheCasterIsTheCamerasParentOnceFoundAndItsHeadingOnlyItsYaw) {
  Builder_& builder = Builder();
  EXPECT_EQ(builder.GetCaster().Get(), caster_);
  // The builder keeps the caster it has found, so taking the camera off its parent changes nothing
  // for it. It also leaves the camera without a parent, which the second builder below depends on.
  camera_->Object().SetParent(nullptr);
  EXPECT_EQ(builder.GetCaster().Get(), caster_);

  // A camera of its own is its own caster.
  auto& lonely = SceneObject::Create("Other builder").AddComponent<Builder_>();
  lonely.Init(player_, camera_);
  EXPECT_EQ(lonely.GetCaster().Get(), &camera_->Object());

  caster_->SetEulerAngles({20, 30, 10});
  // Pitch 20 and roll 10 must vanish and yaw 30 remain. The forward vector alone would not reveal
  // a leftover roll, so the up vector is compared too.
  EXPECT_THAT(builder.GetCasterLookRotation() * kForward, IsNear(AngleAxis(30, kUp) * kForward));
  EXPECT_THAT(builder.GetCasterLookRotation() * kUp, IsNear(kUp));
}

TEST_F(BuilderTest, WithoutACameraTheBuilderStaysIdle) {
  auto& idle = SceneObject::Create("Idle builder").AddComponent<Builder_>();
  idle.Init(player_, nullptr);
  // Mode and template are set directly, and two frames are as many as Preview() needs to get a
  // standing preview, so the null camera is what keeps this one from appearing.
  idle.CurrentMode = BuildMode::Placement;
  idle.SelectedPieceTemplate = BuildManager::Instance().GetPieceTemplateByDataID(kFloor);
  Step(2);
  EXPECT_FALSE(idle.CurrentPreview);
  EXPECT_FALSE(idle.BuilderCameraTransform);
}

TEST_F(BuilderTest, TheHaloFollowsThePlayerUnlessItHasACentre) {
  // Away from the origin, so that following the player can be told from a centre of zero.
  player_->SetPosition({3, 0, 4});
  Builder().TerritoryHaloRange = {10, 12};
  Step();
  EXPECT_EQ(EngineRenderSettings::GlobalGizmosCenter, Vector3(3, 0, 4));
  EXPECT_EQ(EngineRenderSettings::GlobalGizmosRadius, Vector2(10, 12));
  EXPECT_EQ(EngineRenderSettings::GlobalGizmosColor, Color(0, 1, 0, 1));
  Builder().TerritoryHaloCenter = {7, 0, 7};
  Step();
  EXPECT_EQ(EngineRenderSettings::GlobalGizmosCenter, Vector3(7, 0, 7));
}

TEST_F(BuilderTest, TheHighlightTintsOneObjectWithItsHiddenPartsAndNoneGivesTheColourBack) {
  const auto object = [](const char* name) -> SceneObject& {
    SceneObject& made = SceneObject::Create(name);
    made.AddComponent<MeshRenderer>().materials = {Material::Default()};
    SceneObject& hidden = SceneObject::Create("Hidden", &made);
    hidden.AddComponent<MeshRenderer>().materials = {Material::Default()};
    // Inactive, so the tint reaches this renderer only if the search for renderers includes
    // inactive objects.
    hidden.SetActive(false);
    return made;
  };
  const auto colours = [](SceneObject& of) {
    std::vector<Color> found;
    for (const auto& renderer :
         of.GetComponents<Renderer>(SceneObject::Scope::Descendants, Inactive::Include))
      found.push_back(renderer->materials[0]->GetColor(kColorProperty));
    return found;
  };
  const Color tint(1.5f, 1.38f, 0.024f, 1);
  SceneObject &a = object("A"), &b = object("B");
  BuilderEffectManager& effects = BuilderEffectManager::Instance();
  effects.SetNormalPieceEffect(&a);
  EXPECT_EQ(colours(a), (std::vector<Color>{tint, tint}));
  EXPECT_EQ(Material::Default()->GetColor(kColorProperty), kWhite) << "the shared material stays";
  // No clearing call comes in between: choosing another object is itself what gives A its colour
  // back.
  effects.SetNormalPieceEffect(&b);
  EXPECT_EQ(colours(a), (std::vector<Color>{kWhite, kWhite}));
  EXPECT_EQ(colours(b), (std::vector<Color>{tint, tint}));
  effects.SetNormalPieceEffect(nullptr);
  EXPECT_EQ(colours(b), (std::vector<Color>{kWhite, kWhite}));
  EXPECT_FALSE(effects.CurrentOutLineObj);
}

// The line of a territory of half side 75 around (0, 3, 0), over ground that covers z from -50 to 50 only.
class TerritoryLineTest : public BuilderTest {
 protected:
  TerritoryLineTest() {
    line_ = &SceneObject::Create("Line").AddComponent<Line>();
    line_->world_space = false;
    Builder().TerritoryLineRenderer = line_;
    // This slab reaches 100 m each way and would put ground under the whole square, leaving no
    // hole to test.
    ground_->SetActive(false);
    Slab({0, 0.5f, 0}, {400, 1, 100}, GameLayer::LAYER_OBJECT);  // Its top at 1.
    Physics::SyncTransforms();
  }
  Line* line_ = nullptr;
};

TEST_F(TerritoryLineTest, PostsWalkTheSquareAnIntervalApartAndLieOnTheGround) {
  Builder().SetTerritoryLineRendererPositons({0, 3, 0}, 75, 10);
  // A reference to the line's own list, so the second call's posts show up in it as well.
  const std::vector<Vector3>& points = line_->points;
  // Each side is 150 long and takes 150 / 10 = 15 posts, 60 in all. The walk starts one interval
  // past the corner (-75, -75), so index 14 is the next corner and the last post closes the
  // square.
  ASSERT_EQ(points.size(), 60u);
  EXPECT_EQ(points.front(), Vector3(-65, 3, -75));  // Over a hole: the centre's height.
  EXPECT_EQ(points[14], Vector3(75, 3, -75));
  EXPECT_EQ(points[15], Vector3(75, 3, -65));
  EXPECT_EQ(points[20], Vector3(75, 1, -15));  // On the ground.
  EXPECT_EQ(points.back(), Vector3(-75, 3, -75));

  // A wider interval cuts the corners.
  Builder().SetTerritoryLineRendererPositons({0, 3, 0}, 75, 20);
  // 150 / 20 = 7.5 leaves 7 whole steps a side, 28 posts. The seventh ends at -75 + 140 = 65, and
  // the next side still starts from the corner, at -75 + 20 = -55.
  ASSERT_EQ(points.size(), 28u);
  EXPECT_EQ(points[6], Vector3(65, 3, -75));
  EXPECT_EQ(points[7], Vector3(75, 3, -55));
}

TEST_F(TerritoryLineTest, ALineIsShownAroundAServerPositionAndHiddenByZeroOrAModeChange) {
  Builder().UpdateTerritoryLineRenderer({10, 0, 20});
  EXPECT_TRUE(line_->Object().IsActiveInHierarchy());
  EXPECT_EQ(line_->Object().Position(), Vector3(10, 0, 20));
  EXPECT_EQ(line_->points.size(), 60u);
  Builder().UpdateTerritoryLineRenderer(kZero);
  EXPECT_FALSE(line_->Object().IsActiveInHierarchy());
  // Shown again, so that the mode change below has a line to hide.
  Builder().UpdateTerritoryLineRenderer({10, 0, 20});
  Builder().ChangeMode(BuildMode::None);  // The same mode: only the line goes.
  EXPECT_FALSE(line_->Object().IsActiveInHierarchy());
}

}  // namespace
}  // namespace qx
