/*
 * Turns update stages, progress and failures into analytics reports. A stage change closes the
 * timing of the stage left and opens that of the next, so the durations depend on OnChangeState
 * hearing of the changes in order. Progress goes out for each new whole percent seen and, during a
 * first download, also in coarser steps with the time each took.
 */
#include "resources/cdn/screens/cdn_analytics.h"

#include "engine/base/numbers.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "sdk/analytics/reports.h"

namespace qx {
namespace {

using Id = E_CDNReportLog;
using Stage = E_CDNUpdateStage;

constexpr const char* mReportSuccess = "1";
constexpr const char* mReportFail = "2";

constexpr struct StageReports {
  Stage stage;
  Id start, end;
} kStageReports[] = {
    {Stage::CheckRes, Id::CheckUpdateStart, Id::CheckUpdateEnd},
    {Stage::ReadyUpdateRes, Id::StartReadyUpdateRes, Id::EndReadyUpdateRes},
    {Stage::Downloading, Id::StartResDownload, Id::EndResDownload},
    {Stage::Unzip, Id::StartUnzipRes, Id::EndUnzipRes},
    {Stage::ResOptimize, Id::StartResOptimize, Id::EndResOptimize},
};

// Null for a stage that has no row in the table, such as UpdateStart. Callers then send no stage
// report.
const StageReports* ReportsOf(Stage stage) {
  const auto* found = std::ranges::find(kStageReports, stage, &StageReports::stage);
  return found == std::end(kStageReports) ? nullptr : found;
}

void Send(Id id, const std::string& state, const std::string& duration, const std::string& code = {},
          const std::string& message = {}) {
  NormalDataReport::UpdateGame(std::to_string(static_cast<int>(id)), state, duration, code, message);
}

// Cut to tenths of a second.
std::string DurationSince(double start) {
  // Truncates rather than rounds: 12.87 seconds become 128 and then 12.8.
  return FloatText(static_cast<float>(TruncateToInt((Time::Real() - start) * 10)) / 10);
}

void SendFailure(Id id, const std::string& duration, E_CDNErrorLogCode code, const std::string& message) {
  const std::string_view meaning = Describe(code).report_text;
  Send(id, mReportFail, duration, CDNError(code).ToString(),
       meaning.empty() ? message : fmt::format("{}: {}", meaning, message));
}

// A little more, so that rounding does not keep a finished download at 99.
float Percent(float progress) { return (progress + 0.001f) * 100; }

}  // namespace

void CDNAnalytics::ReportEvent(E_CDNReportLog id) { Send(id, mReportSuccess, "0"); }

void CDNAnalytics::ReportError(E_CDNErrorLogCode code, const std::string& message) {
  SendFailure(code == E_CDNErrorLogCode::NetworkFail ? Id::NetworkErrorLog : Id::OtherErrorLog, "0", code,
              message);
}

void CDNAnalytics::ReportError(const std::string& message) {
  Send(Id::OtherErrorLog, mReportFail, "0", {}, message);
}

void CDNAnalytics::OnChangeState(E_CDNUpdateStage from, E_CDNUpdateStage to) {
  // The clock of the whole update starts when UpdateStart is left, not when it is entered.
  if (from == Stage::UpdateStart) {
    StartUpdateRecordTimePoint = Time::Real();
    ReportEvent(Id::StartUpdate);
  }
  if (const StageReports* left = ReportsOf(from))
    Send(left->end, mReportSuccess, DurationSince(RecordTimePoint));
  // Set only after the report above, which still needs the time at which the old stage began.
  RecordTimePoint = Time::Real();
  // A download's start has a call of its own, since this stage is entered again for a damaged package.
  if (const StageReports* entered = ReportsOf(to); entered && to != Stage::Downloading)
    ReportEvent(entered->start);
  if (to == Stage::StageUpdateEnd)
    Send(Id::EndUpdate, mReportSuccess, DurationSince(StartUpdateRecordTimePoint));
}

void CDNAnalytics::OnStartDownload(float progress, bool isFirstDownload) {
  // Once set, the flag stays through later calls with false, until OnProgress sees the download
  // complete.
  mIsFirstDownload = mIsFirstDownload || isFirstDownload;
  LogDownloadTime = Time::Real();
  LogDownloadTimeProgress = progress * 10;
  // Starting from what is already there keeps old percentages from being sent again: a start at
  // 0.4 gives 40, so the next detail report is for 41 or more.
  LastProgress = TruncateToInt(Percent(progress));
  ReportEvent(Id::StartResDownload);
}

void CDNAnalytics::OnProgress(float progress, const std::string& totalSize) {
  // Only a new highest whole percent is sent, so repeated or falling values send nothing.
  if (const int percent = TruncateToInt(Percent(progress)); percent > LastProgress) {
    LastProgress = percent;
    Send(Id::DownloadProgressDetail, fmt::format("{}%", percent), {}, totalSize);
  }
  const float tenths = Percent(progress) / 10;
  if (!mIsFirstDownload || tenths == LogDownloadTimeProgress) return;
  // Waits for ten more percent unless the download is complete. After a report at 2.0 tenths, 2.9
  // sends nothing and 3.1 does.
  if (tenths - LogDownloadTimeProgress < 1 && tenths < 10) return;
  Send(Id::DownloadProgress, fmt::format("{}%", TruncateToInt(tenths * 10)),
       std::to_string(TruncateToInt(Time::Real() - LogDownloadTime)), totalSize);
  LogDownloadTimeProgress = tenths;
  LogDownloadTime = Time::Real();
  // Full progress gives 10.01 tenths, which is sent as 100% and clears the flag, so no coarse
  // reports follow until a new first download starts.
  mIsFirstDownload = tenths < 10;
}

// A failure at the update's start or end is reported against the whole update, and one within a
// stage as that stage's end, timed from the last stage change. A stage without a row in the table
// sends nothing.
void CDNAnalytics::OnFailure(E_CDNUpdateStage stage, const CDNError& error) const {
  if (stage == Stage::UpdateStart || stage == Stage::UpdateEnd) {
    SendFailure(Id::EndUpdate, DurationSince(StartUpdateRecordTimePoint), error.Error, error.Message);
  } else if (const StageReports* reports = ReportsOf(stage)) {
    SendFailure(reports->end, DurationSince(RecordTimePoint), error.Error, error.Message);
  }
}

}  // namespace qx
