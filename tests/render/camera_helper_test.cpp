/*
 * Pins down the view state that CameraHelper keeps in statics: the game camera, the frustum planes
 * of the current and the previous refresh, the view centre and the levels of detail.
 * CollectCameraFrustum is the step that refreshes the planes and the centre, and the intersection
 * queries then read them without being given a camera. A test therefore has to refresh after it
 * turns the camera and before it asks. The segment, ray and distance checks at the end need no
 * refresh, only their arguments and, for some, CameraPosition.
 */
#include "render/view/camera_helper.h"
#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class CameraCache : public EngineTest {
 protected:
  // At the origin, looking along +z, 90 degrees high and as wide, seeing 100 m.
  static Camera& GameCamera() {
    SceneObject& object = SceneObject::Create("Main Camera");
    // The lookup wants layer and tag together; a camera with the tag alone is not found.
    object.SetLayer(GameLayer::LAYER_POSTPROCESSING);
    object.SetTag(GameTag::MAIN_CAMERA);
    Camera& camera = object.AddComponent<Camera>();
    camera.field_of_view = 90;
    camera.far_clip = 100;
    // The square target makes the aspect ratio 1, which is what gives the sides the same 90
    // degrees as the height.
    camera.target = MakeAsset<RenderTexture>(TargetSpec{.width = 64, .height = 64});
    return camera;
  }
};

TEST_F(CameraCache, TheGameCameraIsTheMainCameraOnItsLayerAndIsLookedForUntilThereIsOne) {
  SceneObject::Create("Elsewhere").AddComponent<Camera>().Object().SetTag(GameTag::MAIN_CAMERA);
  // This failed lookup must not be remembered, or the camera created next would never be found.
  EXPECT_FALSE(CameraHelper::GameCamera());
  Camera& camera = GameCamera();
  EXPECT_EQ(CameraHelper::GameCamera().Get(), &camera);
  EXPECT_EQ(CameraHelper::GameCameraTransform().Get(), &camera.Object());
}

TEST_F(CameraCache, BeforeTheFirstRefreshEverythingIsInView) {
  // The box lies far behind a camera at the origin, so it passes only because no planes have been
  // collected.
  EXPECT_TRUE(CameraHelper::IntersectAABBFrustum({0, 0, -1e6f}, kOne, 6));
  EXPECT_TRUE(CameraHelper::IsSphereInteractLeftRightUpDown({1e6f, 0, 0}, 0));
}

TEST_F(CameraCache, PlanesComeLeftRightNearFarThenBottomAndTop) {
  Camera& camera = GameCamera();
  CameraHelper::CollectCameraFrustum(&camera);
  const auto& planes = CameraHelper::GetFrustumPlanes();
  // Normals face inwards; the projection is a degree wider than the camera.
  const float side = std::cos(45.5f * kDegreesToRadians);
  EXPECT_GT(planes[0].normal.x, side - 0.01f);  // Left looks right.
  EXPECT_LT(planes[1].normal.x, -side + 0.01f);
  EXPECT_THAT(planes[2].normal, IsNear(kForward));
  EXPECT_THAT(planes[3].normal, IsNear(kBack));
  // With the normal pointing back, a point is inside while 100 - z is not negative, so the
  // distance is the far clip itself.
  EXPECT_NEAR(planes[3].distance, 100, 1e-2f);
  EXPECT_GT(planes[4].normal.y, 0);
  EXPECT_LT(planes[5].normal.y, 0);

  // Each prefix is a set of its own: far is the fourth, and the sides leave it out.
  const Vector3 beyond{0, 0, 150}, behind{0, 0, -5};
  // The last argument is how many planes to test, in the order above. Three stop before the far
  // plane; the fourth puts the centre 50 m outside, more than the radius of 1.
  EXPECT_TRUE(CameraHelper::IsSphereInteract(beyond, 1, 3));
  EXPECT_FALSE(CameraHelper::IsSphereInteract(beyond, 1, 4));
  EXPECT_TRUE(CameraHelper::IsSphereInteractLeftRightUpDown(beyond, 1));
  EXPECT_FALSE(CameraHelper::IntersectAABBFrustumExcludeFar(behind, kOne));
  EXPECT_TRUE(CameraHelper::IntersectAABBFrustumExcludeFar(beyond, kOne));
  // A count of zero or less tests no plane, so even a point behind the camera passes.
  for (const int none : {0, -2}) EXPECT_TRUE(CameraHelper::IsSphereInteract(behind, 0, none));

  // Boxes by their half size, just either side of the near plane.
  const float near = camera.near_clip;
  // A half size of 1 carries the box to 0.01 past the near plane here and leaves it 0.01 short in
  // the next line. Taken as a full size, it would reach only 0.5 and fail both.
  EXPECT_TRUE(CameraHelper::IntersectAABBFrustum({0, 0, near - 0.99f}, kOne, 3));
  EXPECT_FALSE(CameraHelper::IntersectAABBFrustum({0, 0, near - 1.01f}, kOne, 3));
  EXPECT_TRUE(CameraHelper::IsSphereInteract({0, 0, near - 1.99f}, 2, 3));
  EXPECT_FALSE(CameraHelper::IsSphereInteract({0, 0, near - 2.01f}, 2, 3));
}

TEST_F(CameraCache, TheLastRefreshsPlanesAreKeptAndTheViewCentreFollowsThePlayer) {
  Camera& camera = GameCamera();
  CameraHelper::CollectCameraFrustum(&camera);
  // The first refresh looked along +z and the second looks along -z, so the two sets of planes
  // must give opposite answers for the same sphere.
  camera.Object().SetRotation(Euler(0, 180, 0));
  GameGlobalSetting::PlayerPositionUpdated = true;
  GameGlobalSetting::PlayerPosition = {3, 1, 4};
  CameraHelper::CollectCameraFrustum(&camera);
  EXPECT_TRUE(CameraHelper::IsSphereInteractLeftRightLastFrame(0, 0, 50, 1));
  EXPECT_FALSE(CameraHelper::IsSphereInteractLeftRightLastFrame(0, 0, -50, 1));
  EXPECT_TRUE(CameraHelper::IsSphereInteractLeftRight({0, 0, -50}, 1));
  EXPECT_FALSE(CameraHelper::IsSphereInteractLeftRight({0, 0, 50}, 1));
  EXPECT_THAT(CameraHelper::CameraPosition, IsNear(Vector3(3, 1, 4)));
  EXPECT_THAT(EngineRenderSettings::GameCameraPosition, IsNear(Vector3(3, 1, 4)));
  // The refresh consumes the flag. The position taken from the player still has to survive further
  // refreshes in the same frame; from the next frame on, the camera's own position counts again.
  EXPECT_FALSE(GameGlobalSetting::PlayerPositionUpdated);
  CameraHelper::CollectCameraFrustum(&camera);  // Later in the same frame.
  EXPECT_THAT(CameraHelper::CameraPosition, IsNear(Vector3(3, 1, 4)));
  Step();
  CameraHelper::CollectCameraFrustum(&camera);
  EXPECT_THAT(CameraHelper::CameraPosition, IsNear(kZero));  // He has not moved since.
}

TEST_F(CameraCache, LookingStraightDownStillHasAHeading) {
  Camera& camera = GameCamera();
  // At this pitch the view direction is vertical and has no part along the ground that could be
  // normalised, yet a unit vector is still required.
  camera.Object().SetRotation(Euler(90, 0, 0));
  CameraHelper::CollectCameraFrustum(&camera);
  EXPECT_NEAR(Length(CameraHelper::CameraForward), 1, 1e-5f);
  EXPECT_GT(CameraHelper::CameraForward.y, 0.99f);
}

TEST_F(CameraCache, LevelsOfDetailKeepTheNearerClassAtTheirLimits) {
  const struct {
    float distance2;
    EViewLOD lod;
  } cases[] = {{0, EViewLOD::LOD0},   {100, EViewLOD::LOD0}, {100.01f, EViewLOD::LOD1},
               {400, EViewLOD::LOD1}, {900, EViewLOD::LOD2}, {900.1f, EViewLOD::InVisible}};
  // Distances and limits are both squared, and a limit belongs to the nearer class: 100 is still
  // LOD0, 100.01 is LOD1.
  for (const auto& [distance2, lod] : cases)
    EXPECT_EQ(CameraHelper::GetAssetViewLOD(distance2, 100, 400, 900), lod) << distance2;

  // Three limits each for grass, tree and object, in that order. 200 is past grass's last limit of
  // 9, between the tree's 100 and 400, and under the object's 10000.
  std::array<float, 9> limits{1, 4, 9, 100, 400, 900, 10000, 40000, 90000};
  EViewLOD grass, tree, object;
  CameraHelper::GetAssetViewLOD(200, limits, grass, tree, object);
  EXPECT_EQ(grass, EViewLOD::InVisible);
  EXPECT_EQ(tree, EViewLOD::LOD1);
  EXPECT_EQ(object, EViewLOD::LOD0);
  float away2 = 0;
  CameraHelper::CameraPosition = {1, 0, 0};
  // The offset from the camera is (0, 3, 4), so the squared distance is 25, between the limits 4
  // and 30.
  EXPECT_EQ(CameraHelper::GetAssetViewLOD(Vector3(1, 3, 4), 1, 4, 30, &away2), EViewLOD::LOD2);
  EXPECT_EQ(away2, 25);
  EXPECT_EQ(CameraHelper::GetAssetViewLOD(Vector2(1, 2), 1, 4, 30), EViewLOD::LOD1);  // Across the ground.
  EXPECT_STREQ(ViewLODHelper::ToString(7), "Lod2");
}

TEST_F(CameraCache, SegmentsCrossInTheGroundPlaneAndParallelOnesNever) {
  const struct {
    Vector3 a, b, c, d;
    bool cross;
  } cases[] = {
      {{0, 0, 0}, {2, 5, 2}, {0, 0, 2}, {2, -5, 0}, true},
      {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, -1}, false},
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false},  // Collinear and overlapping.
      {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}, true},   // The ends count.
  };
  // Only x and z count: the first pair meets at (1, 1) although the heights there are 2.5 and
  // -2.5. The lines of the second pair also meet at (1, 1), but that is before the start of the
  // second segment.
  for (const auto& [a, b, c, d, cross] : cases)
    EXPECT_EQ(CameraHelper::LineSegmentsIntersection(a, b, c, d), cross) << fmt::format("{} {}", a, b);

  // The ray passes 1.5 from the centre, within the radius of 2.
  EXPECT_TRUE(CameraHelper::IntersectRaySphere({0, 0, 0}, kForward, {0, 1.5f, 10}, 2));
  EXPECT_FALSE(CameraHelper::IntersectRaySphere({0, 0, 0}, kBack, {0, 0, 10}, 2));
  EXPECT_TRUE(CameraHelper::IntersectRaySphere({0, 0, 9}, kBack, {0, 0, 10}, 2));  // Starts inside.
}

}  // namespace
}  // namespace qx
