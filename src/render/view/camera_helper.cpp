/*
 * Works out what the game camera sees and keeps it in static state that the culling, line and
 * distance tests read. CollectCameraFrustum is the way in: it turns the camera's matrices into
 * planes, keeping the previous set, and then gathers the view centre and the side edges of the
 * view. The matrix and plane functions can be called on their own, but CalculateFrustumPlanes also
 * writes CameraFarDistance. IntersectLineWithFrustum needs the edges from the last refresh, while
 * the other two line tests depend on their arguments alone.
 */
#include "render/view/camera_helper.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/game_layer.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/scene/scene_object.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/reflection_render.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// What is culled with this frame's camera is drawn with the next one's.
constexpr float kSpareDegrees = 1;
constexpr size_t CAMERA_STACK_SIZE = 8;
constexpr float kParallel = 0.0001f, kShortestNormal = 0.0001f;

Handle<Camera> sGameCamera;
Callback<void()>& ResetCameraEventHandler = *new Callback<void()>;
std::array<Vector3, CAMERA_STACK_SIZE> CameraPositionStacks;  // The oldest first.

// A zero normal and offset put every point at distance 0. The tests reject only what lies below 0,
// or below minus the radius, so everything passes until real planes replace these.
std::array<Plane, 6> OpenPlanes() {
  std::array<Plane, 6> planes;
  planes.fill({Vector3(0), 0});
  return planes;
}

}  // namespace

CameraHelper::Planes CameraHelper::planes_ = OpenPlanes(), CameraHelper::last_planes_ = OpenPlanes();

Handle<Camera> CameraHelper::GameCamera() {
  if (sGameCamera) return sGameCamera;
  for (Camera* camera : Camera::All()) {
    const SceneObject& object = camera->Object();
    if (object.Layer() != GameLayer::LAYER_POSTPROCESSING || object.Tag() != GameTag::MAIN_CAMERA) continue;
    // The game camera shows the water, so it carries the reflection.
    if (!object.GetComponent<ReflectionRender>()) camera->Object().AddComponent<ReflectionRender>();
    return sGameCamera = camera;
  }
  // A failed search is not remembered, so the next call goes through the cameras again.
  return nullptr;
}

Handle<SceneObject> CameraHelper::GameCameraTransform() {
  const Handle<Camera> camera = GameCamera();
  return camera ? Handle<SceneObject>(&camera->Object()) : nullptr;
}

void CameraHelper::ResetCameraPosition(const Vector3& direction) {
  if (const Handle<Camera> camera = GameCamera()) {
    camera->Object().SetPosition(kZero);
    camera->Object().SetRotation(LookRotation(direction));
  }
  // This runs even when no game camera was found.
  ResetCameraEventHandler();
}

void CameraHelper::SetResetCameraEventHandler(Callback<void()> handler) {
  ResetCameraEventHandler = std::move(handler);
}

void CameraHelper::CollectCameraFrustum(Handle<Camera> camera) {
  if (!camera) return;
  refreshed_frame_ = Time::FrameCount();
  CollectPlanes(*camera);
  CollectPositions(*camera);
}

Matrix4 CameraHelper::GetProjectionMatrix(const Camera* camera, float far_clip) {
  if (!camera) return Matrix4(1);
  const float far = far_clip > 0 ? far_clip : camera->far_clip;
  if (!camera->orthographic) {
    // The angle is the vertical one, so a field of view of 60 becomes 61, with half a degree more
    // at the top and at the bottom.
    return glm::perspectiveRH_NO((camera->field_of_view + kSpareDegrees) * kDegreesToRadians,
                                 camera->Aspect(), camera->near_clip, far);
  }
  // The size is half the height: a size of 10 with an aspect of 2 gives a box 20 high and 40 wide.
  const float height = camera->orthographic_size, width = height * camera->Aspect();
  return glm::orthoRH_NO(-width, width, -height, height, camera->near_clip, far);
}

Matrix4 CameraHelper::GetWorldToClipMatrix(const Camera* camera, float far_clip) {
  return camera ? GetProjectionMatrix(camera, far_clip) * camera->WorldToCamera() : Matrix4(1);
}

void CameraHelper::ExtractPlanes(const Matrix4& world_to_clip, std::array<Plane, 6>& planes) {
  const Matrix4 rows = glm::transpose(world_to_clip);
  // Clip space keeps -w <= x <= w, so w + x >= 0 is the left plane and w - x >= 0 the right one; y
  // and z follow in the same way. Dividing by the normal's length turns plane distances into world
  // units, which the sphere tests compare with radii. The lower limit on the length prevents a
  // division by zero.
  for (int i = 0; i < 6; ++i) {
    const Vector4 plane = i % 2 == 0 ? rows[3] + rows[i / 2] : rows[3] - rows[i / 2];
    const float length = std::max(kShortestNormal, Length(Vector3(plane)));
    planes[i] = {Vector3(plane) / length, plane.w / length};
  }
}

void CameraHelper::CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& planes,
                                          float far_clip) {
  CameraFarDistance = far_clip > 0 ? far_clip : camera.far_clip;
  ExtractPlanes(GetWorldToClipMatrix(&camera, CameraFarDistance), planes);
}

void CameraHelper::CollectPlanes(const Camera& camera) {
  std::array<Plane, 6> extracted;
  CalculateFrustumPlanes(camera, extracted, GameGlobalSetting::GlobalViewDistance);
  world_to_camera_ = camera.WorldToCamera();
  // The order changes here from that of ExtractPlanes to that of the bit masks: kSides takes bits
  // 0, 1, 4 and 5, and a plane count of 4 means left, right, near and far. Change the order and
  // the masks together.
  const auto [left, right, bottom, top, near, far] = extracted;
  last_planes_ = std::exchange(planes_, {left, right, near, far, bottom, top});
}

void CameraHelper::CollectPositions(const Camera& camera) {
  const SceneObject& object = camera.Object();
  RealCameraPosition = object.Position();
  // The player is about to appear at the origin, wherever the camera still is.
  if (SubSceneManager::IsSubSceneInitLoading()) RealCameraPosition.x = RealCameraPosition.z = 0;

  // This must come before CameraPosition is overwritten, because it stores the value of the
  // previous refresh. With eight slots the front is then eight refreshes old, and it is the origin
  // during the first eight.
  std::shift_left(CameraPositionStacks.begin(), CameraPositionStacks.end(), 1);
  CameraPositionStacks.back() = CameraPosition;
  CameraPositionPre = CameraPositionStacks.front();
  // The cache may be refreshed more than once a frame; the player's position holds for all of them.
  if (std::exchange(GameGlobalSetting::PlayerPositionUpdated, false)) player_frame_ = Time::FrameCount();
  CameraPosition =
      player_frame_ == Time::FrameCount() ? GameGlobalSetting::PlayerPosition : RealCameraPosition;
  EngineRenderSettings::GameCameraPosition = CameraPosition;

  // The slight lift keeps the vector from being zero, and so impossible to normalize, when the
  // camera looks straight down.
  CameraForward = Normalized(Flattened(object.Forward()) + kUp * 0.01f);
  CameraUp = object.Up();
  // Turns the vertical angle into half the horizontal one, in degrees: 60 degrees at 16:9 gives
  // about 45.7.
  const float half_width =
      std::atan(std::tan(camera.field_of_view / 2 * kDegreesToRadians) * camera.Aspect()) * kRadiansToDegrees;
  const Vector3 ahead = CameraForward * GameGlobalSetting::GlobalViewDistance;
  RealCameraFarLeftPosition = RealCameraPosition + AngleAxis(-half_width, kUp) * ahead;
  RealCameraFarRightPosition = RealCameraPosition + AngleAxis(half_width, kUp) * ahead;
}

bool CameraHelper::IntersectRaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center,
                                      float radius) {
  // `direction` must have length 1, or `along` is not a distance. A centre 5 away with 4 of it
  // along the ray lies 3 off it, since 25 - 16 = 9, so a radius of 3 just touches. A centre behind
  // the origin counts only if the origin is inside the sphere.
  const float along = Dot(center - origin, direction), away2 = SqrLength(center - origin);
  if (along < 0 && away2 > radius * radius) return false;
  return away2 - along * along <= radius * radius;
}

bool CameraHelper::LineSegmentsIntersection(const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                            const Vector3& p4) {
  const auto cross = [](const Vector3& a, const Vector3& b) { return a.x * b.z - a.z * b.x; };
  // Parallel segments never count as crossing, even where they overlap. Otherwise u and v are the
  // fractions along each segment at which the lines meet, and both must lie from 0 to 1, ends
  // included.
  const float turn = cross(p2 - p1, p4 - p3);
  if (std::abs(turn) < kParallel) return false;
  const float u = cross(p3 - p1, p4 - p3) / turn, v = cross(p3 - p1, p2 - p1) / turn;
  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

// A segment wholly inside the view crosses neither edge and gives false, so IntersectArcBound
// tests the corners as well.
bool CameraHelper::IntersectLineWithFrustum(const Vector3& p1, const Vector3& p2) {
  return LineSegmentsIntersection(p1, p2, RealCameraPosition, RealCameraFarLeftPosition) ||
         LineSegmentsIntersection(p1, p2, RealCameraPosition, RealCameraFarRightPosition);
}

}  // namespace qx
