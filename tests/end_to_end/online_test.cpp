/*
 * Runs real clients, with a small Lua player in place of the sample's screens, against one real
 * server, and judges them by what they print and log. The Lua player finds a server, logs in,
 * makes a role if the account has none and enters the map, printing session events on the way;
 * each test appends its own script to it. Where the messages themselves matter, a Bot joins the
 * same server and reads them directly. Tests wait on printed text, so a script has to print each
 * milestone that its test asserts.
 */
#include <csignal>

#include "tests/end_to_end/bot.h"
#include "tests/end_to_end/sample_game.h"

namespace qx {
namespace {

// In place of the sample's screens: prints the session's events, and makes its way onto the map.
constexpr const char* kPlayer = R"(
  local Session = require("Network.Session")
  local account = Host.Setting("account")
  function Main() end
  function SetIsOpenPoint() end
  function SwitchSceneGameEntrance()
    Session.FindServers(function(servers) Session.LogIn(servers[1].IP, servers[1].Port, account) end)
  end
  for _, event in ipairs({"EnteredMap", "PlayerAppeared", "MonsterAppeared", "UnitDisappeared", "UnitTransferred"}) do
    Session.On(event, function(unit)
      local at = unit.position
      print(("%s %s at %g %g %g"):format(event, unit.name or unit.kind, at.x, at.y, at.z))
    end)
  end
  Session.On("Disconnected", print)
  Session.On("Roles", function(roles)
    if roles[1] then Session.EnterMap(roles[1].id) else Session.CreateRole({name = "?"}) end
  end)
  Session.On("Refused", function(text)
    print(text)
    Session.CreateRole({name = account:upper()})
  end)
  Session.On("EnteredMap", Session.Ready)
  local function WhenReady(act) require("Network.Connection").On("MAP_LOGIC.SM_ROLE_READY", act) end
)";

// Holds one server and any number of clients. Members are destroyed in reverse order: the clients
// first, then the server, then the folder whose paths both were given.
class Online : public BotTest {
 protected:
  // Starts a client on the account with `script` appended to the common player, where it can use
  // the locals Session, account and WhenReady. The home folder is numbered by the clients so far,
  // not named after the account, so that two logins of one account do not share data. The
  // reference stays valid as more clients start, since a deque does not move its elements when it
  // grows at the end.
  Process& Play(const std::string& account, const std::string& script = {}) {
    const Path home = folder_ / std::to_string(clients_.size());
    WriteFile(home / "scripts/main.lua", kPlayer + script);
    return clients_.emplace_back(
        "qxclient",
        std::vector<std::string>{"--headless", "--launcher", server_.Launcher(), "--data", home / "data",
                                 "--scripts", home / "scripts", "--set", "account=" + account});
  }

  TemporaryFolder folder_;
  // Initialised after folder_, whose path it uses. Nothing in these tests creates the folder
  // "none".
  SampleServer server_{0, 0, {"--cdn", folder_ / "none"}};
  std::deque<Process> clients_;
};

TEST_F(Online, PlayersMeetMoveAndLeave) {
  Process& ada = Play("ada");
  // The three lines must follow each other directly. An account without roles first tries the name
  // "?", is refused, and then takes its own name in capitals, so the whole path through Refused is
  // covered before the map is entered.
  ASSERT_TRUE(
      Says(ada, "That name is too short.\nEnteredMap ADA at 3100.5 12 4400.25\nMonsterAppeared 1001"));

  // The commands wait for SM_ROLE_READY, then go out in this order. Ada's view below relies on it:
  // she must see the transfer before the new unit, with no other event between them.
  Process& bob = Play("bob", R"(WhenReady(function()
    for _, command in ipairs({"help", "map_transfer 1 2 3", "create_unit 7 4 5 6", "who"}) do Session.GmCommand(command) end
  end))");
  ASSERT_TRUE(Says(bob, "PlayerAppeared ADA at 3100.5"));
  ASSERT_TRUE(Says(bob, "who lists the players on the map"));
  ASSERT_TRUE(Says(bob, "Created a unit of kind 7."));
  ASSERT_TRUE(Says(ada, "UnitTransferred BOB at 1 2 3\nMonsterAppeared 7 at 4 5 6"));

  // A second login takes the account over, and finds the role where it was left.
  ASSERT_TRUE(Says(Play("bob"), "EnteredMap BOB at 1 2 3"));
  ASSERT_TRUE(Says(bob, "The connection to the server was lost."));
  ASSERT_TRUE(Says(ada, "UnitDisappeared BOB at 1 2 3\nPlayerAppeared BOB at 1 2 3"));

  EXPECT_EQ(server_.Stop(SIGTERM), 0);
  ASSERT_TRUE(Says(ada, "The connection to the server was lost."));
}

// The player stands on a floor of his own, in sight of the others, with a camera.
constexpr const char* kOnAFloor = R"(
  local Units, tick = require("Unit.Units"), require("Common.LuaFrameUpdater").tick
  WhenReady(function()
    local floor = SceneObject.New("Floor")
    floor.layer, floor.position = 9, Session.player.position - Vector3.New(0, 0.5, 0)
    floor:AddComponent(BoxCollider).size = Vector3.New(200, 1, 200)
    local eye = SceneObject.New("Main Camera")
    eye.tag = "MainCamera"
    eye:AddComponent(Camera)
    Units.Follow(Session)
    Units.CreateLocalPlayer(Session.player):AsyncGetUnitVisual(function() print("Standing") end)
  end)
  local function Once(condition, act)
    local disconnect
    disconnect = tick:Connect(function() if condition() then disconnect() act() end end)
  end
  local function Self() return UnitManager.Instance:GetLocalPlayer() end)";

// Ada's client draws Bob from what the server passes on. Her script checks the copy's movement,
// pose and aim, not the messages.
TEST_F(Online, OnePlayerSeesAnotherWalkCrouchAndAim) {
  const std::string on_a_floor = kOnAFloor;
  // Once tests its condition on each tick and disconnects before it acts, so it acts a single
  // time. All the parts must hold in the same tick: seeing Bob crouch at one moment and look up at
  // another is not enough. The leading checks for Bob() and Aim() stop the rest from indexing nil
  // while his unit is still being built.
  Process& ada = Play("ada", on_a_floor + R"(
    Session.On("PlayerAppeared", function(player)
      local function Bob() return UnitManager.Instance:GetUnit(player.roleId) end
      local function Aim() return Bob():GetController(ControllerType.CT_SyncAimPos) end
      local function Pose(name)
        return Bob():GetController(ControllerType.CT_Anim).AnimModifier:GetAnimParamValue(AnimUtil.GetParamHash(name))
      end
      Once(function()
        return Bob() and Aim() and Bob():GetMoveBehaviorType() == UnitStateDefine.MoveBehaviorType.SquatWalk and
               Aim():GetCurAimDir().y > 0.4 and Bob():GetUnitVisual():GetVisualPos(false).z > player.position.z + 3
               and Pose("isMove") == 1 and Pose("pose_Display") == 1
      end, function() print("Bob creeps by, looking up") end)
    end))");
  // Her floor, camera and own player are up before Bob starts, so his arrival finds her client
  // ready.
  ASSERT_TRUE(Says(ada, "Standing"));

  // He acts only once his visual is valid. The drag lies between RotateBegin and RotateEnd, and he
  // crouches before he sets off. No end of the walk is sent, so he is still walking when the
  // server goes; from then on he counts more than 60 frames before he reports.
  Process& bob = Play("bob", on_a_floor + R"(
    Once(function() return Self() and Self():GetUnitVisual().IsValid end, function()
      local mover = Self():GetController(ControllerType.CT_SyncCommonMove)
      UnitCommonInterface.Crouch(UserInfo.RoleId)
      mover:RotateBegin() mover:RotateDist(0, 40000) mover:RotateEnd()
      mover:Move(ControlDefine.ControlEvent.ForwardBegin)
    end)
    Session.On("Disconnected", function()
      local frames = 0
      Once(function() frames = frames + 1 return frames > 60 end, function() print("Still walking alone") end)
    end))");
  EXPECT_TRUE(Says(ada, "Bob creeps by, looking up"));
  // Read before the server is stopped, so that nothing logged over the lost connection counts
  // against her.
  EXPECT_THAT(ErrorLines(ada.LogText()), IsEmpty());

  // Every send fails once the server is gone, and each failure is logged, which the game log echoes: he walks
  // on, so that is more than one.
  EXPECT_EQ(server_.Stop(SIGTERM), 0);
  ASSERT_TRUE(Says(bob, "Still walking alone"));
  EXPECT_GT(Occurrences(bob.LogText(), "Send Unit Sync msg Failed"), 2) << bob.LogText();
}

// The server passes on what it hears from a player. A message with the walking, pose and aim parts is a full
// one; one with fewer tells only what changed.
TEST_F(Online, ThePlayerIsHeardInFullEverySecondAndMoreOftenWhileHeWalks) {
  Bot ada(server_.GamePort());
  Enter(ada, "ada", "role-1");
  // He stands still for 5 seconds and then walks for 4, by real time. At one full message a second
  // the first part gives about four gaps, of which two are asked for; at 750 ms or less the second
  // gives five or so, of which four are asked for.
  Process& bob = Play("bob", kOnAFloor + std::string(R"(
    local function After(seconds, act)
      local due = Time.realTime + seconds
      Once(function() return Time.realTime >= due end, act)
    end
    Once(function() return Self() and Self():GetUnitVisual().IsValid end, function()
      After(5, function()
        -- He walks in a wide circle, and so tells of his turning all the time.
        local mover = Self():GetController(ControllerType.CT_SyncCommonMove)
        mover:Move(ControlDefine.ControlEvent.ForwardBegin)
        local turned = 0
        mover:RotateBegin()
        tick:Connect(function()
          turned = turned + 1000
          mover:RotateDist(turned, 0)
        end)
        After(4, function() print("Walked") end)
      end)
    end))"));

  struct Heard {
    int ms;
    bool full, walking;
  };
  std::vector<Heard> heard;
  const auto start = std::chrono::steady_clock::now();
  auto& bodies = ada.inbox[{101, ProtoMapLogic::SM_UNIT_SYNC}];
  ASSERT_TRUE(StepUntil(
      [&] {
        // Each pass empties the queue, so a message's time is that of the pass which received it.
        ada.net.Update();
        for (; !bodies.empty(); bodies.pop_front()) {
          ProtoMapLogic::TsmUnitSync sync;
          EXPECT_TRUE(sync.ParseFromString(bodies.front()));
          const ProtoMapLogic::UnitSyncData& data = sync.data();
          const auto since_start = std::chrono::steady_clock::now() - start;
          // Bits 16 to 23 of the packed field hold the gear: 0x00020000 gives 2, and so walking. A
          // message without movement data reads as zero, so a change of aim alone counts as not
          // walking even in the middle of the walk.
          heard.push_back(
              {static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count()),
               data.has_movedata() && data.has_posedata() && data.has_aimdata(),
               (data.movedata().m_imovedir_gear() >> 16 & 0xFF) != 0});
        }
        return Contains(bob.Output(), "Walked");
      },
      0))
      << bob.Output() << bob.LogText();
  std::string seen;
  for (const Heard& message : heard)
    seen += fmt::format("{} ms {}{}\n", message.ms, message.full ? "full" : "changes",
                        message.walking ? ", walking" : "");

  // He idles until a message gives him a gear. The state that he comes up in is told at once, by difference.
  const auto walks = std::ranges::find_if(heard, &Heard::walking);
  // Searches backwards from the first walking message for the last one by difference. The base of
  // a reverse iterator is the element after the one found, so the idle span starts just past it
  // and holds full messages only. With full, change, full, full, full, walking, it holds the last
  // three full ones and gives two gaps. If he never walked, the walking span is empty and the
  // count below fails.
  const auto settled = std::ranges::find_if(std::make_reverse_iterator(walks), heard.rend(),
                                            [](const Heard& message) { return !message.full; });
  // Gives one pair for each two neighbouring full messages. Full at 0 ms, changes at 100 and 200,
  // full at 500 gives {500, 2}. Changes before the first full message or after the last belong to
  // no gap and are dropped.
  const auto full_gaps = [](std::span<const Heard> messages) {
    std::vector<std::pair<int, int>> gaps;  // Milliseconds, and the messages by difference in between.
    std::optional<int> last_full;
    int changes = 0;
    for (const Heard& message : messages) {
      if (!message.full) ++changes;
      if (!message.full) continue;
      if (last_full) gaps.emplace_back(message.ms - *last_full, changes);
      last_full = message.ms;
      changes = 0;
    }
    return gaps;
  };
  const auto idle = full_gaps(std::span(settled.base(), walks));
  ASSERT_GE(idle.size(), 2u) << seen;
  for (const auto& gap : idle) EXPECT_TRUE(gap.first >= 900 && gap.first <= 1300) << seen;

  const auto walking = full_gaps(std::span(walks, heard.end()));
  ASSERT_GE(walking.size(), 4u) << seen;
  // A gap without any change in it would mean that his steady turning was told only by the full
  // messages.
  for (const auto& [ms, changes] : walking) EXPECT_TRUE(ms <= 750 && changes > 0) << seen;
}

TEST_F(Online, TheServerRemembersRevealedFog) {
  Process& ada = Play("ada", R"(
    Session.On("Fog", function(tiles) print("Fog " .. tiles[1].mask .. " " .. tiles[2].mask) end)
    WhenReady(function()
      local Connection = require("Network.Connection")
      for _, index in ipairs({0, 63, 64}) do Connection.Send("FOG.CM_FOG_UPDATE", {x = 2, z = 3, index = index}) end
      Connection.Send("FOG.CM_FOG_REQUEST", {request = {{x = 2, z = 3}, {x = 3, z = 2}}})
    end))");
  // Indexes 0 and 63 set the lowest and highest bits of a 64-bit mask: 1 + 9223372036854775808.
  // Index 64 lies past the mask and must not alter it. A double cannot hold this sum, so the
  // printed digits also show that the mask reached Lua whole. The second tile has x and z swapped
  // and stays 0, so the two are not mixed up.
  ASSERT_TRUE(Says(ada, "Fog 9223372036854775809 0"));
}

}  // namespace
}  // namespace qx
