// The record of what is installed: the local manifests, and the bundle manifest that they lead to.
#include "engine/base/text.h"
#include "engine/device/preferences.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/formats/cdn_helper.h"

namespace qx {
namespace {

using enum E_CDNErrorLogCode;

// Both files are a header, then blocks of a patch version, rows and "@".
class BlockLines {
 public:
  enum Kind { kHeader, kPatch, kRow, kBlockEnd };

  // Goes by a line's place, not its content, except for "@". It must therefore see each line once
  // and in order, with a new object for each file. The lines header, patch, row, "@", patch give
  // kHeader, kPatch, kRow, kBlockEnd, kPatch.
  Kind Classify(std::string_view line) {
    // "@" ends a block only where a row could stand, which includes the line right after a patch,
    // so a block may be empty.
    const Kind kind = next_ == kRow && line == "@" ? kBlockEnd : next_;
    next_ = kind == kHeader || kind == kBlockEnd ? kPatch : kRow;
    return kind;
  }

 private:
  Kind next_ = kHeader;
};

// Looks up each bundle's hash among the installed rows of the same patch, drops the bundle if
// there is none, and otherwise copies whether it is built in. A patch without an installed block
// is left as it is.
void OptimizeBundleManifest(const ResManifest& local, BundleManifest& bundles) {
  for (auto& [patch, entries] : bundles.mVersionBlock) {
    const VersionBlock* installed = local.FindBlock(patch);
    for (auto entry = entries.begin(); installed && entry != entries.end();) {
      const CDNResManifestModel* row = FindValue(installed->mResList, entry->second.HashValueStr);
      if (row) entry->second.IsUseApkRes = row->IsUseApkRes;
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      entry = row ? std::next(entry) : entries.erase(entry);
    }
  }
}

}  // namespace

CDNError CDNHelper::AesEncrypt(const ResManifest& manifest, E_CDNResType type) {
  if (manifest.mVersionBlock.empty())
    return {NullPointer, "CDNManifestHelp -> SaveVersionBlock -> mNewVersions is null"};
  // The header carries the patch of the last block, which GetManifesFirstLine later reports as
  // installed, so the newest block has to be at the back.
  std::string text = fmt::format("{}|{}\n", manifest.mVersionBlock.back().PatchVersion.ToString(),
                                 manifest.BundleManifestName);
  for (const VersionBlock& block : manifest.mVersionBlock) {
    text += block.PatchVersion.ToString() + "\n";
    for (const auto& [hash, row] : block.mResList) {
      // Rows still to be fetched or deleted are left out, so the next load does not take them for
      // installed.
      if (row.Op == ManifestInfoOp::Update || row.Op == ManifestInfoOp::Del) continue;
      const bool is_built_in = row.Op == ManifestInfoOp::Ignore_Apk || row.IsUseApkRes;
      // "{:d}" writes the flag as 1 or 0 instead of true or false; DesDecryptFile compares that
      // field with "1".
      text += fmt::format("{}|{}|{}|{:d}\n", hash, row.MD5, row.ResSize, is_built_in);
    }
    text += "@\n";
  }
  try {
    WriteFile(CDNResourcePath::LocalManifestFile(type, manifest.ResVersion), text);
    return {};
  } catch (const std::exception& error) {
    return {SaveManifestFail, error.what()};
  }
}

// Null means that there is no such file. After a failed read the caller still gets a manifest,
// possibly without blocks, so it has to check for them.
std::optional<ResManifest> CDNHelper::DesDecryptFile(const Path& file, ManifestInfoOp defaultOp) {
  if (!FileExists(file)) return std::nullopt;
  ResManifest manifest;
  BlockLines lines;
  CDNError only_logged;
  try {
    ReadLines(file, [&](std::string_view line) {
      const auto fields = CDNStringHelper::StringSplit(line, "|");
      const BlockLines::Kind kind = lines.Classify(line);
      if (kind == BlockLines::kHeader) {
        if (fields.size() != 2) CDNLogManager::LogError(VersionError, "文件格式错误 line: 1");
        manifest.ResVersion = {fields[0], only_logged};
        if (fields.size() > 1) manifest.BundleManifestName = fields[1];
      } else if (kind == BlockLines::kPatch) {
        manifest.mVersionBlock.push_back({{line, only_logged}});
      } else if (kind == BlockLines::kRow && fields.size() == 4 && IsHashName(fields[0])) {
        // A row can only follow a patch line, so there is a block at the back.
        VersionBlock& block = manifest.mVersionBlock.back();
        const std::string hash(fields[0]);
        // The fields are copied because they point into text that ReadLines frees. A hash that
        // comes twice keeps its last row. "55|AB|10|1" gives hash 55, MD5 AB, size 10 and a
        // built-in file.
        block.mResList[hash] = {.HashValueStr = hash,
                                .MD5 = std::string(fields[1]),
                                .ResSize = std::string(fields[2]),
                                .IsUseApkRes = fields[3] == "1",
                                .PatchVersion = block.PatchVersion,
                                .Op = defaultOp};
      }
      return true;
    });
  } catch (const std::exception& error) {
    CDNLogManager::LogError(LoadLocalManifestError,
                            fmt::format("解析本地清单 \t {0} \t Reason: {0}", error.what()));
  }
  return manifest;
}

std::optional<CDNPatchVersionNum> CDNHelper::GetManifesFirstLine(E_CDNResType type,
                                                                 const CDNResVersionNum& version) {
  std::optional<CDNPatchVersionNum> patch;
  CDNError error;
  try {
    ReadLines(CDNResourcePath::LocalManifestFile(type, version), [&](std::string_view line) {
      if (const auto fields = CDNStringHelper::StringSplit(line, "|"); fields.size() > 1)
        patch.emplace(fields[0], error);
      // Ends the reading after the first line that is not empty, whether or not it held a patch.
      return false;
    });
  } catch (const std::exception&) {
    error = {VersionError, fmt::format("读取清单首行，找不到清单文件，资源版本 ver: {}", version.ToString())};
  }
  // A patch that was only partly readable is dropped too, since its bad parts would stand as 0. A
  // first line with fewer than two fields gives null as well.
  return error.Failed() ? std::nullopt : patch;
}

std::vector<CDNResVersionNum> CDNHelper::LocalVersions(E_CDNResType type) {
  std::vector<CDNResVersionNum> versions;
  for (const Path file : ListFiles(CDNResourcePath::LocalManifestDir(type))) {
    if (file.extension() != ".game") continue;
    CDNError error;
    const CDNResVersionNum version(file.stem().string(), error);
    // Only a name that the version writes back exactly counts. "1.2.3.4.game" reads as 1.2.3 and
    // "01.2.3.game" as 1.2.3, and neither equals "1.2.3.game". This also rules out names that
    // failed to parse, so `error` needs no check.
    if (file == version.ToString() + ".game") versions.push_back(version);
  }
  // Ordered by number, not as text, so 1.10.0 comes after 1.9.0. LoadLocalBundleManifest takes the
  // last one as the newest.
  std::ranges::sort(versions);
  return versions;
}

// A version that cannot be read sets `error`, but the reading goes on, so a manifest may come back
// together with an error.
BundleManifest CDNHelper::ParesLoaclBundleManifest(const Path& file, CDNError& error) {
  BundleManifest manifest;
  BlockLines lines;
  try {
    ReadLines(file, [&](std::string_view line) {
      const BlockLines::Kind kind = lines.Classify(line);
      if (kind == BlockLines::kHeader) manifest.ResVersion = {line, error};
      if (kind == BlockLines::kPatch) manifest.mVersionBlock.push_back({{line, error}});
      if (kind != BlockLines::kRow) return true;
      if (const auto fields = CDNStringHelper::StringSplit(line, "|");
          fields.size() > 1 && IsHashName(fields[0])) {
        // The second field is the key and the hash is part of the value, the other way round from
        // the local manifest. A third field may be missing and is then empty.
        manifest.mVersionBlock.back().mResList[std::string(fields[1])] = {
            std::string(fields[0]), std::string(fields.size() > 2 ? fields[2] : "")};
      } else {
        CDNLogManager::LogError(fmt::format("CDN -> 解析bundle清单错误  内容：{}", line));
      }
      return true;
    });
  } catch (const std::exception& failure) {
    error = {ParesBundleError, fmt::format("解析资源清单 \t {0} \t Reason: {0}", failure.what())};
  }
  return manifest;
}

std::optional<BundleManifest> CDNHelper::LoadLocalBundleManifest(E_CDNResType type, CDNError& error,
                                                                 std::string_view defaultVer) {
  const std::vector<CDNResVersionNum> versions = LocalVersions(type);
  // Manifests on disk come first; the remembered version, or else the default, serves only when
  // there are none.
  const std::string text =
      versions.empty() ? Preferences::GetString(NameOf(type), defaultVer) : versions.back().ToString();
  if (text.empty()) return std::nullopt;
  const auto local =
      DesDecryptFile(CDNResourcePath::LocalManifestFile(type, {text, error}), ManifestInfoOp::Succeed);
  // Adds no error, so a caller can tell nothing installed from a failure by looking at `error`.
  if (!local || local->mVersionBlock.empty()) return std::nullopt;

  // The bundle manifest is itself an installed resource named by its hash. Turning the number back
  // into text gives its file name in the folder of the last block's patch.
  const auto hash = ParseNumber<int32_t>(local->BundleManifestName);
  if (!hash) return error = {VersionError, "清单格式出错 ver: " + text}, std::nullopt;
  const Path file =
      CDNResourcePath::ResourceFile(type, local->mVersionBlock.back().PatchVersion, std::to_string(*hash));
  if (!FileExists(file)) return error = {VersionError, "资源清单不存在 path: " + file.string()}, std::nullopt;

  BundleManifest bundles = ParesLoaclBundleManifest(file, error);
  // Reached only once the bundle manifest's file has been found, so a version that lacks it is not
  // remembered here.
  Preferences::SetString(NameOf(type), text);
  OptimizeBundleManifest(*local, bundles);
  return bundles;
}

}  // namespace qx
