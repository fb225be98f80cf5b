/*
 * Maps the world to a camera's picture and back, as matrices for drawing and as conversions of
 * points and rays. Both rest on ViewHeightAt, the height of the view at a distance, and on Aspect,
 * so a change to either moves the picture and the conversions together. The screen functions only
 * scale by PixelSize and leave the rest to the viewport ones. Viewport x and y run from 0 to 1
 * from the bottom left, and z is the depth along the view.
 */
#include "engine/graphics/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_ENUM(ClearMode, {"Sky", ClearMode::Sky}, {"Color", ClearMode::Color}, {"Depth", ClearMode::Depth},
        {"Nothing", ClearMode::Nothing});

// The clip plane and the mirror matrix are not declared here, so they are left to C++ code.
QX_TYPE(Camera, Component) {
  type.Field("depth", &Camera::depth).Field("clear", &Camera::clear).Field("background", &Camera::background);
  type.Field("cullingMask", &Camera::culling_mask).Field("fieldOfView", &Camera::field_of_view);
  type.Field("nearClip", &Camera::near_clip).Field("farClip", &Camera::far_clip);
  type.Field("orthographic", &Camera::orthographic).Field("orthographicSize", &Camera::orthographic_size);
  type.Field("drawShadows", &Camera::draw_shadows).Field("target", &Camera::target);
}

Handle<Camera> Camera::Main() {
  // If several cameras carry the tag, the first in All() wins; with none the handle is null.
  const auto found = std::ranges::find_if(All(), [](Camera* c) { return c->Object().Tag() == "MainCamera"; });
  return found == All().end() ? nullptr : *found;
}

Vector2Int Camera::PixelSize() const {
  return target ? Vector2Int(target->Width(), target->Height())
                : Vector2Int(Screen::Width(), Screen::Height());
}

float Camera::Aspect() const {
  // Converted to floats first: 1280 / 720 must give 1.78, not 1.
  const Vector2 size = PixelSize();
  return size.x / size.y;
}

float Camera::ViewHeightAt(float distance) const {
  // orthographic_size is half the height, so 5 gives 10 at any distance. In perspective, 60
  // degrees at distance 10 gives 2 * 10 * tan(30°) = 11.55.
  return 2 * (orthographic ? orthographic_size : distance * std::tan(field_of_view * kDegreesToRadians / 2));
}

Matrix4 Camera::WorldToCamera() const {
  // The object looks along +z but the projection expects -z, hence the scale of -1: for an
  // unturned camera at the origin, depth 10 becomes z -10. The mirror applies to the world point
  // first.
  return glm::inverse(Compose(Object().Position(), Object().Rotation(), {1, 1, -1})) * mirror;
}

Matrix4 Camera::Projection() const {
  const float top = ViewHeightAt(near_clip) / 2, right = top * Aspect();
  Matrix4 projection = orthographic ? glm::orthoRH_NO(-right, right, -top, top, near_clip, far_clip)
                                    : glm::frustumRH_NO(-right, right, -top, top, near_clip, far_clip);
  if (!clip_plane || orthographic) return projection;
  // The oblique near plane: the plane in camera space takes the place of the near row, scaled so that the
  // far corner opposite stays on the far plane.
  const Vector4 plane = glm::transpose(glm::inverse(WorldToCamera())) * *clip_plane;
  if (plane.w >= 0) return projection;  // The camera is on the far side of the plane; clip nothing.
  const Vector4 corner = glm::inverse(projection) * Vector4(plane.x > 0   ? 1.0f
                                                            : plane.x < 0 ? -1.0f
                                                                          : 0.0f,
                                                            plane.y > 0   ? 1.0f
                                                            : plane.y < 0 ? -1.0f
                                                                          : 0.0f,
                                                            1, 1);
  // The scale makes the product with the corner 2. The new row subtracts the w row, so the corner,
  // whose w is 1, gets depth 2 - 1 = 1, the far plane. A point on the clip plane gets -w, the near
  // plane.
  const Vector4 scaled = plane * (2.0f / glm::dot(plane, corner));
  // glm indexes columns, so the matrix is transposed to reach its rows and turned back at the end.
  projection = glm::transpose(projection);
  projection[2] = scaled - projection[3];
  return glm::transpose(projection);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& point) const {
  const Vector3 local = Object().InverseTransformDirection(point - Object().Position());
  const float height = ViewHeightAt(local.z);
  // In perspective a point level with the camera has no height to divide by. Behind the camera the
  // height is negative and x and y come out flipped, so check for a negative z.
  if (height == 0) return kZero;
  return {local.x / (height * Aspect()) + 0.5f, local.y / height + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
  return WorldToViewportPoint(point) * Vector3(PixelSize(), 1);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& point) const {
  // z is depth along the view axis, not distance along a ray. In perspective, depth 0 gives the
  // camera's position for any x and y.
  const float height = ViewHeightAt(point.z);
  const Vector3 local((point.x - 0.5f) * height * Aspect(), (point.y - 0.5f) * height, point.z);
  return Object().Position() + Object().TransformDirection(local);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& point) const {
  return ViewportToWorldPoint(point / Vector3(PixelSize(), 1));
}

Ray Camera::ViewportPointToRay(const Vector2& point) const {
  // The sideways shift per unit of depth. It is 0 when orthographic, which makes all rays
  // parallel.
  const Vector2 slope = (point - 0.5f) * Vector2(Aspect(), 1) * (orthographic ? 0 : ViewHeightAt(1));
  // The ray starts on the near plane, not at the camera.
  return {ViewportToWorldPoint({point, near_clip}), Object().TransformDirection({slope, 1})};
}

Ray Camera::ScreenPointToRay(const Vector2& point) const {
  return ViewportPointToRay(point / Vector2(PixelSize()));
}

}  // namespace qx
