#pragma once

#include <string>

#include "resources/cdn/cdn_types.h"

namespace qx {

enum class E_ProgressType {
  Profile,
  Manifest,
  ResCheck,
  ReadyDownload,
  RevertDownload,
  Downing,
  Unzip,
  FailCheck,
  SaveManifest,
  DelRes,
  DelDeprecatedRes,
};

// Adds the steps of the update up to one bar. Any thread may report.
class CDNProgressManager {
 public:
  // How many resource types share the bar while they are checked.
  static void SetUpdateCount(int count);
  static void RemoveUpdateCount(int count);
  static void SetResOptimizeProgress();
  static void InitProgress();
  // The type's part of the bar, in percent.
  static float GetNodeProgress(E_ProgressType type);
  // Whether each new stage starts the bar at 0.
  static void CurStageResetPrgress(bool reset);
  static void ChangeProgress(E_CDNUpdateStage stage);

  // A step fills `share` percent of its type's part, on top of what the earlier steps left.
  static void UpdateProgress(E_CDNUpdateStage stage, E_ProgressType type, float progress, int share = 100,
                             std::string_view name = {});
  static void UpdateDownloadProgress(float progress, std::string downloadedSize, std::string totalSize,
                                     int remainTime, std::string downloadSpeed);
  static void UpdateUnzipProgress(float progress);

  // Once a frame: tells the game, if anything has changed.
  static void OnUpdate();
};

inline float Fraction(size_t done, size_t total) {
  return total == 0 ? 1 : static_cast<float>(done) / static_cast<float>(total);
}

}  // namespace qx
