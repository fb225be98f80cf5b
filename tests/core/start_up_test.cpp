/*
 * Starts the real client on a temporary folder and judges it by what its entry script prints and
 * what it logs. Each run writes the script again but keeps the data folder, so a patch has to be
 * installed before the run that should find it. The patch is signed with the fixture's key, whose
 * public half reaches the client as a setting.
 */
#include "core/code_patch.h"
#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/engine_test.h"
#include "tests/support/process.h"

namespace qx {
namespace {

// The real client, with an entry script that tells what it sees.
struct StartUp : ::testing::Test {
  // Replaces output and log, so check them before the next run. The client must exit with 0, which
  // the script brings about by quitting at the entrance; a run that never gets there needs a frame
  // limit among the extra arguments.
  void Run(std::vector<std::string> more = {}) {
    WriteFile(folder / "scripts/main.lua", R"(
      function Main()
        print("Main", GameManager.Manager, SystemSettingHelper.New():GetQualitySettingValue(0))
      end
      function SwitchSceneGameEntrance(scene)
        print("Entrance", scene, GameManager.Manager.object.name, GameUtil.GetTimeStr(5), GlobalConfig.Gravity)
        Host.Quit(0)
      end)");
    std::vector<std::string> arguments = {"--headless",
                                          "--data",
                                          folder / "data",
                                          "--scripts",
                                          folder / "scripts",
                                          "--set",
                                          "reachability=none",
                                          "--set",
                                          "public_key=" + ToHex(PublicKeyOf(key))};
    arguments.insert(arguments.end(), more.begin(), more.end());
    Process client("qxclient", arguments);
    EXPECT_EQ(client.Wait(), 0);
    output = client.Output();
    log = client.LogText();
  }

  Bytes Patch() const {
    return SignedFile(CodePatch::kFileName, ReadFile(BuildFolder() / "fixtures/qx_example_patch.so"), key);
  }
  void Install(ByteView patch) const { WriteFile(folder / "data" / CodePatch::kFileName, patch); }

  const TemporaryFolder folder;
  // Made anew for each test, as the fixture is, but shared by all runs within one.
  const Bytes key = SecureRandomBytes(kSigningKeySize);
  std::string output, log;
};

TEST_F(StartUp, RunsMainThenTheGameManagerThenAsksForTheLoginScene) {
  Run();
  EXPECT_THAT(log, HasSubstr("Patch not found."));
  EXPECT_THAT(log, HasSubstr("QXGame VersionCode:818710"));
  EXPECT_EQ(Occurrences(log, "1 loose scripts from"), 1) << "scripts that bypass the signatures are told of";
  // The entry scripts see the stored quality, here the first start's level 3 of 4.
  EXPECT_EQ(output, "Main\tnil\t3\nEntrance\t1\t_GameManager_\t05\t20\n");
}

TEST_F(StartUp, ASignedPatchIsInForceAndATamperedOneIsNeverLoaded) {
  Bytes patch = Patch();
  Install(patch);
  Run();
  EXPECT_THAT(output, HasSubstr("patched 1.8.5\t7")) << log;
  EXPECT_THAT(log, HasSubstr("trusted under the publisher key of the setting public_key"));

  // One flipped bit keeps the size and leaves the file in place, so the log must say "not applied"
  // rather than "not found", and the script sees the built-in 05 and 20 again.
  patch[patch.size() / 2] ^= 1;
  Install(patch);
  Run();
  EXPECT_THAT(log, HasSubstr("Patch not applied"));
  EXPECT_THAT(output, HasSubstr("05\t20"));
}

TEST_F(StartUp, AReleaseBuildRefusesLooseScriptsAndAnotherPublisherKey) {
  Install(Patch());
  // With the script refused nothing calls Host.Quit, so the frame limit ends the client. The patch
  // is intact, but the key that would vouch for it comes from the refused setting.
  Run({"--set", "development=0", "--frames", "30"});
  EXPECT_EQ(Occurrences(log, "A release build refuses --scripts and public_key"), 1) << log;
  EXPECT_THAT(output, ::testing::Not(HasSubstr("Main"))) << output;
  EXPECT_THAT(log, HasSubstr("Patch not applied"));
}

}  // namespace
}  // namespace qx
