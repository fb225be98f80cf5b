/*
 * Checks what an actor publishes about the player, and how a breaking tree bends and is drawn. The
 * first tests move an actor frame by frame and read the global position and moving flag, or ask
 * the tree component for its rotation without drawing. The later ones draw a two-part tree through
 * that component and read pixels at world positions, with the wind stilled so that pictures can be
 * compared.
 */
#include "render/instances/player_feed.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "render/settings/game_global_setting.h"
#include "tests/engine/graphics_support.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using PlayerFeed = EngineTest;

TEST_F(PlayerFeed, TheActorTellsWhereThePlayerIsAndWhetherHeMoves) {
  SceneObject& actor = SceneObject::Create("Actor");
  actor.AddComponent<ActorGrassInec>();
  // The rows build on each other, since moving is judged against where the actor was before.
  // Staying put and a shift of 0.005 count as standing; the last row, 0.045 further on, counts as
  // moving.
  const struct {
    Vector3 to;
    bool moving;
  } steps[] = {{{3, 0, 4}, true}, {{3, 0, 4}, false}, {{3.005f, 0, 4}, false}, {{3.05f, 0, 4}, true}};
  for (const auto& [to, moving] : steps) {
    actor.SetPosition(to);
    Step();
    EXPECT_THAT(GameGlobalSetting::PlayerPosition, IsNear(to));
    EXPECT_EQ(GameGlobalSetting::PlayerMoveing, moving) << fmt::format("{}", to);
  }
  TakeErrors();  // The sample has no such tree material.
}

TEST_F(PlayerFeed, ABrokenTreeBendsItsTopTowardsTheBreakPoint) {
  SceneObject& tree = SceneObject::Create("Tree");
  auto& broken = tree.AddComponent<TreeBroken>();
  // Turning the up vector shows where the top points. DownAngle 0 leaves it upright and 1 lays it
  // flat.
  EXPECT_THAT(broken.UpperRotation() * kUp, IsNear(kUp));
  broken.DownAngle = 1;
  EXPECT_THAT(broken.UpperRotation() * kUp, IsNear(kForward)) << "without a point it falls forward";
  SceneObject& point = SceneObject::Create("Point");
  point.SetPosition({5, 0, 0});
  broken.BrokenPoint = &point;
  EXPECT_THAT(broken.UpperRotation() * kUp, IsNear(kRight));
  // An even half of the swing would be 45 degrees, with x and y near 0.71. The bounds accept what
  // lies between 30 and 60 degrees.
  broken.DownAngle = 0.5f;
  const Vector3 half = broken.UpperRotation() * kUp;
  EXPECT_GT(half.x, 0.5f);
  EXPECT_GT(half.y, 0.5f);
  Step();  // Without a mesh it draws nothing, and needs nothing.
}

// A tree of two boxes a metre across: a trunk up to 2 m, and its top from there to 8 m, the second sub-mesh.
Ref<Mesh> TwoPartTree() {
  const Mesh& cube = *Mesh::Of(Primitive::Cube);
  MeshData tree;
  for (const auto& [bottom, height] : {std::pair(0.0f, 2.0f), std::pair(2.0f, 6.0f)}) {
    // Both are taken before the box is appended: first is where its sub-mesh starts among the
    // indices, base shifts the cube's indices to the box's own vertices. Read later, they would
    // point past the box.
    const auto first = static_cast<uint32_t>(tree.indices.size()), base = tree.VertexCount();
    // The cube's corners run from -0.5 to 0.5, so adding 0.5 to y gives 0 to 1. For the top, 2 + 1
    // * 6 ends at 8 m.
    for (const Vector3& corner : cube.positions)
      tree.positions.push_back({corner.x, bottom + (corner.y + 0.5f) * height, corner.z});
    tree.normals.insert(tree.normals.end(), cube.normals.begin(), cube.normals.end());
    for (const uint32_t index : cube.indices) tree.indices.push_back(base + index);
    tree.sub_meshes.push_back({first, static_cast<uint32_t>(cube.indices.size())});
  }
  return MakeAsset<Mesh>(std::move(tree));
}

// Holds one breakable tree in front of the camera, with its break point to the right. The members
// below are built before the constructor's body runs, which is why it can already wire them
// together.
class BrokenTreeShading : public GraphicsTest {
 protected:
  BrokenTreeShading() {
    camera_.Object().SetPosition({0, 4, -14});
    ShaderGlobals().SetVector("_WindDirection", {0, 0, 1, 1});
    bark_->SetVector("_MotionParameters", {1, 0, 0, 0});  // No wind, so that frames compare.
    broken_.TreeMesh = TwoPartTree();
    broken_.TreeMat = bark_;
    point_.SetPosition({10, 0, 0});
    broken_.BrokenPoint = &point_;
  }

  // Tree means a green above 40 of 255, so the background has to stay darker than that in green.
  bool Shows(const Vector3& world) const { return PixelAt(world).g > 40; }
  // Of the trunk's face, in a grid of points that its lean to the right leaves covered.
  int TrunkShown() const {
    // Ten rows by seven columns, 70 points in all, on the face towards the camera.
    int shown = 0;
    for (float y = 0.05f; y < 1; y += 0.1f) {
      for (float x = -0.15f; x < 0.5f; x += 0.1f) shown += Shows({x, y, -0.5f});
    }
    return shown;
  }

  Ref<Material> bark_ = Painted(kPureGreen, "vegetation");
  SceneObject& point_ = SceneObject::Create("Point");
  TreeBroken& broken_ = SceneObject::Create("Tree").AddComponent<TreeBroken>();
};

TEST_F(BrokenTreeShading, AnUnbrokenTreeLooksAsTheShaderDrawsItWithoutTheBreak) {
  Shoot();
  const Image broken_variant = picture_;
  // The component's tree must be gone before the plain one is drawn in its place, or the second
  // picture would hold both.
  broken_.Object().SetActive(false);
  const Ref<Material> plain = Painted(kPureGreen, "vegetation");
  plain->SetVector("_MotionParameters", {1, 0, 0, 0});
  plain->SetKeyword("_VEGETATION_WAVING", true);
  MeshRenderer::Create(broken_.TreeMesh, plain).materials = {plain, plain};
  Shoot();
  // Guards the comparison below: two pictures without a tree would be equal as well.
  EXPECT_TRUE(Shows({0, 7, -0.5f}));
  EXPECT_EQ(broken_variant.pixels, picture_.pixels);
}

TEST_F(BrokenTreeShading, ABreakingTreeLeansTowardsItsPointAndCrumblesBelowTheCutoffOfEachSlot) {
  const struct {
    const char* what;
    float broken, noise;
    std::array<float, 2> cutoffs;
    bool top, leaning_top, foot;
  } cases[] = {
      {"unbroken", 0, 1, {0.25f, 0.25f}, true, false, true},
      {"half broken without noise leans over", 0.5f, 0, {0, 0}, false, true, true},
      {"past the cut-off without noise it is gone", 0.8f, 0, {0.25f, 0.25f}, false, false, false},
      {"the cut-off of the top's slot takes only the top", 0, 1, {0.25f, 2}, false, false, true},
  };
  for (const auto& [what, broken, noise, cutoffs, top, leaning_top, foot] : cases) {
    broken_.Broken = broken;
    broken_.BrokenNoise = noise;
    // Overwrites just the first two entries, the trunk's and the top's, so the list must already
    // hold at least two.
    std::ranges::copy(cutoffs, broken_.MaterialCutoff.begin());
    Shoot();
    EXPECT_EQ(Shows({0, 7, -0.5f}), top) << what;
    // At 7 m, half broken, the top has swung 2 m to the right and sunk a little.
    EXPECT_EQ(Shows({1.96f, 6.6f, -0.5f}), leaning_top) << what;
    EXPECT_EQ(Shows({0, 0.5f, -0.5f}), foot) << what;
  }

  // With noise the tree crumbles in chunks: some of the trunk goes, not all of it.
  broken_.MaterialCutoff.assign(32, 0.25f);
  broken_.Broken = 0;
  Shoot();
  // The unbroken count is the measure for the bounds. With all 70 points covered, fewer than 63
  // and more than 23 must remain.
  const int whole = TrunkShown();
  broken_.Broken = 1;
  broken_.BrokenNoise = 1;
  Shoot();
  EXPECT_LT(TrunkShown(), whole * 9 / 10);
  EXPECT_GT(TrunkShown(), whole / 3);
}

TEST_F(BrokenTreeShading, EachPartIsPaintedFromTheMaterialsSliceAndCutByTheCutoffOfItsOwnSlot) {
  // Slice 0, which the material names, is green; slice 1 red.
  bark_->SetColor(kColorProperty, kWhite);
  bark_->SetTexture("_DiffuseArryTex", MakeAsset<TextureArray>(std::vector<Ref<Texture>>{
                                           MakeAsset<Texture>(4, 4, Color32::From(kPureGreen)),
                                           MakeAsset<Texture>(4, 4, Color32::From(kPureRed))}));
  const struct {
    std::array<float, 2> cutoffs;
    bool top;
  } cases[] = {{{0.25f, 0.25f}, true}, {{0.25f, 2}, false}};
  for (const auto& [cutoffs, top] : cases) {
    std::ranges::copy(cutoffs, broken_.MaterialCutoff.begin());
    Shoot();
    EXPECT_TRUE(Shows({0, 0.5f, -0.5f})) << cutoffs[1];
    EXPECT_EQ(Shows({0, 7, -0.5f}), top) << cutoffs[1];
    // The top is sub-mesh 1 and slice 1 is red, so red here would mean that the slot's number had
    // been used as the slice's.
    EXPECT_LT(PixelAt({0, 7, -0.5f}).r, 40) << "the top's slot picks no slice";
  }
}

}  // namespace
}  // namespace qx
