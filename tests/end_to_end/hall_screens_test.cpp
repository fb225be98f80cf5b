// The hall's own screens in the real client, driven by replayed input against the sample's server.
#include <gmock/gmock.h>

#include "engine/base/files.h"
#include "engine/graphics/image.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/folders.h"

namespace qx {
namespace {

// Places on the screen, as fractions from its bottom left.
constexpr std::string_view kHowToPlay = "tap 0.5 0.944\n", kReport = "tap 0.3125 0.944\n",
                           kFightingKind = "tap 0.4417 0.787\n", kReportText = "tap 0.5 0.5185\n",
                           kReportSend = "tap 0.62 0.111\n", kCreate = "tap 0.833 0.306\n",
                           kEvenBuild = "tap 0.776 0.5\n";

TEST(HallScreens, TheGuideTurnsItsLeavesTheReportPostsItsKindAndPhotosAndTheWheelSetsTheBuild) {
  // Declared before the server and the client, so it is destroyed after both of them, and they
  // never outlive the scripts and input they were given.
  TemporaryFolder folder;
  // The gallery of a phone hands the form its photos; here P does, with two pictures of the test's own.
  for (const char* name : {"a.png", "b.png"})
    WriteFile(folder / name, Image(8, 8, {200, 120, 40, 255}).EncodePng());
  // The script passes through fmt, so its own braces are doubled and `{0}` is the folder's path,
  // used three times. For a folder /tmp/x the form is handed
  // "/tmp/x/a.png|/tmp/x/b.png|/tmp/x/a.png": three paths but only two different pictures. A brace
  // added to this Lua must be doubled too.
  WriteFile(folder / "scripts/Edition.lua", fmt::format(R"(
    require("Common.LuaFrameUpdater").tick:Connect(function()
      if Input.WasPressed(Key.P) then require("UI.FeedbackScreen").AddPhotos("{0}/a.png|{0}/b.png|{0}/a.png") end
    end)
    return {{name = "Built-in edition"}})",
                                                        folder.Get().string()));
  // Each step that changes a screen is followed by an `until` on the text which that change logs,
  // so the next tap cannot land on a screen that is not up yet. The kind is chosen, the text typed
  // and P pressed before the send button is tapped, because the post must carry all three.
  const std::string input =
      ToTheHall() + "wait 500\n" + std::string(kHowToPlay) +
      "until Guide: Walk\nwait 300\npress RightArrow\nuntil Guide: Run\nwait 300\n"
      "press Escape\nwait 300\n" +
      std::string(kReport) + "until Feedback: open\nwait 300\n" + std::string(kFightingKind) +
      "until Feedback kind: Fighting\nwait 300\n" + std::string(kReportText) +
      "type The door sticks\nwait 300\npress P\nwait 300\n" + std::string(kReportSend) +
      "until Feedback: Thank you\nwait 300\npress Escape\nwait 300\n" + std::string(kCreate) +
      "until Making a role\nwait 500\n" + std::string(kEvenBuild) + "until Build: Even\nquit\n";
  WriteFile(folder / "input", input);

  SampleServer server;
  Process client("qxclient",
                 {"--headless", "--step", "33", "--launcher", server.Launcher(), "--data", folder / "data",
                  "--scripts", folder / "scripts", "--input", folder / "input", "--frames", "5000"});
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  // The client has ended by now, so its log is complete and can be searched once from start to
  // end. "Build: Even" comes last because the role screen is reached only after the guide and the
  // form are closed.
  EXPECT_TRUE(SaysInTurn(client, {"Guide: Walk", "Guide: Run", "Feedback: Thank you", "Build: Even"}));
  // The third path is a photo that the form shows already.
  EXPECT_TRUE(Says(server, "A problem report of kind 2 with 2 photos: The door sticks"));
  // Only exceptions fail this test; a plain error line in the log would not.
  EXPECT_THAT(ExceptionLines(client.LogText()), ::testing::IsEmpty());
}

// The scripts' own message classes, through the server and back: the mailbox holds a letter of welcome, and a
// chat line reaches everyone who is logged in, the speaker too.
TEST(HallScreens, TheScriptsReadTheirMailChatAndAskAfterRoles) {
  TemporaryFolder folder;
  // This script does not go through fmt, so its braces stand single. The listeners are added on
  // the press of K, before the first send, so no answer can come ahead of them. The mail goes
  // through a chain: the list's arrival sends CM_READ with the id of its first letter, and the
  // update that follows prints the new status.
  WriteFile(folder / "scripts/Edition.lua", R"(
    local function Listen(Connection)
      Connection.On("MAIL.SM_RESPONSE_COUNT", function(count) LuaLog.Info("Mails: " .. count._mail_count) end)
      Connection.On("MAIL.SM_LIST", function(list)
        local mail = list._mails[0]
        LuaLog.Info(("Mail %s from %s: %s"):format(mail._mail_id, mail._sender_rolename, mail._languages[0]._title))
        Connection.Send("MAIL.CM_READ", {mail_id = mail._mail_id})
      end)
      Connection.On("MAIL.SM_UPDATE_STATE", function(update)
        local info = update._mail_list[0]
        LuaLog.Info(("Mail %s is now %d"):format(info._mail_id, info._status))
      end)
      Connection.On("CHAT.SM_CHAT", function(line)
        LuaLog.Info(("Chat %d from %s: %s"):format(line._channel, line._rolename, line._text))
      end)
      Connection.On("CHAT.SM_GET_ROLESUMMARY_SIMPLE", function(summary)
        LuaLog.Info(("Summary of %s: %s"):format(summary._roleid, summary._text))
      end)
    end
    require("Common.LuaFrameUpdater").tick:Connect(function()
      if not Input.WasPressed(Key.K) then return end
      local Connection = require("Network.Connection")
      Listen(Connection)
      Connection.Send("MAIL.CM_REQUEST_COUNT")
      Connection.Send("MAIL.CM_REQUEST_MAIL", {begin_index = 0, end_index = 9})
      Connection.Send("CHAT.CM_CHAT", {channel = 2, text = "Anyone on the beach?"})
      Connection.Send("CHAT.CM_GET_ROLESUMMARY_SIMPLE", {roleid = {"role-9", "role-1"}})
    end)
    return {name = "Built-in edition"})");
  // The summary answers the last request of the K press, but CM_READ goes out only when the list
  // arrives, so its answer may come later still. The wait after the summary leaves time for it
  // before the client quits.
  WriteFile(folder / "input", ToTheHall() + "wait 500\npress K\nuntil Summary of\nwait 300\nquit\n");

  SampleServer server;
  Process client("qxclient", {"--headless", "--step", "33", "--launcher", server.Launcher(), "--data",
                              folder / "data", "--scripts", folder / "scripts", "--input", folder / "input",
                              "--set", "account=ada", "--frames", "3000"});
  EXPECT_EQ(client.Wait(), 0) << client.LogText();
  // These three follow from one another or were asked for in this order, so their order is checked
  // too. The chat line and the summary are looked for on their own below, wherever they fall among
  // the mail.
  EXPECT_TRUE(SaysInTurn(client, {"Mails: 1", "Mail mail-1 from The harbour master: Welcome to the island",
                                  "Mail mail-1 is now 1"}));
  EXPECT_TRUE(Says(client, "Chat 2 from ada: Anyone on the beach?"));
  EXPECT_TRUE(Says(client, "Summary of role-1: ada, level 1"));
  // No role-9 exists, as ada's is the only role made here. The client has ended, so a text that is
  // absent now cannot turn up later.
  EXPECT_FALSE(Says(client, "Summary of role-9"));
  EXPECT_THAT(ErrorLines(client.LogText()), ::testing::IsEmpty());
}

}  // namespace
}  // namespace qx
