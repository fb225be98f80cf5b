/*
 * Answers questions about points, segments, triangles, boxes and planes, and samples Bezier
 * curves. No state is kept between calls. The closest point on a triangle comes from a chain: the
 * point is cast onto the plane, the hit is tested against the triangle, and on a miss the three
 * edges are searched with the segment query. Directions passed in ready-made must have unit length
 * where a distance is measured along them.
 */
#include "core/game_util.h"

namespace qx {
namespace {

constexpr float kCrossingGap = 0.01f, kOnPlaneGap = 0.001f, kLineReach = 1000;

bool IsFraction(float value) { return value >= 0 && value <= 1; }

// The side it points to depends on the order of the corners: swapping two of them flips it.
Vector3 PlaneNormal(const Vector3& v0, const Vector3& v1, const Vector3& v2) {
  return Normalized(Cross(v1 - v0, v2 - v0));
}

}  // namespace

bool GameUtil::IsPointInAABB(const Vector3& corner1, const Vector3& corner2, const Vector3& point) {
  // The corners may come in either order, and the faces belong to the box.
  return glm::all(glm::greaterThanEqual(point, glm::min(corner1, corner2))) &&
         glm::all(glm::lessThanEqual(point, glm::max(corner1, corner2)));
}

bool GameUtil::IsLineSegmentCrossed(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2,
                                    Vector3& result, bool use_y) {
  result = kZero;
  // Without heights the segments cross if they do so seen from above, and the result then has a y
  // of 0.
  if (!use_y) start1.y = end1.y = start2.y = end2.y = 0;
  const Vector3 along1 = Normalized(end1 - start1), along2 = Normalized(end2 - start2);
  const float cosine = Dot(along1, along2), sine_squared = 1 - cosine * cosine;
  const float offset1 = Dot(along1, start1 - start2), offset2 = Dot(along2, start1 - start2);

  // The general solution divides by sine_squared, which goes to zero for parallel lines. For
  // those, start1 is paired with its projection on the second line.
  const bool parallel = sine_squared < 1e-5f;
  // These are the nearest points of two endless lines. From (0,0,0) to (4,0,0) and from (1,0,-1)
  // to (1,0,3) the cosine is 0, offset1 is -1 and offset2 is 1, so both points are (1,0,0).
  const Vector3 nearest1 = parallel ? start1 : start1 + (cosine * offset2 - offset1) / sine_squared * along1;
  const Vector3 nearest2 =
      start2 + (parallel ? offset2 : (offset2 - cosine * offset1) / sine_squared) * along2;
  // Nearly touching lines are not enough: the box tests limit the crossing to the extent of both
  // segments.
  const bool crossed = Distance(nearest1, nearest2) < kCrossingGap && IsPointInAABB(start1, end1, nearest1) &&
                       IsPointInAABB(start2, end2, nearest1);
  if (crossed) result = nearest1;
  return crossed;
}

bool GameUtil::GetCollisionLocationFromPointToPlane(const Vector3& point, const Vector3& direction,
                                                    const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                                    Vector3& result) {
  const Vector3 normal = PlaneNormal(v0, v1, v2);
  // The height is the signed distance from the plane, and approach is how much of it one unit of
  // direction uses up. A point 3 above the plane with a direction straight down has height 3 and
  // approach 1, so it lands 3 units along.
  const float height = Dot(normal, point) - Dot(normal, v0), approach = -Dot(direction, normal);
  const bool on_plane = std::abs(height) < kOnPlaneGap;
  // A point behind the plane, or one not moving towards it, has no hit, and result is left as it
  // was. This also keeps zero out of the division below.
  if (!on_plane && (approach <= 0 || height < 0)) return false;
  result = on_plane ? point : point + height / approach * direction;
  return true;
}

Vector3 GameUtil::ClosestPointToLineSegment(const Vector3& v0, const Vector3& v1, const Vector3& point) {
  return ClosestPointToLineSegment(v0, v1, Normalized(v1 - v0), Distance(v0, v1), point);
}

Vector3 GameUtil::ClosestPointToLineSegment(const Vector3& v0, const Vector3& v1, const Vector3& direction,
                                            float length, const Vector3& point) {
  const float along = Dot(direction, point - v0);
  // A segment without length has no usable direction, so that case comes first. From (0,0,0) to
  // (4,0,0), a point at x = 6 gives the far end and one at x = 1 gives (1,0,0).
  return length == 0 || along <= 0 ? v0 : along >= length ? v1 : v0 + along * direction;
}

Vector3 GameUtil::ClosestPointToLine(const Vector3& v0, const Vector3& v1, const Vector3& point) {
  const Vector3 direction = Normalized(v1 - v0);
  // The line is not endless here: the answer stays within kLineReach of v0 on both sides.
  return v0 + Clamp(Dot(direction, point - v0), -kLineReach, kLineReach) * direction;
}

Vector3 GameUtil::ClosestPointToTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                         const Vector3& point, const Vector3& direction) {
  Vector3 reached;
  // The plane test must come first, as it fills in reached for the inside test.
  const bool hits = GetCollisionLocationFromPointToPlane(point, direction, v0, v1, v2, reached) &&
                    IsPointInsideTriangle(v0, v1, v2, PlaneNormal(v0, v1, v2), reached);
  return hits ? reached : ClosestPointToTriangleEdge(v0, v1, v2, point);
}

Vector3 GameUtil::ClosestPointToTriangleEdge(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                             const Vector3& point) {
  int edge;
  return ClosestPointToTriangleEdge({v0, v1, v2},
                                    {Normalized(v1 - v0), Normalized(v2 - v1), Normalized(v0 - v2)},
                                    {Distance(v0, v1), Distance(v1, v2), Distance(v2, v0)}, point, edge);
}

// Edge i runs from corner i to the next one, and 2 goes back to 0. The directions and lengths must
// follow the same order.
Vector3 GameUtil::ClosestPointToTriangleEdge(const Triple& corners, const Triple& directions,
                                             const std::array<float, 3>& lengths, const Vector3& point,
                                             int& edge) {
  Vector3 best;
  for (int i = 0; i < 3; ++i) {
    const Vector3 closest =
        ClosestPointToLineSegment(corners[i], corners[(i + 1) % 3], directions[i], lengths[i], point);
    // The first pass has no best to compare with and so sets both results. On a tie the later edge
    // wins, which decides the edge reported at a shared corner.
    if (i > 0 && SqrLength(best - point) < SqrLength(closest - point)) continue;
    best = closest;
    edge = i;
  }
  return best;
}

bool GameUtil::IsPointInsideTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                     const Vector3& normal, const Vector3& point) {
  // Drops the axis along which the normal is longest, so the flattened triangle keeps as much area
  // as it can. A normal of (0,1,0) leaves z and x.
  const int i = (PrimaryAxis(normal) + 1) % 3, j = (i + 1) % 3;
  const float area = Area2(v0, v1, v2, i, j);
  // A triangle that is flat in this projection would divide by zero.
  if (area == 0) return point == v0;
  // The weights are shares of the area, so the winding cancels out. With corners (0,0,0), (0,0,4),
  // (4,0,0) and the point (1,0,1), the area is 16 and the weights are 0.5, 0.25 and 0.25, which is
  // inside. Edges count as inside, and the distance from the plane is not looked at.
  const float weight0 = Area2(point, v1, v2, i, j) / area, weight1 = Area2(v0, point, v2, i, j) / area;
  return IsFraction(weight0) && IsFraction(weight1) && IsFraction(1 - weight0 - weight1);
}

bool GameUtil::IsPointInsideRectangle(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                      const Vector3& v3, const Vector3& normal, const Vector3& point) {
  // The rectangle is split along v0 to v2, so the corners must go round it in order.
  return IsPointInsideTriangle(v0, v1, v2, normal, point) || IsPointInsideTriangle(v2, v3, v0, normal, point);
}

int GameUtil::PrimaryAxis(const Vector3& direction) {
  const Vector3 size = glm::abs(direction);
  const int larger = size.x > size.y ? X_AXIS : Y_AXIS;
  // Both comparisons are strict, so on a tie the later axis wins, and a zero vector gives Z_AXIS.
  return size[larger] > size.z ? larger : Z_AXIS;
}

float GameUtil::Area2(const Vector3& d, const Vector3& e, const Vector3& f, int i, int j) {
  // Twice the signed area of the triangle as seen on axes i and j.
  return (e[i] - d[i]) * (f[j] - d[j]) - (f[i] - d[i]) * (e[j] - d[j]);
}

Vector3 GameUtil::GetTriangleNormal(const Vector3& v0, const Vector3& v1, const Vector3& v2) {
  // Normalizing the edges first keeps the cross product of a very small triangle from getting
  // tiny.
  return Normalized(Cross(Normalized(v1 - v0), Normalized(v2 - v1)));
}

Vector3 GameUtil::GetTriangleCenter(const Vector3& v0, const Vector3& v1, const Vector3& v2) {
  return (v0 + v1 + v2) / 3.0f;
}

GameUtil::BoxCorners GameUtil::GetBoxCornors(const Vector3& center, const Vector3& size,
                                             const Quaternion& rotation) {
  // The first four corners have the low x and the last four repeat their y and z at the high x, so
  // corners i and i + 4 share an edge.
  BoxCorners corners{
      {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}};
  // Scaling has to come before the rotation and the move after it, or the box would be skewed or
  // turn about the origin.
  for (Vector3& corner : corners) corner = center + rotation * (corner * size * 0.5f);
  return corners;
}

GameUtil::BoxCorners GameUtil::GetBoxCornors(const Vector3& center, const Vector3& size,
                                             const Vector3& euler) {
  return GetBoxCornors(center, size, Euler(euler));
}

GameUtil::BoxCorners GameUtil::GetBoxCornorsByForward(const Vector3& center, const Vector3& size,
                                                      const Vector3& forward, const Vector3& up) {
  return GetBoxCornors(center, size, LookRotation(forward, up));
}

float GameUtil::PenetrationDepthForFixedBoxFiexdPlane(const Vector3& center, const Vector3& size,
                                                      const Quaternion& rotation, const Plane& plane,
                                                      std::vector<Vector3>& points,
                                                      std::vector<Vector3>& normals) {
  points.clear();
  float lowest = std::numeric_limits<float>::max();
  for (const Vector3& corner : GetBoxCornors(center, size, rotation)) {
    const float height = Dot(corner, plane.normal) - plane.distance;
    // Corners exactly on the plane count as contacts.
    if (height <= 0) points.push_back(corner);
    lowest = std::min(lowest, height);
  }
  normals.assign(points.size(), -plane.normal);
  // Positive when the box reaches into the plane, negative for a gap. An upright box of height 2
  // centred 0.5 above a level plane has its lowest corners at -0.5, which gives a depth of 0.5 and
  // four points.
  return -lowest;
}

Vector3 GameUtil::CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1,
                                            const Vector3& p2) {
  // With three points the curve is quadratic: at t = 0.5 the weights are 0.25, 0.5 and 0.25.
  const float u = 1 - t;
  return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

Vector3 GameUtil::CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                            const Vector3& p3) {
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

std::vector<Vector3> GameUtil::GetBeizerList(const Vector3& start, const Vector3& control, const Vector3& end,
                                             int segments) {
  std::vector<Vector3> points;
  // Starts at 1, so the start point is left out and the last sample is the end. Four segments give
  // t = 0.25, 0.5, 0.75 and 1, and zero or fewer give an empty list.
  for (int i = 1; i <= segments; ++i) {
    points.push_back(
        CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(segments), start, control, end));
  }
  return points;
}

}  // namespace qx
