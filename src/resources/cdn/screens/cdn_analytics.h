#pragma once

#include "resources/cdn/cdn_error.h"
#include "resources/cdn/cdn_types.h"

namespace qx {

enum class E_CDNReportLog {
  CheckUpdateStart = 201,
  CheckUpdateEnd,
  StartReadyUpdateRes,
  EndReadyUpdateRes,
  StartResDownload,
  EndResDownload,
  StartUnzipRes,
  EndUnzipRes,
  StartResOptimize,
  EndResOptimize,
  StartUpdate,
  EndUpdate,
  MobileNetworkShowDialog,
  MobileNetworkCancle,
  MobileNetworkOK,
  DownloadProgress = 220,
  DownloadProgressDetail,
  OtherErrorLog = 230,
  NetworkErrorLog,
};

// Tells analytics how one update goes: its stages and their durations, its progress and its errors.
class CDNAnalytics {
 public:
  static void ReportEvent(E_CDNReportLog id);
  static void ReportError(E_CDNErrorLogCode code, const std::string& message);
  static void ReportError(const std::string& message);

  void OnChangeState(E_CDNUpdateStage from, E_CDNUpdateStage to);
  void OnStartDownload(float progress, bool isFirstDownload);
  void OnProgress(float progress, const std::string& totalSize);
  void OnFailure(E_CDNUpdateStage stage, const CDNError& error) const;

 private:
  // Real seconds since start-up.
  double RecordTimePoint = 0, StartUpdateRecordTimePoint = 0, LogDownloadTime = 0;
  bool mIsFirstDownload = false;
  float LogDownloadTimeProgress = 0;  // In tenths.
  int LastProgress = 0;               // In percent.
};

}  // namespace qx
