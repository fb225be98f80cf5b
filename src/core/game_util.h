#pragma once

#include <array>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "core/game_layer.h"
#include "engine/base/bytes.h"
#include "engine/base/files.h"
#include "engine/base/handle.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"

namespace qx {

class Camera;
class Collider;
class Line;
class SceneObject;
struct AnyRef;
struct RaycastHit;
struct TypeInfo;

// The helpers that all of the game shares. Each section is defined in its own file under util/. Pools, text
// caches and hit buffers belong to the main thread.
class GameUtil {
 public:
  // Pools: one for each most derived type. Objects come back as they were returned.

  static constexpr int MAX_POOL_ELEMENT_COUNT = 50;
  template <class T>
  static std::shared_ptr<T> GetValidPoolObject() {
    if (auto free = TakeFromPool(typeid(T))) return std::static_pointer_cast<T>(std::move(free));
    return std::make_shared<T>();
  }
  // The same, for a kind that is wanted in bursts: a dry pool is stocked with `step` objects at once, so that
  // the next burst finds some at hand. The objects are new either way.
  template <class T>
  static std::shared_ptr<T> GetValidPoolObject(int step) {
    if (auto free = TakeFromPool(typeid(T))) return std::static_pointer_cast<T>(std::move(free));
    for (int i = 1; i < step; ++i) RecyclePoolObject(std::make_shared<T>());
    return std::make_shared<T>();
  }
  // For a type that QX_TYPE declared; empty if it cannot be made.
  static AnyRef GetValidPoolObject(const TypeInfo& type);
  // Harmless for null and for an object that is already free.
  template <class T>
  static void RecyclePoolObject(const std::shared_ptr<T>& object) {
    if (!object) return;
    T& whole = *object;
    if constexpr (std::is_polymorphic_v<T>) {
      ReturnToPool(typeid(whole), {object, dynamic_cast<void*>(&whole)});
    } else {
      ReturnToPool(typeid(T), {object, &whole});
    }
  }
  static void ClearObjectPool();

  // Packed positions: cells of 2 cm within tiles of 1250 m, rounded down, and heights in 10 cm, rounded up.

  static constexpr int kTileSize = 1250;
  static constexpr float kCellSize = 0.02f, kCellHeight = 0.1f;
  static void GetCompressedPosition(const Vector3& position, uint32_t& cell_xz, uint32_t& tile_and_height);
  static Vector3 GetDeCompressedPosition(uint32_t cell_xz, uint32_t tile_and_height);

  // Angles, in degrees. A heading runs from +z (0) towards +x (90), within [0, 360).

  static inline int PitchAngleUp = 75, PitchAngleDown = -60;  // Of the third-person camera.
  static constexpr int CALC_MUL = 1000, CALC_MUL2 = 1000000;
  static constexpr float CALC_MULF = 1000, CALC_MUL2F = 1000000;

  // 270 for a vector that has no direction.
  static float GetVectorAngle(Vector3 direction, bool use_y = false);
  static float GetLineAngle(const Vector3& from, const Vector3& to) { return GetVectorAngle(to - from); }
  static float GetVector2Angle(const Vector2& direction) {
    return GetVectorAngle({direction.x, 0, direction.y});
  }
  static Vector3 GetAngleVector(float heading);
  static Vector2 GetAngleVector2(float heading) { return XZ(GetAngleVector(heading)); }
  static float GetSlerpAngle(float from, float to, float t);
  // The signed shortest turn, in thousandths of a degree.
  static int GetDeltaAngle(int start, int end);
  // Between unit directions; 0 if they are within about 8 degrees.
  static float GetDeltaAngle(const Vector2& current, const Vector2& last);
  // Signed about `normal`, or from 0 to 360 with `fix_angle`.
  static float Angle(const Vector3& from, const Vector3& to, const Vector3& normal, bool fix_angle = false);
  // Wraps once only.
  static float Angle0To360(float angle);
  static float ClampAngle(float angle, float min, float max);
  static Vector3 RotateAroundAxis(const Vector3& v, float degrees, const Vector3& axis);
  static void SetTransformRot(Handle<SceneObject> node, float yaw);

  static float GetNormalAngleToHori(const Vector3& normal);
  static float GetNormalAngleToDestFoward(const Vector3& normal, const Vector3& forward);
  static float GetNormalAngleToDestRight(const Vector3& normal, const Vector3& forward);
  static Vector3 GetProjectVecToPlane(const Vector3& direction, const Vector3& unit_normal);
  // Downhill within the surface, not normalised; zero on level ground.
  static Vector3 GetFowardFromNormal(const Vector3& normal);

  static Vector3 Get2DDir(const Vector3& v) { return Normalized(Flattened(v)); }
  static Vector3 GetNormalizedVector3Y0(const Vector3& v) { return Get2DDir(v); }
  static float Get2DMag(const Vector3& v) { return Length(Flattened(v)); }
  static float DistanceWithoutY(const Vector3& a, const Vector3& b) { return Get2DMag(a - b); }
  static bool Vector3Equals(const Vector3& a, const Vector3& b);
  static bool IsZero(float value) { return std::abs(value) < 8 * std::numeric_limits<float>::min(); }

  // Along two legs; `middle` is reached at `middle_t`.
  static Vector3 LerpVector3(const Vector3& start, const Vector3& middle, const Vector3& end, float t,
                             float middle_t);
  static float SinInterSlerp(float max, float value, bool normalize);
  // Where `point` lies on the segment, or -1. Always -1 if the ends share a coordinate.
  static float GetLerpTime(const Vector3& point, const Vector3& start, const Vector3& end);

  // Geometry

  enum VecAxis { X_AXIS, Y_AXIS, Z_AXIS, Count };
  using Triple = std::array<Vector3, 3>;
  using BoxCorners = std::array<Vector3, 8>;

  static bool IsPointInAABB(const Vector3& corner1, const Vector3& corner2, const Vector3& point);
  static bool IsLineSegmentCrossed(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2,
                                   Vector3& result, bool use_y = false);
  // Only the plane's front can be hit.
  static bool GetCollisionLocationFromPointToPlane(const Vector3& point, const Vector3& direction,
                                                   const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                                   Vector3& result);
  static Vector3 ClosestPointToLineSegment(const Vector3& v0, const Vector3& v1, const Vector3& point);
  static Vector3 ClosestPointToLineSegment(const Vector3& v0, const Vector3& v1, const Vector3& direction,
                                           float length, const Vector3& point);
  // Within 1000 of `v0`.
  static Vector3 ClosestPointToLine(const Vector3& v0, const Vector3& v1, const Vector3& point);
  // Where the ray meets the triangle, or else the closest point of its edges.
  static Vector3 ClosestPointToTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                        const Vector3& point, const Vector3& direction);
  static Vector3 ClosestPointToTriangleEdge(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                            const Vector3& point);
  static Vector3 ClosestPointToTriangleEdge(const Triple& corners, const Triple& directions,
                                            const std::array<float, 3>& lengths, const Vector3& point,
                                            int& edge);
  // Both for a point within the plane.
  static bool IsPointInsideTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                    const Vector3& normal, const Vector3& point);
  static bool IsPointInsideRectangle(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                     const Vector3& v3, const Vector3& normal, const Vector3& point);
  static int PrimaryAxis(const Vector3& direction);
  // Twice the signed area of the triangle, projected on the axes `i` and `j`.
  static float Area2(const Vector3& d, const Vector3& e, const Vector3& f, int i, int j);
  static Vector3 GetTriangleNormal(const Vector3& v0, const Vector3& v1, const Vector3& v2);
  static Vector3 GetTriangleCenter(const Vector3& v0, const Vector3& v1, const Vector3& v2);

  static BoxCorners GetBoxCornors(const Vector3& center, const Vector3& size,
                                  const Quaternion& rotation = kIdentity);
  static BoxCorners GetBoxCornors(const Vector3& center, const Vector3& size, const Vector3& euler);
  static BoxCorners GetBoxCornorsByForward(const Vector3& center, const Vector3& size, const Vector3& forward,
                                           const Vector3& up);
  // The depth of the deepest corner, with the plane taken as Dot(normal, p) == distance. Lists the contacts.
  static float PenetrationDepthForFixedBoxFiexdPlane(const Vector3& center, const Vector3& size,
                                                     const Quaternion& rotation, const Plane& plane,
                                                     std::vector<Vector3>& points,
                                                     std::vector<Vector3>& normals);

  // With three points the curve is quadratic.
  static Vector3 CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2);
  static Vector3 CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                           const Vector3& p3);
  // The end of each segment.
  static std::vector<Vector3> GetBeizerList(const Vector3& start, const Vector3& control, const Vector3& end,
                                            int segments);

  // Physics. A miss gives false, and zero or empty results. `layers` is a mask.

  // For any query to fill; what it holds lasts until the next.
  static std::array<RaycastHit, 12> s_arRayCastHitBuffer;
  static RaycastHit s_rHitInfo;

  static bool RayCast(const Camera& camera, const Vector2& screen_point, Vector3& point, int layers);
  static bool RayCast(const Camera& camera, const Vector2& screen_point, int layers);
  static bool RayCast(const Vector3& start, const Vector3& end, Vector3& point, int layers);
  static bool RayCast(const Vector3& start, const Vector3& end, int layers);
  static void ClearCollideBuffer(std::span<Handle<Collider>> buffer);
  // Nearest first, terrain after its equals, and empty records last.
  static int CompareCollideResultByDistance(const RaycastHit& a, const RaycastHit& b);
  // In world space, for a hit on a mesh collider.
  static bool GetTriangleVertsFromCollideHitResult(const RaycastHit& hit, Vector3& v0, Vector3& v1,
                                                   Vector3& v2);
  static Vector3 GetNormalFromCollideHitResultTrigInfo(const RaycastHit& hit);
  // The layers in which it looks.
  static int GetPlayerSampleStandLayers(int own_layers);
  // The first thing to stand on, from `up_length` above the position and over `down_length`.
  static bool GetPlayerSampleStandHitResult(const Vector3& position, int own_layers, float radius,
                                            float up_length, float down_length, RaycastHit& result,
                                            bool sphere);
  static bool IsObjectCanStayAbove(Handle<SceneObject> object);

  static bool IsSceneLayer(int layer);
  static bool IsAssetInstanceLayer(int layer) { return IsSceneLayer(layer); }
  static bool IsActorLayer(int layer);
  static bool IsPieceLayer(int layer) { return layer == GameLayer::LAYER_PIECE; }
  // Descending.
  static int CompareHeight(float a, float b) { return (a < b) - (a > b); }

  // Texts. Those of numbers are made once and last for ever. Formats are composite ones, such as "{0:0.0}s".

  static const std::string& GetFpsStr(int fps);
  static const std::string& GetProcessingStr(int percent);
  static const std::string& GetTimeStr(int number);
  static const std::string& GetDegreeStr(int degrees);
  static const std::string& GetCDStr(int tenths) { return GetCDFormatStr(tenths, "{0:0.0}"); }
  static const std::string& GetCDFormatStr(int tenths, std::string_view format);
  static const std::string& GetSpeedStr(int tenths, std::string_view format) {
    return GetCDFormatStr(tenths, format);
  }

  // The shared scratch text, emptied.
  static std::string& GetStringBuilder();
  // Fills "{index}" and "{index:pattern}". A pattern is digits such as "00.0#", or "F2" or "D3". Throws on a
  // malformed format.
  using FormatArgument = std::variant<int64_t, float, double, std::string>;
  static std::string Format(std::string_view format, std::span<const FormatArgument> arguments);
  // In UTF-16 units. As a display width, "?" and all beyond ASCII count twice.
  static int GetStringLength(std::string_view text, bool as_width);
  static bool StringContainUpper(std::string_view text);
  // Whether either begins, or ends, with the other. False if `a` is empty.
  static bool StringStartsWith(std::string_view a, std::string_view b);
  static bool StringEndsWith(std::string_view a, std::string_view b);
  // What lies between the first match of one regular expression and the next match of the other.
  static std::string CutOutStr(const std::string& source, const std::string& start, const std::string& end);
  static int CeilToNextPowerOfTwo(int number);
  static int RoundToNextPowerOfTwo(int number);

  // Files. A failure is logged and gives a neutral result, except in SaveByteToFile.

  enum class Encoding { Utf8, Utf16, Ascii };
  static std::string GetStringFromFile(const Path& path);
  static void SaveStringToFile(const Path& path, std::string_view content, bool append = false);
  static void SaveByteToFile(const Path& path, std::string_view content, Encoding encoding, bool with_mark);
  static bool FileExsit(const Path& path) { return FileExists(path); }
  static bool FolderExist(const Path& path);
  static void DeleteFile(const Path& path);
  static void DeleteDirectory(const Path& path);
  // Creates the folder that `path` lies in.
  static void CheckFolder(const Path& path);
  // In upper-case hexadecimal.
  static std::string GetMd5Hash(const Path& path);
  static std::string GetMd5Hash(ByteView data);
  struct Checksum {
    // CRC-32 without either inversion, continued from `crc`.
    static uint32_t GetChecksum(ByteView bytes, uint32_t crc = 0);
  };

  // Scene nodes, the device and types

  static void AttachSceneObject(Handle<SceneObject> parent, Handle<SceneObject> node);
  // Also resets the parent's scale.
  static void AttachSceneObject(Handle<SceneObject> parent, Handle<SceneObject> node,
                                const Vector3& local_position, const Vector3& local_scale);
  // An empty sibling of `model`, in the same pose.
  static SceneObject& NewSceneObject(std::string name, const SceneObject& model);
  // Moves the line's first points. Throws if it has fewer.
  static void CustomLines(Line& line, std::span<const Vector3> positions);
  // At the end of the frame, whatever the name says.
  static void DestroyImmediate(Handle<SceneObject> object);

  static Vector2 GetScreenSize();
  // The phone shows no cursor and has no mouse to lock; debug spheres are drawn by nobody, and dialogs belong
  // to the scripts' interface.
  static bool IsVisibleCursor() { return false; }
  static void LockMouseLockState(bool /*lock*/) {}
  static void DrawDebugSphere(const Vector3& /*position*/) {}
  static void ShowDialog(std::string_view /*title*/, std::string_view /*message*/, std::string_view /*ok*/) {}
  static bool IsNight();
  static bool RandomBool(int left, int right, int value);

  struct SortingLayer {
    int id;
    std::string name;
  };
  // The engine orders what it draws by each renderer's and canvas's sorting order within one layer,
  // "Default".
  static std::span<const SortingLayer> SortLayers();
  // The id of the layer at `index`, or of the first for an index out of range.
  static int GetSortingLayer(int index);

  static const TypeInfo* GetType(std::string_view name);
  static bool IsSubClassOf(const TypeInfo& sub, const TypeInfo& parent);
  static AnyRef CreateInstance(const TypeInfo& type);
  // A stored field by name; -1, empty or false if there is none.
  static int ReflectionGetInt(const AnyRef& object, std::string_view name);
  static float ReflectionGetFloat(const AnyRef& object, std::string_view name);
  static std::string ReflectionGetString(const AnyRef& object, std::string_view name);
  static bool ReflectionGetBool(const AnyRef& object, std::string_view name);

 private:
  static std::shared_ptr<void> TakeFromPool(const std::type_info& type);
  static void ReturnToPool(const std::type_info& type, std::shared_ptr<void> object);
};

// GetSlerpAngle for one caller that asks with the same numbers frame after frame, as a unit that holds its
// heading does. The sums depend on the three numbers alone, so the same three, to the bit, give the same
// answer as before without doing them again.
class SlerpAngleMemo {
 public:
  float operator()(float from, float to, float t);

 private:
  std::array<uint32_t, 3> asked_{};
  float answer_ = 0;
  bool has_answer_ = false;
};

}  // namespace qx
