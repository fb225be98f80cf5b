/*
 * Decides which installed files can stay and which server rows still need work. The local
 * manifests are loaded into three lists, their rows are merged into one record per patch and hash,
 * and the server rows are then looked up among these. A match protects the installed file from
 * deletion, and a file that is also in place settles the server row. The last step copies each
 * merged verdict back to all the local rows, because the later deletion reads the rows and not the
 * merged records.
 */
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_progress_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_run.h"

namespace qx {
namespace {

using enum ManifestInfoOp;
using Manifests = std::vector<ResManifest>;

// Of the check's part of the bar, in percent.
constexpr int kLoadShare = 30, kCompareShare = 70;

void Report(float progress, int share, std::string_view name = {}) {
  CDNProgressManager::UpdateProgress(E_CDNUpdateStage::CheckRes, E_ProgressType::ResCheck, progress, share,
                                     name);
}

bool IsLoaded(const CDNResVersionNum& version, const Manifests& list) {
  return std::ranges::count(list, version, &ResManifest::ResVersion) > 0;
}

// A manifest that cannot be read is left out of the list. One without rows is logged but still
// added.
void GetManifest(E_CDNResType type, const CDNResVersionNum& version, ManifestInfoOp defaultOp,
                 Manifests& list) {
  if (IsLoaded(version, list)) return;
  auto manifest = CDNHelper::DesDecryptFile(CDNResourcePath::LocalManifestFile(type, version), defaultOp);
  if (!manifest) return;
  if (manifest->RowCount() == 0) {
    CDNLogManager::LogError(fmt::format("CDN -> 加载本地清单 资源数量是 0  类型： {} 版本号：{}",
                                        LogWordOf(type), version.ToString()));
  }
  // Its name decides which file is rewritten or deleted later, whatever a damaged first line says.
  manifest->ResVersion = version;
  list.push_back(std::move(*manifest));
}

void LoadLocalResManifest(CDNRun& run) {
  const E_CDNResType type = run.url.m_ResType;
  // The starting verdict for rows that no server manifest turns out to list: an update that only
  // prepares resources leaves them alone, any other one marks them for deletion.
  const ManifestInfoOp unless_listed = run.updateType == E_CDNUpdateType::PrepareDownlaodRes ? Ignore : Del;
  auto& [required, prepared, others] = run.local;
  size_t count = 0;
  const auto load = [&](const CDNPatchVersionNum& patch, ManifestInfoOp op, Manifests& list) {
    // Three required patches and one prepared patch report 1/4 up to 4/4. The other versions found
    // on disk do not move the bar.
    Report(Fraction(++count, run.required.size() + run.prepared.size()), kLoadShare);
    GetManifest(type, CDNResVersionNum(patch), op, list);
  };
  for (const CDNPatchVersionNum& patch : run.required) load(patch, unless_listed, required);
  // Prepared manifests start as Ignore in every kind of update, so their files survive the merge
  // even where a required manifest says Del.
  for (const CDNPatchVersionNum& patch : run.prepared) load(patch, Ignore, prepared);
  for (const CDNResVersionNum& version : CDNHelper::LocalVersions(type)) {
    if (!IsLoaded(version, required) && !IsLoaded(version, prepared))
      GetManifest(type, version, unless_listed, others);
  }
}

// A file that any manifest keeps is kept.
void MergeLocalManifest(CDNRun& run, std::span<CDNResManifestModel* const> localRows) {
  for (CDNResManifestModel* row : localRows) {
    auto& block = run.mMergeLocalResManifest[row->PatchVersion];
    // The first row with a hash stands for all of them. If a required row says Del and a prepared
    // row with the same hash says Ignore, the shared record ends as Ignore.
    CDNResManifestModel* first = block.try_emplace(row->HashValueStr, row).first->second;
    if (row->Op == Ignore) first->Op = Ignore;
  }
}

void CompareManifest(CDNRun& run) {
  const auto rows = RowsOf(run.server);
  for (size_t i = 0; i < rows.size() && !run.ShouldStop(); ++i) {
    CDNResManifestModel* installed = run.FindLocalRow(*rows[i]);
    if (!installed) continue;
    Report(Fraction(i, rows.size()), kCompareShare, rows[i]->HashValueStr);
    // Set even if the file then fails the check below: the server still lists it, so it is to be
    // replaced and not deleted.
    installed->Op = Ignore;
    if (CDNHelper::IsFileInPlace(run.url.m_ResType, *rows[i], run.url.m_IsMD5Verify)) rows[i]->Op = Ignore;
  }
}

}  // namespace

void CDNResCheck::ResCheck(CDNRun& run) {
  CDNLogManager::Log("CDN -> 开始资源检测");
  LoadLocalResManifest(run);
  // These pointers, and those in the merged map, lead into the manifests of the run. The lists
  // therefore have to be complete before this point.
  std::vector<CDNResManifestModel*> local_rows;
  for (Manifests* list :
       {&run.local.RequireLocalVersion, &run.local.PrepareLocalVersion, &run.local.OtherLocalVersion})
    std::ranges::copy(RowsOf(*list), std::back_inserter(local_rows));
  MergeLocalManifest(run, local_rows);
  CompareManifest(run);
  // Relies on every local row having been merged above, since the result of the lookup is used
  // unchecked.
  for (CDNResManifestModel* row : local_rows) row->Op = run.FindLocalRow(*row)->Op;
}

}  // namespace qx
