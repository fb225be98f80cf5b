// Readers of what the publisher writes: the server manifest, the profile, the force list and the package
// manifest.
#include "engine/base/text.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/formats/cdn_helper.h"

namespace qx {
namespace {

using enum E_CDNErrorLogCode;
using Fields = std::vector<std::string_view>;

// What the next line that is no marker holds.
enum class Expect { Header, Nothing, FullPatch, BlockPatch, BlockPackage, Resource, FullPackage };

// Returns the state that a marker line leads to, or nullopt if the line is data for the current
// state. While the header is awaited no line counts as a marker, so the first line is taken as the
// header whatever it says.
std::optional<Expect> AfterMarker(std::string_view line, Expect state) {
  if (state == Expect::Header) return std::nullopt;
  if (line == "@Begin_FullPackage") return Expect::FullPatch;
  if (line == "@Begin_Manifest") return Expect::BlockPatch;
  if (line == "$") return Expect::Resource;
  if (line == "&") return Expect::BlockPackage;
  if (line != "@") return std::nullopt;
  // An "@" after a block's packages or resources leads to another patch line, so blocks can follow
  // one another without a new "@Begin_Manifest". From the other states it ends the section.
  return state == Expect::BlockPackage || state == Expect::Resource ? Expect::BlockPatch : Expect::Nothing;
}

// Takes exactly three fields: name, zip size and unzipped size. The set of forbidden characters is
// given its length of 3 because it holds a NUL, which would otherwise end the string early.
CDNError ParseCDNSvrDownloadManifestRow(const Fields& fields, PackageMap& packages) {
  // The name becomes that of a file in the download folder.
  if (fields.size() != 3 || fields[0].empty() || fields[0] == "." || Contains(fields[0], "..") ||
      fields[0].find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return CDNError(SvrManifesZipParseError);
  }
  // A size that does not parse or is negative becomes 0, so a bad number does not fail the row.
  const auto size = [&](size_t field) {
    return std::max<int64_t>(ParseNumber<int64_t>(fields[field]).value_or(0), 0);
  };
  const std::string name(fields[0]);
  // Assigns the whole entry, so a repeated name keeps the sizes of its later row.
  packages[name] = {name, size(1), size(2)};
  return {};
}

// Reads fields[0] to fields[4] unchecked, so the caller must have made sure of five fields. The
// sixth is optional and becomes an empty name when it is absent.
CDNResManifestModel ParseCDNSvrManifestRow(const Fields& fields) {
  return {.HashValueStr = std::string(fields[0]),
          .MD5 = std::string(fields[1]),
          .ResSize = std::string(fields[2]),
          .Priority = std::string(fields[3]),
          .IsRestart = fields[4] == "1",
          .FullZipName = std::string(fields.size() > 5 ? fields[5] : "")};
}

}  // namespace

// Works as a state machine: a marker line only changes the state, and another line is parsed as
// that state demands. The first failure stops the reading, and then no partial manifest is
// returned. Exceptions come back as an error that carries their text.
std::optional<ResManifest> CDNHelper::LoadCDNSvrResManifestList(const Path& file, CDNError& error) {
  ResManifest manifest;
  Expect state = Expect::Header;
  // The name on the latest package line. After "a|10|20" and "$", the resource rows that follow
  // get "a" as their VerZipName, until "&" brings the next package line.
  std::string zip_name;

  const auto parse_resource = [&](const Fields& fields) -> CDNError {
    if (fields.size() < 5) return {SvrManifestResParseError, "清单数量错误"};
    // A "$" can come before any patch line. There is no block to add to then, and back() on an
    // empty vector would be undefined.
    if (!IsHashName(fields[0]) || manifest.mVersionBlock.empty()) return CDNError(SvrManifestResParseError);
    VersionBlock& block = manifest.mVersionBlock.back();
    // A hash repeated within a block overwrites its earlier row. The package and patch are filled
    // in afterwards, since the row's own text does not name them.
    CDNResManifestModel& row = block.mResList[std::string(fields[0])] = ParseCDNSvrManifestRow(fields);
    row.VerZipName = zip_name;
    row.PatchVersion = block.PatchVersion;
    return {};
  };
  const auto parse_line = [&](std::string_view line) {
    const Fields fields = CDNStringHelper::StringSplit(line, "|");
    switch (state) {
      case Expect::Header:
        manifest.ResVersion = {fields[0], error};
        if (fields.size() > 1) manifest.BundleManifestName = fields[1];
        return Expect::Nothing;
      case Expect::FullPatch:
        manifest.mFullResData = FullResBlock{{line, error}};
        return Expect::FullPackage;
      case Expect::BlockPatch:
        manifest.mVersionBlock.push_back({{line, error}});
        return Expect::BlockPackage;
      case Expect::BlockPackage:
        zip_name = fields[0];
        error = manifest.mVersionBlock.empty()
                    ? CDNError(SvrManifesZipParseError)
                    : ParseCDNSvrDownloadManifestRow(fields, manifest.mVersionBlock.back().mVerResZipList);
        break;
      case Expect::Resource:
        error = parse_resource(fields);
        break;
      case Expect::FullPackage:
        // This state is reached only through the FullPatch case, so mFullResData has a value here.
        error = ParseCDNSvrDownloadManifestRow(fields, manifest.mFullResData->mFullResZipList);
        break;
      case Expect::Nothing:
        break;
    }
    return state;
  };

  error = {};
  try {
    ReadLines(file, [&](std::string_view line) {
      const auto marked = AfterMarker(line, state);
      state = marked ? *marked : parse_line(line);
      // The parsers report through error, so it is looked at after each line, and returning false
      // ends the reading.
      return !error.Failed();
    });
  } catch (const std::exception& failure) {
    error = {SvrManifestResParseError, failure.what()};
  }
  if (error.Failed()) return std::nullopt;
  return manifest;
}

// One bad line rejects the whole profile, and the error is replaced by ProfileVersionCodeError
// whatever the version's constructor reported.
std::optional<std::vector<CDNPatchVersionNum>> CDNHelper::ParseProfile(std::string_view text,
                                                                       CDNError& error) {
  std::vector<CDNPatchVersionNum> patches;
  for (const std::string_view line : CDNStringHelper::SplitLines(text)) {
    patches.emplace_back(line, error);
    if (error.Failed()) return error = CDNError(ProfileVersionCodeError), std::nullopt;
  }
  return patches;
}

// A line is patch|force|time, and the last two may be missing. Force is set only by "1", and a
// missing or unreadable time is 0. A patch that fails rejects the whole list.
std::optional<std::vector<CDNForceManifestModel>> CDNHelper::LoadSvrForceManifestList(std::string_view text,
                                                                                      CDNError& error) {
  std::vector<CDNForceManifestModel> entries;
  for (const std::string_view line : CDNStringHelper::SplitLines(text)) {
    const Fields fields = CDNStringHelper::StringSplit(line, "|");
    CDNForceManifestModel& entry = entries.emplace_back();
    if (!fields.empty()) entry.PatchVersion.emplace(fields[0], error);
    if (error.Failed()) return error = CDNError(ForceVersionCodeError), std::nullopt;
    entry.Force = fields.size() > 1 && fields[1] == "1";
    if (fields.size() > 2) entry.ForceTime = ParseNumber<int64_t>(fields[2]).value_or(0);
  }
  return entries;
}

// An absent file gives nullopt and a warning. If reading fails midway, the error is logged and the
// lines read so far are still returned.
std::optional<PackageResManifest> CDNHelper::LoadPackageResManifest(const Path& file) {
  if (!FileExists(file)) {
    CDNLogManager::LogWarning(fmt::format("CDN -> 未找到包内置资源清单 path: {}", file.string()));
    return std::nullopt;
  }
  PackageResManifest built_in;
  try {
    ReadLines(file, [&](std::string_view line) { return built_in.emplace(line), true; });
  } catch (const std::exception& error) {
    CDNLogManager::LogError(LoadLocalManifestError,
                            fmt::format("读取包内清单文件 \t {0} \t Reason: {0}", error.what()));
  }
  return built_in;
}

}  // namespace qx
