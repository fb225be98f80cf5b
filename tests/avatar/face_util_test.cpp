/*
 * Bakes a small skinned mesh in the pose of its bones, puts bones back to where they were bound,
 * and draws blend shapes that have several frames. The fixture binds the mesh before any bone
 * moves, and each test then moves bones and compares results with positions worked out by hand.
 * Baking without a set of bones bakes the whole skin and leaves the renderer as it was, while
 * baking with a set takes those bones out of the renderer too.
 */
#include "avatar/face_util.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// Two vertices on a skin at x = 10: the first shared evenly by two bones, the second on the second bone
// alone. The bones were bound where they stand; the test then moves them.
class FaceMeshes : public EngineTest {
 protected:
  FaceMeshes() {
    skin_object_.SetPosition({10, 0, 0});
    MeshData data;
    data.positions = {{0, 1, 0}, {0, 2, 0}};
    data.normals = {kUp, kUp};
    data.tangents = {{1, 0, 0, -1}, {1, 0, 0, 1}};
    data.bone_weights = {{{0, 1}, {0.5f, 0.5f, 0, 0}}, {{1, 0}, {1, 0, 0, 0}}};
    for (SceneObject* bone : {&first_, &second_})
      data.bind_poses.push_back(bone->WorldToLocal() * skin_object_.LocalToWorld());
    data.blend_shapes = {{"Raise", {kUp, kUp}, {}}, {"Widen", {kRight, kRight}, {}}};
    data.AddBlendShapeFrame("Tilt", {50, {kForward, kForward}, {}, {}});
    // Three times the frame at 50 rather than twice, so a blend that skipped the lower frame would
    // give other numbers.
    data.AddBlendShapeFrame("Tilt", {100, {kForward * 3.0f, kForward * 3.0f}, {}, {}});
    skin_.mesh = MakeAsset<Mesh>(std::move(data));
    skin_.bones = {first_, second_};
  }

  SceneObject& skin_object_ = SceneObject::Create("Skin");
  SkinnedMeshRenderer& skin_ = skin_object_.AddComponent<SkinnedMeshRenderer>();
  SceneObject& skeleton_ = SceneObject::Create("Skeleton");
  SceneObject& first_ = SceneObject::Create("First", skeleton_);
  SceneObject& second_ = SceneObject::Create("Second", skeleton_);
};

TEST_F(FaceMeshes, BakingPosesVerticesAndReexpressesEveryFrameInThePose) {
  first_.SetPosition({1, 0, 0});
  second_.SetPosition({3, 0, 0});
  second_.SetRotation(Euler(0, 90, 0));  // Turns +x towards -z.
  const std::vector<Vector3> rest = skin_.mesh->positions;

  const Ref<Mesh> baked = FaceUtil::BakeSkinMesh(skin_, nullptr);
  // In the skin's space, which lies 10 along x.
  const Vector3 on_first = Vector3(1, 1, 0);
  // The vertex is at (10, 1, 0) in the world. The bone turns it to (0, 1, -10) and moves it to (3,
  // 1, -10), which is (-7, 1, -10) in the skin's space. The mean with (1, 1, 0) is (-3, 1, -5).
  const Vector3 on_second = Euler(0, 90, 0) * Vector3(10, 1, 0) + Vector3(3 - 10, 0, 0);
  EXPECT_THAT(baked->positions[0], IsNear((on_first + on_second) * 0.5f));
  // The blended direction is not brought back to length 1: it is (0.5, 0, -0.5). The sign in w
  // passes through unchanged.
  EXPECT_THAT(baked->tangents[0], IsNear(Vector4((kRight + Euler(0, 90, 0) * kRight) * 0.5f, -1)));
  EXPECT_EQ(baked->tangents[1].w, 1);
  EXPECT_TRUE(baked->bone_weights.empty());
  // The renderer's own mesh is left alone, since the bake makes a new one.
  EXPECT_EQ(skin_.mesh->positions, rest);
  EXPECT_EQ(skin_.bones.size(), 2u);

  ASSERT_EQ(baked->blend_shapes.size(), 3u);
  EXPECT_EQ(baked->blend_shapes[0].name, "Raise");
  EXPECT_EQ(baked->blend_shapes[1].name, "Widen");
  // The second vertex turns with its bone; the first with half of it.
  EXPECT_THAT(baked->blend_shapes[1].positions[1], IsNear(Euler(0, 90, 0) * kRight));
  EXPECT_THAT(baked->blend_shapes[1].positions[0], IsNear((kRight + Euler(0, 90, 0) * kRight) * 0.5f));
  EXPECT_THAT(baked->blend_shapes[0].positions[1], IsNear(kUp));
  const BlendShape& tilt = baked->blend_shapes[2];
  ASSERT_EQ(tilt.FrameCount(), 2);
  EXPECT_EQ(tilt.Frame(0).weight, 50);
  // The shape itself holds its last frame, and Frame(0) the lower one.
  EXPECT_EQ(tilt.weight, 100);
  // An offset is turned by the bone but not moved with it: (0, 0, 1) becomes (1, 0, 0).
  EXPECT_THAT(tilt.Frame(0).positions[1], IsNear(Euler(0, 90, 0) * kForward));
  EXPECT_THAT(tilt.positions[1], IsNear(Euler(0, 90, 0) * kForward * 3.0f));
  // The shape was given no normals, and the bake fills them in as zero.
  EXPECT_THAT(tilt.normals[1], IsNear(kZero));
}

TEST_F(FaceMeshes, FilteredBonesLeaveTheRendererAndTheirWeightsGoToTheFirstThatStays) {
  const FaceUtil::BoneSet face = {first_};
  const Ref<Mesh> baked = FaceUtil::BakeSkinMesh(skin_, &face);
  EXPECT_THAT(skin_.bones, ElementsAre(Handle<SceneObject>(second_)));
  ASSERT_EQ(baked->bind_poses.size(), 1u);
  // The second bone is now number 0, so its bind pose moves from place 1 to place 0. The renderer
  // still has the old mesh here, which allows the comparison.
  EXPECT_EQ(baked->bind_poses[0], skin_.mesh->bind_poses[1]);
  EXPECT_EQ(baked->bone_weights[0].bones, (std::array<uint16_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(baked->bone_weights[1].bones[0], 0);
  // These lists are shared between calls and must be empty afterwards, or one bake would carry
  // into the next.
  EXPECT_TRUE(FaceUtil::NewBones.empty());
  EXPECT_TRUE(FaceUtil::BoneIndexRemappings.empty());
  // The bake has already removed a bone from the renderer, so the mesh with the matching single
  // bind pose has to follow before it draws.
  skin_.mesh = baked;
  Step();  // It draws with what is left.

  // Without normals and tangents nothing is baked.
  MeshData bare = *skin_.mesh;
  bare.tangents.clear();
  skin_.mesh = MakeAsset<Mesh>(std::move(bare));
  EXPECT_THROW(FaceUtil::BakeSkinMesh(skin_, nullptr), Error);
}

TEST_F(FaceMeshes, BonesGoBackToTheirBindPoseButThoseExcluded) {
  skeleton_.SetLocalScale({2, 2, 2});
  first_.SetPosition({1, 2, 3});
  first_.SetRotation(Euler(10, 20, 30));
  first_.SetLocalScale({3, 3, 3});
  second_.SetPosition({4, 5, 6});
  const FaceUtil::BoneSet face = {second_};
  // Here the set names the bones to leave as they are, and a null one resets them all.
  FaceUtil::ResetBones(skin_, &face);
  EXPECT_THAT(first_.Position(), IsNear(kZero));
  EXPECT_THAT(first_.EulerAngles(), IsNear(kZero, 1e-3f));
  EXPECT_THAT(first_.LocalScale(), IsNear(Vector3(0.5f)));  // So that it is of size 1, as it was bound.
  EXPECT_THAT(second_.Position(), IsNear(Vector3(4, 5, 6)));

  FaceUtil::ResetBones(skin_, nullptr);
  EXPECT_THAT(second_.Position(), IsNear(kZero));
  // A bone bound at (2, 0, 0), turned a quarter, and one bound mirrored.
  const Matrix4 bound = Compose({2, 0, 0}, Euler(0, 90, 0), kOne);
  const Matrix4& skin = skin_object_.LocalToWorld();
  auto [position, rotation] =
      FaceUtil::GetBindPoseBonePositionRotation(skin, glm::inverse(bound) * skin, first_);
  EXPECT_THAT(position, IsNear(Vector3(2, 0, 0), 1e-3f));
  EXPECT_THAT(rotation * kForward, IsNear(kRight, 1e-3f));
  const Matrix4 mirrored = Compose({2, 0, 0}, kIdentity, {1, 1, -1});
  std::tie(position, rotation) =
      FaceUtil::GetBindPoseBonePositionRotation(skin, glm::inverse(mirrored) * skin, first_);
  // No rotation equals a mirrored matrix; the one returned for it turns up into down.
  EXPECT_THAT(rotation * kUp, IsNear(kDown, 1e-3f));
}

TEST_F(FaceMeshes, DrawingBlendsBetweenAShapesFrames) {
  const struct {
    float weight;
    float forward;
  } cases[] = {{25, 0.5f}, {50, 1}, {75, 2}, {100, 3}, {150, 4.5f}};
  // Below 50 the first frame is scaled, so 25 gives 0.5. Between frames they blend: 75 is halfway
  // from 1 to 3. Past the last frame that one is scaled, so 150 gives 3 * 1.5 = 4.5.
  for (const auto& [weight, forward] : cases) {
    skin_.SetBlendShapeWeight(2, weight);
    MeshData posed;
    skin_.Bake(posed);
    EXPECT_THAT(posed.positions[1], IsNear(Vector3(0, 2, forward))) << weight;
  }
  // A single frame gives its share of full weight, as it always did.
  skin_.SetBlendShapeWeight(2, 0);
  skin_.SetBlendShapeWeight(0, 40);
  MeshData posed;
  skin_.Bake(posed);
  EXPECT_THAT(posed.positions[1], IsNear(Vector3(0, 2.4f, 0)));

  MeshData data = *skin_.mesh;
  // Frames must be added in rising order of weight, and 80 comes after 100.
  EXPECT_THROW(data.AddBlendShapeFrame("Tilt", {80, {kUp, kUp}, {}, {}}), Error);
  // Written straight into the list, a lower frame above full weight gets past AddBlendShapeFrame,
  // and Validate has to catch it.
  data.blend_shapes[0].lower_frames.push_back({120, {kUp, kUp}, {}, {}});
  EXPECT_THROW(data.Validate(), Error);
}

}  // namespace
}  // namespace qx
