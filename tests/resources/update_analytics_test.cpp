/*
 * Feeds one download, from its start to its failure, through CDNAnalytics and reads back what
 * lands in analytics.jsonl. The RecordAction lines must match in number and order.
 */
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "resources/cdn/screens/cdn_analytics.h"
#include "tests/support/game_test.h"

namespace qx {
namespace {

using UpdateAnalytics = GameTest;

TEST_F(UpdateAnalytics, ReportStagesAndWholePercentsOnce) {
  StartGame();
  const Path record = Device::DataFolder() / "analytics.jsonl";
  WriteFile(record, "");

  CDNAnalytics analytics;
  analytics.OnChangeState(E_CDNUpdateStage::ReadyUpdateRes, E_CDNUpdateStage::Downloading);
  analytics.OnStartDownload(0.104f, true);
  // Percents are cut, not rounded: 0.105 is still the 10% of the start, 0.125 gives 12%, and 0.126
  // stays at 12% where rounding would report 13%. The second 1.0 must add neither another 221 nor
  // another 220.
  for (const float progress : {0.105f, 0.125f, 0.126f, 1.0f, 1.0f}) analytics.OnProgress(progress, "9MB");
  analytics.OnFailure(E_CDNUpdateStage::UpdateEnd, {E_CDNErrorLogCode::DownloadFail, "ZIP"});

  std::vector<std::string> reports;
  const std::string lines = ReadTextFile(record);
  for (const std::string_view line : Split(Trim(lines), '\n')) {
    const Json call = Json::Parse(line);
    if (call["method"] == Json("RecordAction"))
      reports.push_back(call["arguments"].Items().back().AsString());
  }
  const auto report = [](int id, const char* state) {
    return HasSubstr(fmt::format(R"("update_id":"{}","update_state":"{}")", id, state));
  };
  EXPECT_THAT(reports,
              ElementsAre(report(204, "1"), report(205, "1"), report(221, "12%"), report(221, "100%"),
                          report(220, "100%"), AllOf(report(212, "2"), HasSubstr("下载失败: ZIP"))));
}

}  // namespace
}  // namespace qx
