#pragma once

#include <atomic>

#include "resources/cdn/cdn_error.h"

namespace qx {

// The updater's log. Any thread may write; the game gets what was collected once a frame.
class CDNLogManager {
 public:
  static constexpr std::string_view DownloadDiskFullMsg = "Unable to write data";
  static constexpr std::string_view DecompressDiskFullMsg = "Disk full";
  static constexpr std::string_view DecompressNetworkFailedMsg = "Failed to receive data";

  static inline std::atomic<bool> OpenCDNLogReport = true;  // Collect lines for the game.
  static inline std::atomic<bool> PrintCDNLog = false;      // Also write them to the engine's log.

  static void Init(bool isPrintLog);
  // Of each code, only a frame's first message reaches the game.
  static void LogError(E_CDNErrorLogCode code, std::string_view message);
  static void LogError(std::string_view message);
  static void LogWarning(std::string_view message);
  // Only printed.
  static void Log(std::string_view message);
  // Only collected.
  static void ReportLog(std::string_view message);

  static void OnUpdate();
  // Appends what has been printed to "G.Log" in the data folder. Throws if it cannot.
  static void WriteLogFile();
};

}  // namespace qx
