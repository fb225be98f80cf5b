#pragma once

#include <array>

#include "engine/base/callback.h"
#include "engine/math/geometry.h"
#include "render/view/view_lod.h"

namespace qx {

class Camera;
class SceneObject;

// What the game camera sees, worked out once a frame. The main thread refreshes it only between render tasks,
// so the tests are for any thread. Before the first refresh everything is in view.
class CameraHelper {
 public:
  // The first camera on layer 8 that is tagged "MainCamera".
  static Handle<Camera> GameCamera();
  static Handle<SceneObject> GameCameraTransform();
  // Puts it at the origin, facing that way, and then calls the handler.
  static void ResetCameraPosition(const Vector3& direction);
  static void SetResetCameraEventHandler(Callback<void()> handler);

  // The refresh. Without a camera it does nothing.
  static void CollectCameraFrustum(Handle<Camera> camera);
  // The frame of the last refresh; -1 before the first.
  static int RefreshedFrame() { return refreshed_frame_; }
  // A degree wider than the camera, so that what turns into view is there in time. `far_clip` at or below 0
  // is the camera's own. Identity without a camera.
  static Matrix4 GetProjectionMatrix(const Camera* camera, float far_clip);
  static Matrix4 GetWorldToClipMatrix(const Camera* camera, float far_clip);
  // Left, right, bottom, top, near and far, facing inwards.
  static void CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& planes, float far_clip);

  // Left, right, near, far, bottom, top, so that each prefix is a useful set. They face inwards.
  static const std::array<Plane, 6>& GetFrustumPlanes() { return planes_; }
  // How far in front of the camera.
  static float GetCameraLocalZDistance(const Vector3& point) {
    return -MultiplyPoint(world_to_camera_, point).z;
  }

  // Boxes, by centre and half size. What touches a plane is inside.
  static bool IntersectAABBFrustum(const Vector3& center, const Vector3& extents, int plane_count) {
    return BoxPasses(planes_, First(plane_count), center, extents);
  }
  static bool IntersectAABBFrustumExcludeFar(const Vector3& center, const Vector3& extents) {
    return BoxPasses(planes_, kSides | kNear, center, extents);
  }
  static bool IntersectAABBFrustumLeftRightUpDown(const Vector3& center, const Vector3& extents) {
    return BoxPasses(planes_, kSides, center, extents);
  }
  static bool IntersectAABBFrustumLeftRightUpDownLastFrame(const Vector3& center, const Vector3& extents) {
    return BoxPasses(last_planes_, kSides, center, extents);
  }
  static bool IntersectAABBFrustumLeftRightLastFrame(const Vector3& center, const Vector3& extents) {
    return BoxPasses(last_planes_, kLeftRight, center, extents);
  }
  // Whether the box comes nearer than `radius` to the point, or else to the view centre.
  static bool IntersectAABBSphere(const Vector3& center, const Vector3& extents, const Vector3& point,
                                  float radius) {
    return SqrLength(glm::max(glm::abs(point - center) - extents, 0.0f)) < radius * radius;
  }
  static bool IntersectAABBSphere(const Vector3& center, const Vector3& extents, float radius) {
    return IntersectAABBSphere(center, extents, CameraPosition, radius);
  }

  // Spheres.
  static bool IsSphereInteract(const Vector3& center, float radius, int plane_count) {
    return SpherePasses(planes_, First(plane_count), center, radius);
  }
  static bool IsSphereInteractLeftRight(const Vector3& center, float radius) {
    return SpherePasses(planes_, kLeftRight, center, radius);
  }
  static bool IsSphereInteractLeftRightLastFrame(const Vector3& center, float radius) {
    return SpherePasses(last_planes_, kLeftRight, center, radius);
  }
  static bool IsSphereInteractLeftRightLastFrame(float x, float y, float z, float radius) {
    return IsSphereInteractLeftRightLastFrame({x, y, z}, radius);
  }
  static bool IsSphereInteractLeftRightUpDown(const Vector3& center, float radius) {
    return SpherePasses(planes_, kSides, center, radius);
  }

  // Lines. Those without a ray in their name ignore heights.
  static bool IntersectRaySphere(const Vector3& origin, const Vector3& direction,
                                 const Vector3& center = CameraPosition, float radius = 2);
  static bool LineSegmentsIntersection(const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                       const Vector3& p4);
  // Whether the segment crosses the left or the right edge of the view.
  static bool IntersectLineWithFrustum(const Vector3& p1, const Vector3& p2);

  // Whether any of a cell's sixth is in view. `Arc` is an ArcBound.
  template <class Arc>
  static bool IntersectArcBound(const Arc& arc, const Vector3& tile_position) {
    const auto [a, b, c] = arc.GetABC(CameraPosition.y, tile_position);
    return IntersectRaySphere(c, arc.CADir) || IntersectRaySphere(c, arc.CBDir) ||
           IsSphereInteractLeftRight(c, 1) || IsSphereInteractLeftRight(a, 1) ||
           IsSphereInteractLeftRight(b, 1) || IntersectLineWithFrustum(a, b) ||
           IntersectLineWithFrustum(c, a) || IntersectLineWithFrustum(c, b);
  }

  // Levels of detail from squared distances: LOD0, LOD1 or LOD2 up to each limit, and InVisible beyond.
  static EViewLOD GetAssetViewLOD(float distance2, float lod0, float lod1, float lod2) {
    return ViewLodAt(distance2, {lod0, lod1, lod2});
  }
  // Across the ground from the view centre.
  static EViewLOD GetAssetViewLOD(const Vector2& xz, float lod0, float lod1, float lod2) {
    return GetAssetViewLOD(SqrLength(xz - XZ(CameraPosition)), lod0, lod1, lod2);
  }
  static EViewLOD GetAssetViewLOD(const Vector3& position, float lod0, float lod1, float lod2,
                                  float* distance2 = nullptr) {
    const float away2 = DistanceFromCamera2(position);
    if (distance2) *distance2 = away2;
    return GetAssetViewLOD(away2, lod0, lod1, lod2);
  }
  // Also from where the view centre was eight refreshes ago.
  static EViewLOD GetAssetViewLOD(const Vector3& position, float lod0, float lod1, float lod2,
                                  float& distance2, float& distance_pre2) {
    distance_pre2 = GetDistance2Pre(position);
    return GetAssetViewLOD(position, lod0, lod1, lod2, &distance2);
  }
  // The limits of grass, trees and objects, three each.
  static void GetAssetViewLOD(float distance2, const std::array<float, 9>& lods, EViewLOD& grass,
                              EViewLOD& tree, EViewLOD& object) {
    grass = GetAssetViewLOD(distance2, lods[0], lods[1], lods[2]);
    tree = GetAssetViewLOD(distance2, lods[3], lods[4], lods[5]);
    object = GetAssetViewLOD(distance2, lods[6], lods[7], lods[8]);
  }
  static float GetDistance2Pre(const Vector3& position) { return SqrLength(position - CameraPositionPre); }
  static float GetDistance2WithoutY(const Vector3& a, const Vector3& b) { return SqrLength(XZ(a - b)); }
  static float GetDistance(const Vector3& a, const Vector3& b) { return Distance(a, b); }

  // From the view centre.
  static float DistanceFromCamera(const Vector3& point) { return std::sqrt(DistanceFromCamera2(point)); }
  static float DistanceFromCamera2(const Vector3& point) { return SqrLength(point - CameraPosition); }
  static float DistanceFromCameraWithoutY(const Vector3& point) { return Length(XZ(point - CameraPosition)); }
  static float DistanceFromCamera2WithoutY(const Vector3& point) {
    return SqrLength(XZ(point - CameraPosition));
  }
  // Whether any of the three is nearer.
  static bool CompareDistanceFromCamera2WithoutY(const Vector3& a, const Vector3& b, const Vector3& c,
                                                 float distance2) {
    return std::min({DistanceFromCamera2WithoutY(a), DistanceFromCamera2WithoutY(b),
                     DistanceFromCamera2WithoutY(c)}) < distance2;
  }

  // The view centre, from which all view distances are measured: the local player if there is one, or else
  // the camera. In client coordinates, like the rest.
  static inline Vector3 CameraPosition{0, 0, 0};
  static inline Vector3 CameraPositionPre{0, 0, 0};  // As it was eight refreshes ago.
  static inline Vector3 RealCameraPosition{0, 0, 0};
  static inline Vector3 RealCameraFarLeftPosition{0, 0, 0}, RealCameraFarRightPosition{0, 0, 0};
  static inline Vector3 CameraForward{0, 0, 0};  // Nearly level.
  static inline Vector3 CameraUp{0, 1, 0};
  static inline float CameraFarDistance = 0;

 private:
  using Planes = std::array<Plane, 6>;

  // Sets of planes, one bit each.
  static constexpr unsigned kLeftRight = 0b11, kNear = 0b100, kSides = 0b110011;
  static unsigned First(int count) { return (1u << Clamp(count, 0, 6)) - 1; }

  static bool BoxPasses(const Planes& planes, unsigned set, const Vector3& center, const Vector3& extents) {
    for (size_t i = 0; i < planes.size(); ++i) {
      if (set >> i & 1 && planes[i].DistanceTo(center) + Dot(glm::abs(planes[i].normal), extents) < 0)
        return false;
    }
    return true;
  }
  static bool SpherePasses(const Planes& planes, unsigned set, const Vector3& center, float radius) {
    for (size_t i = 0; i < planes.size(); ++i) {
      if (set >> i & 1 && planes[i].DistanceTo(center) < -radius) return false;
    }
    return true;
  }

  static void CollectPlanes(const Camera& camera);
  static void ExtractPlanes(const Matrix4& world_to_clip, std::array<Plane, 6>& planes);
  static void CollectPositions(const Camera& camera);

  static Planes planes_, last_planes_;
  static inline Matrix4 world_to_camera_{1};
  static inline int refreshed_frame_ = -1, player_frame_ = -1;
};

}  // namespace qx
