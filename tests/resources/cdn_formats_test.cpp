/*
 * Checks the updater's building blocks one by one, without a server: manifests and profiles,
 * archives, folder paths, host rules, the log, and small helpers for names, sizes and URLs. Most
 * tests are tables of inputs with the result expected for each, run through static functions of
 * the CDN classes. Parsers return an empty optional on bad input and leave the reason in the
 * fixture's error_. Several functions depend on process-wide state, such as Device settings, the
 * registered event handler and the working folder, so tests that change it take care of what they
 * leave behind.
 */
#include <unistd.h>

#include <thread>

#include "engine/assets/asset.h"
#include "engine/base/files.h"
#include "engine/base/zip.h"
#include "engine/canvas/sprite.h"
#include "engine/device/device.h"
#include "engine/graphics/texture.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_frame_util.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "resources/cdn/stages/cdn_res_unzip.h"
#include "resources/cdn/transfer/cdn_download_task_manager.h"
#include "resources/cdn/transfer/cdn_hosts.h"
#include "resources/cdn/transfer/cdn_profile_manager.h"
#include "resources/resources_path_helper.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using enum E_CDNErrorLogCode;
constexpr auto PrepareRes = E_CDNResType::PrepareRes, GameRes = E_CDNResType::GameRes;

class CdnFormats : public EngineTest {
 protected:
  // LoadCDNSvrResManifestList reads from a file, so the text goes through the test's folder. An
  // empty result means the manifest was refused, and error_ then says why.
  std::optional<ResManifest> ReadServerManifest(const std::string& text) {
    WriteFile(folder_ / "manifest", text);
    return CDNHelper::LoadCDNSvrResManifestList(folder_ / "manifest", error_);
  }

  CDNError error_;
};

TEST_F(CdnFormats, AServerManifestBecomesTheLocalOne) {
  const std::string long_field(5000, 'x');
  // One text holds the awkward things that the parser has to take: a byte order mark, CRLF line
  // ends, a row with a 5000 character field, a row that names a full package and rows that do not,
  // and a last line without a line end. 3000000000 is too large for a signed 32-bit number and
  // 5000000000 for an unsigned one.
  auto manifest = ReadServerManifest(
      "\xEF\xBB\xBF"
      "1.0.3|4711\r\n@Begin_Manifest\r\n1.0.3.1\r\nZ1|1000|3000\r\n$\r\n"
      "4711|m1|3000000000|1|0||" +
      long_field +
      "\r\n815|m2|952|3|0|F1\r\n9|m3|1|1|0\r\n@\r\n"
      "@Begin_FullPackage\r\n1.0.3.1\r\nF1|5000000000|9000");
  ASSERT_TRUE(manifest);
  const auto rows = RowsOf({&*manifest, 1});
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0]->ResSizeValue(), 3'000'000'000);
  // A row holds the names of its packages, not their sizes; these are looked up by version and
  // name, here Z1 with 3000 bytes unpacked and F1 with 5000000000 packed.
  EXPECT_EQ(manifest->GetVerResPackage(rows[1]->PatchVersion, rows[1]->VerZipName)->UnZipSizeValue, 3000);
  EXPECT_EQ(manifest->GetFullResPackage(rows[1]->FullZipName)->ZipSizeValue, 5'000'000'000);

  rows[0]->Op = ManifestInfoOp::Succeed;
  rows[1]->Op = ManifestInfoOp::Ignore_Apk;
  // AesEncrypt saves the manifest as the local edition, and does so in plain text, as the
  // comparison below shows.
  EXPECT_FALSE(CDNHelper::AesEncrypt(*manifest, GameRes).Failed());
  const Path file = CDNResourcePath::LocalManifestDir(GameRes) / "1.0.3.game";
  // Succeed is written as a final 0 and Ignore_Apk as a final 1. The row of 9, whose Op the test
  // leaves as it was read, does not appear, so the local manifest lists what is installed or built
  // in and nothing that is still to come.
  const std::string written = "1.0.3.1|4711\n1.0.3.1\n4711|m1|3000000000|0\n815|m2|952|1\n@\n";
  EXPECT_EQ(ReadTextFile(file), written);

  // A new edition that cannot be written whole leaves the old one in force.
  std::filesystem::create_symlink("/dev/full", fmt::format("{}.{}.tmp", file.string(), gettid()));
  // The link stands where this thread's temporary file is going to be, so the writes reach
  // /dev/full, which answers that no space is left. The real file must not be replaced after that.
  // The changed Op makes the new edition differ from the old, so a replacement would be seen.
  rows[1]->Op = ManifestInfoOp::Update;
  const CDNError error = CDNHelper::AesEncrypt(*manifest, GameRes);
  EXPECT_EQ(error.Error, SaveManifestFail);
  EXPECT_THAT(error.Message, HasSubstr("No space left"));
  EXPECT_EQ(ReadTextFile(file), written);
}

TEST_F(CdnFormats, BadServerManifestsAreRefused) {
  const std::string head = "1.0.3|1\n@Begin_Manifest\n1.0.3.1\n";
  // A package line has three fields and a resource row at least five, so Z|1|2|3 has one too many
  // and 1|m|1|1 is one short. Names and hashes that climb with "../" are refused, as are lines
  // outside a begun section. A patch version has four numbers, so 1.0.3 in its place is a version
  // error.
  const std::pair<std::string, E_CDNErrorLogCode> cases[] = {
      {head + "Z|1|2|3", SvrManifesZipParseError},       {head + "../Z|1|2", SvrManifesZipParseError},
      {head + "$\n1|m|1|1", SvrManifestResParseError},   {head + "$\n../1|m|1|1|0", SvrManifestResParseError},
      {"1.0.3\n$\n1|m|1|1|0", SvrManifestResParseError}, {"1.0.3\n&\nZ|1|2", SvrManifesZipParseError},
      {"1.0.3\n@Begin_Manifest\n1.0.3", VersionError},   {"|", VersionError}};
  for (const auto& [text, code] : cases) {
    EXPECT_FALSE(ReadServerManifest(text)) << text;
    EXPECT_EQ(error_.Error, code) << text;
  }
}

TEST_F(CdnFormats, AFolderIsArchivedWithoutItsMetaFiles) {
  const Path source = folder_ / "source", archive = folder_ / "out.zip";
  for (const char* name : {"a.txt", "a.txt.meta", "sub/c.txt"}) WriteFile(source / name, std::string(name));
  const auto names = [&] {
    std::vector<std::string> entries;
    for (const auto& entry : ZipReader(archive).Entries()) entries.push_back(entry.name);
    return entries;
  };
  // The last argument decides whether subfolders are taken. Every call writes the archive anew, so
  // the names read back are those of the latest call and not a growing list.
  ASSERT_TRUE(CDNZipHelper::CreateZip(source, archive, false));
  EXPECT_THAT(names(), ElementsAre("a.txt"));
  ASSERT_TRUE(CDNZipHelper::CreateZip(source, archive, true));
  EXPECT_THAT(names(), ElementsAre("a.txt", "sub/c.txt"));
  // A source that is a single file may get another name in the archive. Its bytes are its own
  // path, written above, so the content still reads sub/c.txt.
  ASSERT_TRUE(CDNZipHelper::CreateZip(source / "sub/c.txt", archive, true, true, "renamed.txt"));
  EXPECT_THAT(names(), ElementsAre("renamed.txt"));
  EXPECT_EQ(AsText(ZipReader(archive).Read("renamed.txt")), "sub/c.txt");
}

TEST_F(CdnFormats, FilesLieInTheFolderOfTheirHash) {
  const CDNPatchVersionNum patch("1.0.3.1", error_);
  // The folder is the remainder of the hash by 50, in at least two digits, as in 123 - 2 * 50 =
  // 23. A hash beyond 32 bits counts as 0: 4294967297 is 2^32 + 1 and would give 01 if it wrapped.
  for (const auto& [hash, place] :
       {std::pair("7", "07/7"), {"123", "23/123"}, {"-7", "-7/-7"}, {"4294967297", "00/4294967297"}})
    EXPECT_EQ(CDNResourcePath::ResourceFile(GameRes, patch, hash),
              CDNResourcePath::ResRootDirectory(GameRes) / "1.0.3.1" / place);
}

TEST_F(CdnFormats, TheFoldersFollowTheDataFolderOnEveryThread) {
  const std::string usual = Device::Setting("data");
  const auto folders = [] {
    return std::vector<Path>{CDNResourcePath::ResRootDirectory(GameRes),
                             CDNResourcePath::DownloadZipDir(PrepareRes),
                             CDNResourcePath::DownloadManifestDir()};
  };
  // A new thread starts without anything that this one may have kept for itself, so both must
  // arrive at the same folders.
  const auto elsewhere = [&] {
    std::vector<Path> seen;
    std::thread([&] { seen = folders(); }).join();
    return seen;
  };
  // The first folder comes again at the end, so that a path remembered from an earlier value shows
  // up in either direction.
  for (const Path& data : {folder_ / "a", folder_ / "b", Path("relative"), folder_ / "a"}) {
    Device::Set("data", data.string());
    const Path absolute = std::filesystem::absolute(data);
    // The manifest folder is joined to the setting as it stands, so it stays relative for a
    // relative one, while the other two are made absolute.
    const std::vector<Path> expected = {absolute / "GameRes", absolute / "PrepareRes_tmp", data / "tmp_file"};
    EXPECT_EQ(folders(), expected) << data;
    EXPECT_EQ(elsewhere(), expected) << data;
  }
  // A relative one is made absolute from the working folder of the moment.
  Device::Set("data", "relative");
  const Path before = std::filesystem::current_path();
  // The setting keeps the value that it already had in the loop, so paths remembered by the
  // setting alone would still point below the old working folder.
  std::filesystem::current_path(folder_.Get());
  EXPECT_EQ(CDNResourcePath::ResRootDirectory(GameRes), folder_ / "relative/GameRes");
  // The working folder belongs to the whole process; it goes back before the test folder is
  // removed and before other tests run.
  std::filesystem::current_path(before);
  Device::Set("data", usual);
}

// A name is brought to its normal form first: a/../b is b, and a/../../b is ../b, which leads
// outside. Such a name is refused before the target folder itself is made, hence the empty third
// column. Other failures come while writing and leave what was there before, as "a,a/b" leaves a.
// A backslash is an ordinary character in a name.
TEST_F(CdnFormats, EntriesLandWhereTheirNormalFormSaysAndNoneLeavesItsFolder) {
  // The entries, parted by ","; the error; what is then found below the root, folders with a "/".
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"a", "", "in/ in/a"},
      {"a/b", "", "in/ in/a/ in/a/b"},
      {"a/b/c", "", "in/ in/a/ in/a/b/ in/a/b/c"},
      {"a/", "", "in/ in/a/"},
      {"a/,a/b", "", "in/ in/a/ in/a/b"},
      {"a/b/", "", "in/ in/a/ in/a/b/"},
      {"./a", "", "in/ in/a"},
      {"a/./b", "", "in/ in/a/ in/a/b"},
      {"a//b", "", "in/ in/a/ in/a/b"},
      {"a/../b", "", "in/ in/b"},
      {"../a", "\"../a\" leads outside its folder", ""},
      {"a/../../b", "\"a/../../b\" leads outside its folder", ""},
      {"/a", "\"/a\" leads outside its folder", ""},
      {"a/..", "Is a directory: R/in/.", "in/"},
      {".", "Is a directory: R/in/.", "in/"},
      {"..", "\"..\" leads outside its folder", ""},
      {"a/b,c/d,a/e", "", "in/ in/a/ in/a/b in/a/e in/c/ in/c/d"},
      {"x/y/z/,x/y/z/w", "", "in/ in/x/ in/x/y/ in/x/y/z/ in/x/y/z/w"},
      {"a,a/b", "Not a directory: R/in/a/b", "in/ in/a"},
      {"a/b,a", "Is a directory: R/in/a", "in/ in/a/ in/a/b"},
      {"a\\b", "", "in/ in/a\\b"},
      {"..a/b.", "", "in/ in/..a/ in/..a/b."},
      {"a/.b/..c", "", "in/ in/a/ in/a/.b/ in/a/.b/..c"},
      {"a/b/.", "Is a directory: R/in/a/b/", "in/ in/a/ in/a/b/"},
      {"a/b/../", "", "in/ in/a/"},
      {",a", "", "in/ in/a"}};
  for (const auto& [names, message, found] : cases) {
    // Each case extracts into "in" below its own root, and the search starts at the root, so an
    // entry that left "in" by one step would be found.
    const TemporaryFolder root;
    std::vector<ZipInput> entries;
    for (const std::string_view name : Split(names, ','))
      entries.push_back({std::string(name), name.ends_with('/') ? Bytes() : Bytes{1, 2}, false});
    std::string error = CDNZipHelper::Decompress(MakeZip(entries), root / "in").Message;
    // The root has another name in each run; putting R in its place makes the messages comparable.
    for (size_t at; (at = error.find(root.Get().string())) != error.npos;)
      error.replace(at, root.Get().string().size(), "R");
    std::vector<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Get()))
      seen.push_back(entry.path().lexically_relative(root.Get()).string() +
                     (entry.is_directory() ? "/" : ""));
    // The directory iterator promises no order.
    std::ranges::sort(seen);
    EXPECT_EQ(error, message) << names;
    EXPECT_EQ(fmt::format("{}", fmt::join(seen, " ")), found) << names;
  }
}

TEST_F(CdnFormats, DeletingAFolderTakesWhatItHoldsButNotWhatALinkLeadsTo) {
  const Path target = folder_ / "target";
  WriteFile(target / "kept", "x");
  const std::pair<std::function<void(const Path&)>, std::string_view> cases[] = {
      {[](const Path&) {}, "missing"},
      {[](const Path& place) { WriteFile(place / "a", "1"), WriteFile(place / "b", ""); }, "files"},
      {[](const Path& place) { WriteFile(place / "a", "1"), WriteFile(place / "sub/deeper/b", "2"); },
       "folders"},
      {[](const Path& place) { create_directories(place); }, "empty"},
      {[&](const Path& place) { create_directory_symlink(target, place); }, "a link"},
      {[&](const Path& place) {
         create_directories(place);
         create_directory_symlink(target, place / "link");
         WriteFile(place / "z", "");
       },
       "a link inside"},
      {[](const Path& place) { WriteFile(place, "a file"); }, "a file"},
  };
  for (const auto& [make, what] : cases) {
    // The cases share one place, so each also relies on the one before having removed it
    // completely.
    const Path place = folder_ / "place";
    make(place);
    CDNHelper::DeleteDirectory(place);
    // symlink_status looks at the link itself. A plain exists would follow it and could not tell a
    // link that remains from the folder that it leads to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(place))) << what;
    EXPECT_EQ(ReadTextFile(target / "kept"), "x") << what;
  }
}

TEST_F(CdnFormats, TheLogReportsEachFramesLinesOnceInTheirOrder) {
  struct Game : ICDNEventDispatcher {
    void ReportErrorLog(E_CDNErrorLogCode code, const std::string& text) override {
      heard.push_back(fmt::format("{} {}", static_cast<int>(code), text));
    }
    void ReportErrorLog(const std::string& text) override { heard.push_back("error " + text); }
    void ReportLog(const std::string& text) override {
      heard.push_back(text);
      // Reporting from within a report adds a line while the frame's lines are being handed out;
      // it has to wait for the next OnUpdate.
      if (text == "again") CDNLogManager::ReportLog("next frame");
    }
    std::vector<std::string> heard;
  };
  const auto game = std::make_shared<Game>();
  CDNEventManager::RegisteCDNEventHandler(game);
  // The first letter of a line picks the call: w warns, e is an error, r a report and c an error
  // with a code. The result is what the game hears in that one OnUpdate.
  const auto frame = [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.starts_with("w ")) CDNLogManager::LogWarning(line);
      if (line.starts_with("e ")) CDNLogManager::LogError(line);
      if (line.starts_with("r ") || line == "again") CDNLogManager::ReportLog(line);
      if (line.starts_with("c ")) CDNLogManager::LogError(DownloadFail, line);
    }
    game->heard.clear();
    CDNLogManager::OnUpdate();
    return game->heard;
  };
  using V = std::vector<std::string>;
  // Lines are sorted by kind, not by time: the error with a code, then plain errors, warnings and
  // reports, each kind in its own order. Of two errors with a code the frame delivers the first,
  // so c 7 is missing.
  EXPECT_EQ(
      frame({"r 1", "w 2", "e 3", "r 4", "w 5", "c 6", "c 7"}),
      (V{fmt::format("{} c 6", static_cast<int>(DownloadFail)), "error e 3", "w 2", "w 5", "r 1", "r 4"}));
  EXPECT_EQ(frame({"r a long line that does not fit in a short string"}),
            V{"r a long line that does not fit in a short string"});
  EXPECT_EQ(frame({}), V{});
  EXPECT_EQ(frame({"again", "w x"}), (V{"w x", "again"}));
  EXPECT_EQ(frame({}), V{"next frame"});
  EXPECT_EQ(frame({"r 1", "r 2", "r 3"}), (V{"r 1", "r 2", "r 3"}));
  EXPECT_EQ(frame({"r 4"}), V{"r 4"});
  CDNEventManager::RegisteCDNEventHandler(nullptr);
}

// The updater logs a line or two in some of its frames, in every update.
TEST_F(CdnFormats, TheLogAllocatesNothingForAFrameOfNoMoreLinesThanOneBefore) {
  const auto frame = [](int lines) {
    return AllocationsIn([&] {
      for (int i = 0; i < lines; ++i) {
        CDNLogManager::LogWarning("a warning that does not fit in a short string");
        CDNLogManager::ReportLog("a line that does not fit in a short string either");
      }
      CDNLogManager::OnUpdate();
    });
  };
  // The empty frame takes first-time costs out of the count. The next one, with two warnings and
  // two reports, has to allocate; later frames of up to that size must reuse what it left, even
  // after an empty one.
  frame(0);
  EXPECT_GT(frame(2), 0u);
  for (const int lines : {1, 2, 0, 2, 1, 2}) EXPECT_EQ(frame(lines), 0u) << lines << " lines";
}

TEST_F(CdnFormats, AHostEndsAtTheFirstSlashAfterItsScheme) {
  // The list is parted by ";" and its unusable entry is dropped. Every good entry adds its host,
  // but path and profile name come from the first, so other/p leaves no trace.
  const auto url = CDNManager::GetUrlInstance(
      GameRes, "nonsense;https://cdn.company.com/res/android/profile.txt;http://127.0.0.1:81/other/p",
      "1.0.1;1.0.2.9");
  ASSERT_TRUE(url);
  EXPECT_THAT(url->m_DomainName, ElementsAre("https://cdn.company.com", "http://127.0.0.1:81"));
  EXPECT_EQ(url->m_UrlPath + "|" + url->m_ProfileName, "res/android/|profile.txt");
  // The address ends in a slash and names no profile. In the next line one bad version spoils the
  // whole list.
  EXPECT_FALSE(CDNManager::GetUrlInstance(GameRes, "https://cdn.company.com/"));
  EXPECT_FALSE(CDNManager::GetUrlInstance(GameRes, "https://a.com/p", "1.0.1;1.x.3"));

  const CDNProfileBase profile(*url, *CDNHelper::ParseProfile("1.0.2.1\n1.0.0.5\n1.0.1.2\n", error_));
  EXPECT_EQ(profile.m_RequireProfileInfos.size(), 2);
  EXPECT_EQ(profile.m_PrepareProfileInfos.at(0).ToString(), "1.0.2.1");
  // An empty line between versions is an error, while the line end after the last one, as in the
  // text above, is not.
  EXPECT_FALSE(CDNHelper::ParseProfile("1.0.0.1\n\n1.0.0.2", error_));
  EXPECT_EQ(error_.Error, ProfileVersionCodeError);
}

// Over plain HTTP anyone on the way could hold updates back or force them: only this machine serves so,
// unless a setting allows it for a test network. This machine is a numeric loopback address as the system
// reads one, or "localhost": any other text is a name, which a resolver may send anywhere.
TEST_F(CdnFormats, PlainHttpComesOnlyFromThisMachineUnlessASettingAllowsIt) {
  const struct {
    std::string_view host;
    bool taken;
  } cases[] = {{"https://cdn.company.com", true},
               {"HTTPS://10.0.0.1:81", true},
               {"http://127.0.0.1:8000", true},
               {"http://127.200.3.4", true},
               {"http://[::1]:8000", true},
               {"http://[0:0:0:0:0:0:0:1]", true},
               {"http://localhost:81", true},
               {"http://LocalHost", true},
               {"http://user@127.0.0.1", true},
               {"http://cdn.company.com", false},
               {"http://10.0.0.1:81", false},
               {"cdn.company.com", false},
               {"http://127.0.0.1.company.com", false},
               {"http://[::2]", false},
               {"http://[::127.0.0.1]", false},
               {"http://[::ffff:10.0.0.1]", false},
               {"http://[::ffff:127.0.0.1]:81", false},
               {"http://[127.0.0.1]", false},
               {"http://[::1%25lo]", false},
               {"http://127.0.0.256", false},
               {"http://127.0.0", false},
               {"http://127.1", false},
               {"http://127.0.0.1.:8000", false},
               {"http://127.0.0.1.", false},
               {"http://localhost.:81", false},
               {"http://0127.0.0.1", false},
               {"http://127.000.0.1", false},
               {"http://0x7f.0.0.1", false},
               {"http://2130706433", false},
               {"http://127.0.0.1 ", false},
               {std::string_view("http://127.0.0.1\0.company.com", 29), false},
               {"http://127.0.0.1@cdn.company.com", false},
               {"http://cdn.company.com#@127.0.0.1", false},
               {"http://cdn.company.com?@127.0.0.1", false}};
  const auto refused = std::ranges::count(cases, false, [](const auto& entry) { return entry.taken; });
  for (const bool allowed : {false, true}) {
    Device::Set("cdn_plain_http", allowed ? "1" : "0");
    for (const auto& [host, taken] : cases) {
      const auto url = CDNManager::GetUrlInstance(GameRes, std::string(host) + "/res/profile.txt");
      EXPECT_EQ(url.has_value(), taken || allowed) << host;
      if (url) {
        // The host is kept as it was written, without a change of case or port.
        EXPECT_THAT(url->m_DomainName, ElementsAre(host));
      }
      // A redirect to the same host meets the same rule.
      EXPECT_EQ(CDNHosts::MayFollow(std::string(host) + "/res/profile.txt"), taken || allowed) << host;
    }
    // One for the host that is left out, one for the redirect that is refused.
    EXPECT_EQ(TakeErrors().size(), allowed ? 0 : 2 * static_cast<size_t>(refused));
  }
  // A host that is left out leaves the others.
  Device::Set("cdn_plain_http", "0");
  const auto url = CDNManager::GetUrlInstance(GameRes, "http://cdn.company.com/p;https://cdn.company.com/p");
  ASSERT_TRUE(url);
  EXPECT_THAT(url->m_DomainName, ElementsAre("https://cdn.company.com"));
  EXPECT_EQ(TakeErrors().size(), 1);
}

TEST(CdnFields, KeepEmptyOnesButTheOneAfterAFinalSeparator) {
  // Empty pieces at the start and in the middle count, so a leading separator gives an empty first
  // piece. Just one is dropped at the end: "a||" still has an empty second piece. The separator
  // may be longer than one character.
  const struct {
    std::string_view text, separator;
    std::vector<std::string_view> pieces;
  } cases[] = {{"", "|", {}},
               {"|a||b|", "|", {"", "a", "", "b"}},
               {"a||", "|", {"a", ""}},
               {"one\r\ntwo\r\n", "\r\n", {"one", "two"}}};
  for (const auto& [text, separator, pieces] : cases)
    EXPECT_EQ(CDNStringHelper::StringSplit(text, separator), pieces) << text;
}

TEST_F(CdnFormats, SizesAreReadable) {
  // The unit changes at 1024, so 1000 stays in bytes. 1536 is 1.5 KB and is shown rounded as 2KB,
  // while megabytes keep a decimal.
  for (const auto& [bytes, text] :
       {std::pair(1000.0, "1000B"), {1536, "2KB"}, {1.5 * (1 << 20), "1.5MB"}, {1 << 30, "1GB"}})
    EXPECT_EQ(CDNHelper::HumanReadableFilesizeStr(bytes), text);
}

TEST_F(CdnFormats, BundlesAreNamedForThePhoneWhateverRunsTheClient) {
  using Paths = ResourcesPathHelper;
  EXPECT_EQ(Paths::GetStreamingPath("ui/icons/sword", TypeOf<TextAsset>()), "ui/icons/sword.txt");
  EXPECT_EQ(Paths::GetBundleSuffix(), "");
  // 11 is the android row of the table below, whatever system the test runs on.
  EXPECT_EQ(Paths::GetRuntimePlatform(), 11);
  const std::pair<int, std::optional<std::string_view>> platforms[] = {
      {1, "osx"}, {2, "windows"}, {8, "ios"}, {11, "android"}, {17, "webgl"}, {7, std::nullopt}};
  for (const auto& [platform, folder] : platforms)
    EXPECT_EQ(Paths::GetPlatformForAssetBundles(platform), folder);
  EXPECT_TRUE(Paths::GetStreamingAssetsPath().ends_with("/android/"));
  // Each type has its own file, whichever was asked for first, and a backslash is a slash.
  for (const std::string_view path : {"ui/icons/sword", "ui\\icons\\sword"}) {
    EXPECT_TRUE(Paths::GetBundlePath(path, TypeOf<Sprite>()).ends_with("/ui/icons/sword.sprint")) << path;
    EXPECT_TRUE(Paths::GetBundlePath(path, TypeOf<Texture>()).ends_with("/ui/icons/sword.tga")) << path;
    EXPECT_TRUE(Paths::GetStreamingFilePath(path, TypeOf<Texture>()).ends_with("/android/ui/icons/sword.tga"))
        << path;
    EXPECT_TRUE(
        Paths::GetStreamingFilePath(path, TypeOf<Sprite>()).ends_with("/android/ui/icons/sword.sprint"))
        << path;
  }

  const struct {
    std::string_view a, b;
    bool ends;
  } endings[] = {
      {"abc", "bc", true}, {"bc", "abc", true}, {"abc", "ab", false}, {"", "", false}, {"a", "", true}};
  // An empty ending fits "a" but not the empty string, so two empty strings do not match.
  for (const auto& [a, b, ends] : endings) EXPECT_EQ(Paths::StringEndsWith(a, b), ends) << a << " " << b;
}

TEST_F(CdnFormats, AHostWithoutSchemeIsTakenForPlainHttp) {
  // A scheme that is present stays as written, in whatever case; one that is missing is added, and
  // an empty address stays empty instead of becoming a bare scheme.
  const std::pair<std::string_view, std::string_view> urls[] = {
      {"cdn.example.net/res", "Http://cdn.example.net/res"},
      {"HTTP://cdn.example.net", "HTTP://cdn.example.net"},
      {"https://cdn.example.net", "https://cdn.example.net"},
      {"", ""}};
  for (const auto& [given, standard] : urls)
    EXPECT_EQ(CDNDownloadTaskManager::StandardizationHttpUrl(given), standard);
}

TEST_F(CdnFormats, TheUnzipReportListsTheSlowestPackageFirstAndTheTotalLast) {
  CDNResUnzip::WriteUnzipTime({{"a.zip", 1.5}, {"b.zip", 20}, {"c.zip", 3}});
  // The last line is the sum, 20 + 3 + 1.5 = 24.5, and has no line end after it.
  EXPECT_EQ(ReadTextFile(Device::DataFolder() / "UnzipTime.txt"), "b.zip|20\nc.zip|3\na.zip|1.5\n24.5");
}

TEST_F(CdnFormats, TheFrameHostCallsItsLatestCallbackEveryFrameUntilItIsDestroyed) {
  int first = 0, second = 0;
  CDNFrameUtil& host = CDNFrameUtil::CreateCDNFrameUtil([&] { ++first; });
  Step(2);
  // A second call returns the host that exists and replaces its callback, so first stays at 2 from
  // here on.
  EXPECT_EQ(&CDNFrameUtil::CreateCDNFrameUtil([&] { ++second; }), &host);
  Step(3);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(host.Object().Name(), "_CDNManager_");

  CDNFrameUtil::Destroy();
  Step(2);
  EXPECT_EQ(second, 3);
  EXPECT_FALSE(Scenes::Find("_CDNManager_"));
  // After Destroy the same call must make a new host, whose callback runs again from the next
  // frame.
  CDNFrameUtil::CreateCDNFrameUtil([&] { ++first; });
  Step();
  EXPECT_EQ(first, 3);
}

}  // namespace
}  // namespace qx
