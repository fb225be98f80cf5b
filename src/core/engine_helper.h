#pragma once

#include "core/game_util.h"
#include "engine/base/log.h"
#include "engine/graphics/texture.h"

namespace qx {

// Helpers of the world's streaming and drawing. `layers` is a mask.
class EngineHelper {
 public:
  using Colliders = std::vector<Handle<Collider>>;

  static int CeilToNextPowerOfTwo(int number) { return GameUtil::CeilToNextPowerOfTwo(number); }
  static int RoundToNextPowerOfTwo(int number) { return GameUtil::RoundToNextPowerOfTwo(number); }
  static float AngleFromTo(const Vector3& from, const Vector3& to, const Vector3& normal,
                           bool fix_angle = false) {
    return GameUtil::Angle(from, to, normal, fix_angle);
  }
  static Vector3 GetNormalizedVector3Y0(const Vector3& v) { return GameUtil::Get2DDir(v); }
  static float MagnitudeWithoutY(const Vector3& v) { return GameUtil::Get2DMag(v); }

  // From 500 m above to 500 m below. The first gives 0 if there is no ground.
  static float SampleTerrainRaycastheight(const Vector3& position, int layers);
  static bool SampleTerrainRaycastheight(const Vector3& position, Vector3& point, int layers);
  static bool SampleTerrainRaycastheightAndNormal(const Vector3& position, Vector3& point, Vector3& normal,
                                                  int layers);
  // The position on the topmost water, terrain or building. Without one, only `name` changes, to empty.
  static Vector3 GetSolidPos(const Vector3& position, float& terrain_height, int& layer, std::string& name);

  // Against the water's drawn surface, not its coarse colliders. It leaves the scene as it was.
  static bool CheckIsWater(const Vector3& position);
  static void EnableWaterTempMeshCollider(const Vector3& position, Colliders& disabled, Colliders& temporary);
  static void DisableWaterrTempMeshCollider(const Colliders& disabled, const Colliders& temporary);

  // Heights do not count, and edges do.
  static bool IntersectsXZ(const Bounds& box, const Vector3& min, const Vector3& max) {
    return box.Min().x <= max.x && box.Max().x >= min.x && box.Min().z <= max.z && box.Max().z >= min.z;
  }
  static bool IntersectsXZ(const Bounds& a, const Bounds& b) { return IntersectsXZ(a, b.Min(), b.Max()); }
  static bool ContainsXZ(const Bounds& box, const Vector3& point) { return IntersectsXZ(box, point, point); }

  // `format` if the device can draw into it, else `fallback`.
  static TargetFormat GetRenderTextureFormat(TargetFormat format, TargetFormat fallback) {
    return RenderTexture::CanDrawInto(format) ? format : fallback;
  }

  // Profiling is switched off, so the watches measure nothing and every tick and span is 0.
  static int64_t StartWatchA() { return 0; }
  static int64_t StartWatchB() { return 0; }
  static int64_t StopWatchA(int64_t /*pre_tick*/) { return 0; }
  static int64_t StopWatchB(int64_t /*pre_tick*/) { return 0; }
  static float GetObjectScreenPercent(std::string_view /*name*/) { return 0; }

  template <class... Args>
  static void LogFormatNoStack(fmt::format_string<Args...> format, Args&&... args) {
    Log::Info(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void LogWarningFormatNoStack(fmt::format_string<Args...> format, Args&&... args) {
    Log::Warning(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void LogErrorFormatNoStack(fmt::format_string<Args...> format, Args&&... args) {
    Log::Error(format, std::forward<Args>(args)...);
  }
};

}  // namespace qx
