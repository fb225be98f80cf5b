#include "bench/crowd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/frame_meter.h"
#include "bench/own_process.h"
#include "core/game_entrance.h"
#include "core/game_manager.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/math/random.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "movement/move_data.h"
#include "net/message_processor.h"
#include "net/net_subsystem.h"
#include "protocol/world/map_logic.host.h"
#include "sample/generator/island.h"
#include "script/lua_kernel.h"
#include "tests/net/test_gateway.h"
#include "tests/support/folders.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

// The whole game's frame on the sample's island, with a crowd around the player: characters that walk to and
// fro as other players' samples tell them, monsters that wander as the server orders them, and logs that lie
// still. Headless, so the frame runs all but the rasteriser: the painter lists and sorts the draws of the
// cameras and their shadow maps, posing the skinned meshes that they show, but draws no pixel.
namespace qx {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kMapLogic = 101;
constexpr uint64_t kPlayerId = 1, kFirstCharacterId = 100, kFirstWorldUnitId = 10'000;
constexpr float kSpacing = 5;  // Metres between the units' homes.
// Gentle open ground south-east of the meadow, where even the larger crowd stands on land and not in the sea.
const Vector2 kCentre{3250, 4250};

// Each measures its frames once it has walked this long, so that every pool and cache is warm.
constexpr int kWarmFrames = 600;
// The crowd starts to walk at the first engine frame after it has loaded that is a whole number of these. How
// long loading takes depends on the machine's load, and where the game frames fall among the engine frames
// depends on the engine frame, so without this each process would replay a walk of its own.
constexpr int kStartEvery = 600;

// As other clients send them: a full sample on starting, and again every 0.3 s while moving.
constexpr int kSampleFrames = 18;
constexpr float kWalkSpeed = 3.6f;  // Metres a second, the characters' top speed at full gear.
constexpr int kLegFrames = 240;     // Each way.

// As the server sends its monsters about.
constexpr uint32_t kMonsterKind = 1001, kLogsKind = 2001;
constexpr float kWanderRadius = 6;
constexpr int kMonsterWalkSpeed = 2000, kMonsterTurnSpeed = 360'000;
constexpr int kMinRestFrames = 120, kMaxRestFrames = 300;

struct Size {
  int characters, world_units, moving_world_units;
};

Vector3 Ground(const Vector2& at) { return {at.x, island::HeightAt(at.x, at.y), at.y}; }

// The n-th home on a square grid of `count` around the player, in server coordinates.
Vector3 HomeOf(int n, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const Vector2 offset(static_cast<float>(n % side), static_cast<float>(n / side));
  const Vector2 centre(static_cast<float>(side - 1) / 2.0f);
  return Ground(kCentre + (offset - centre) * kSpacing + Vector2(2.5f, 1.5f));
}

// Whether the n-th of `count` is among `chosen` of them spread evenly, so that each kind of unit is found all
// over the crowd, whatever its size.
bool IsChosen(int n, int count, int chosen) { return n * chosen % count < chosen; }

void Frame() { FrameLoop::Step(kFrameSeconds); }

std::string Lua(std::string_view code) { return LuaKernel::GetMainState()->Run(code).ToText(); }

NetSubsystem& Net() { return *GameManager::GetSubsystem<NetSubsystem>(); }

// The game server's end of the connection, on loopback in this process. It sets up the cipher as a gateway
// does, then reads what the game sends and drops it, on a thread of its own: a game in the world is
// connected, and its frame includes the sends.
class Server {
 public:
  explicit Server(NetSubsystem& net) {
    gateway_.ServeGame(net);
    reader_ = std::thread([this] { DropAll(); });
  }
  // The reader ends when the game closes the connection, as it does when it quits, or when it has sent
  // nothing for the gateway's patience of 30 seconds. What the game sends after that waits unread in the
  // system's buffer, which holds far more than its few bytes a second.
  ~Server() { reader_.join(); }

 private:
  void DropAll() {
    try {
      while (gateway_.Read()) {
      }
    } catch (const std::exception& error) {
      Log::Error("The server could not read what the game sent: {}", error.what());
    }
  }

  TestGateway gateway_;
  std::thread reader_;
};

// Starts the game on the sample's scripts, with no update server but with a game server that sets up the
// cipher and says nothing more, and takes the player to the island as the sample's own flow does once the
// server has let him in.
void StartGame() {
  static const TemporaryFolder scripts;
  WriteFile(scripts / "main.lua",
            "function Main() require('TableData') end\n"
            "function SetIsOpenPoint() end\n"
            "function SwitchSceneGameEntrance() end\n");
  Device::Set("scripts", scripts.Get());
  Device::Set("reachability", "none");
  SceneObject::Create("Entrance").AddComponent<GameEntrance>();
  const auto given_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!GameManager::s_bIsOnlineGame) {
    if (std::chrono::steady_clock::now() > given_up)
      throw Error("the game did not start within a minute; is there content at {}?",
                  Device::ContentFolder().string());
    Frame();
  }
  static const Server server{Net()};
  while (!Net().IsConnect()) {
    if (std::chrono::steady_clock::now() > given_up) throw Error("the game did not connect to its server");
    Frame();
  }

  const Vector3 start = Ground(kCentre);
  Lua(fmt::format(R"(
    local Island = require("Game.Island")
    local LoadingScreen = require("UI.LoadingScreen")
    CrowdArrived = false
    LoadingScreen.Switch("Sailing to the island", LuaGameSceneSwitcher.EnterArenaScene, function()
      local player = {{roleId = "me", objectId = {}, name = "me", position = Vector3.New({}, {}, {})}}
      Island.Arrive(player, function() LoadingScreen.Hide() CrowdArrived = true end, function() end)
    end))",
                  kPlayerId, start.x, start.y, start.z));
  const auto busy = [] {
    return Lua("return CrowdArrived and 1 or 0") != "1" || SubSceneManager::IsAnySubSceneIsLoading() ||
           SubSceneManager::IsSubSceneInitLoading();
  };
  for (int quiet = 0; quiet < 60; quiet = busy() ? 0 : quiet + 1) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void EnsureGame() {
  static const bool started = (StartGame(), true);
  (void)started;
}

// A character who walks to and fro along one heading.
struct Walker {
  uint64_t id;
  Vector3 home;
  int heading;  // Thousandths of a degree.
  int phase;    // Frames into its walk.
  ProtoMapLogic::TsmUnitSync message;
  MoveData sample;

  // Where it is `frame` frames into its walk, and which way it is going.
  std::pair<Vector3, int> At(int frame) const {
    const int leg = frame / kLegFrames, into = frame % kLegFrames;
    const float out = static_cast<float>(leg % 2 == 0 ? into : kLegFrames - into) * kWalkSpeed *
                      static_cast<float>(kFrameSeconds);
    const Vector3 way = DirectionOf(heading);
    const Vector3 place = Ground(Vector2(home.x, home.z) + Vector2(way.x, way.z) * out);
    return {place, leg % 2 == 0 ? heading : (heading + kFullTurn / 2) % kFullTurn};
  }

  void Send(int frame) {
    const auto [place, towards] = At(frame + phase);
    sample.Init(place, towards, towards, 0, 0, 0, 0, 0, 0, 0);
    sample.AddOrder(ControlEvent::ForwardBegin, 100);
    message.mutable_data()->set_object_id(id);
    sample.FillUnitSyncData(sample, *message.mutable_data(), false);
    MessageProcessor::Instance().ProcessorMsg(kMapLogic, ProtoMapLogic::SM_UNIT_SYNC, {}, &message);
  }
};

// A monster that rests, then walks to somewhere near its home, as the server has it do.
struct Wanderer {
  uint64_t id;
  Vector3 home, at;
  int heading = 0;
  int next_walk;
  ProtoMapLogic::TsmTargetmove message;

  void Walk(Random& random, int frame) {
    const Vector2 offset = random.InsideUnitCircle() * kWanderRadius;
    const Vector3 goal = home + Vector3(offset.x, 0, offset.y), way = goal - at;
    const int towards = RoundToInt(Repeat(std::atan2(way.x, way.z) * kRadiansToDegrees, 360) * 1000);
    const auto put = [](const Vector3& place, ProtoMapLogic::Position& to) {
      // The server knows no terrain. A height of 0 has the clients find the ground.
      to.set_x(place.x);
      to.set_y(0);
      to.set_z(place.z);
    };
    message.set_object_id(id);
    ProtoMapLogic::TargetMoveData& move = *message.mutable_object_movedata();
    put(at, *move.mutable_terminal_pos());
    put(goal, *move.mutable_target_pos());
    move.set_m_istartangle(heading);
    move.set_m_istartfitangle(towards);
    move.set_m_itargetfitangle(-1);
    move.set_m_imultygear(1);
    move.set_m_imovespeed(kMonsterWalkSpeed);
    move.set_m_irotspeed(kMonsterTurnSpeed);
    move.set_m_buseacc(false);
    move.set_m_igameframe(0);
    MessageProcessor::Instance().ProcessorMsg(kMapLogic, ProtoMapLogic::SM_TARGETMOVE, {}, &message);

    at = goal;
    heading = towards;
    const float walk_frames = Length(way) / (kMonsterWalkSpeed / 1000.0f) / static_cast<float>(kFrameSeconds);
    next_walk = frame + RoundToInt(walk_frames) + random.Range(kMinRestFrames, kMaxRestFrames);
  }
};

class Crowd {
 public:
  explicit Crowd(const Size& size) {
    EnsureGame();
    std::string code = "local Units = require('Unit.Units')\n";
    const int count = size.characters + size.world_units;
    for (int n = 0, world_unit = 0; n < count; ++n) {
      const Vector3 home = HomeOf(n, count);
      if (IsChosen(n, count, size.characters)) {
        const auto index = static_cast<int>(walkers_.size());
        const uint64_t id = kFirstCharacterId + walkers_.size();
        code += fmt::format(
            "Units.CreatePlayer({{roleId = 'r{0}', objectId = {1}, name = 'r{0}', position = "
            "Vector3.New({2}, "
            "{3}, {4}), heading = {5}}})\n",
            index, id, home.x, home.y, home.z, index * 37 % 360);
        walkers_.push_back(
            std::make_unique<Walker>(Walker{id, home, index * 37 % 360 * 1000, index * 29 % kLegFrames}));
        continue;
      }
      const uint64_t id = kFirstWorldUnitId + world_unit;
      const bool moving = IsChosen(world_unit++, size.world_units, size.moving_world_units);
      code += fmt::format("Units.{}({{objectId = {}, kind = {}, position = Vector3.New({}, {}, {})}})\n",
                          moving ? "CreateMonster" : "DropItem", id, moving ? kMonsterKind : kLogsKind,
                          home.x, home.y, home.z);
      if (moving)
        wanderers_.push_back(std::make_unique<Wanderer>(Wanderer{id, home, home, 0, world_unit % 60}));
      ids_.push_back(id);
    }
    for (const auto& walker : walkers_) ids_.push_back(walker->id);
    Lua(code);

    const auto is_loaded = [](const auto& unit) { return unit->GetUnitVisual()->Initialized(); };
    for (int calm = 0; calm < 60;
         calm += std::ranges::all_of(UnitManager::Instance().GetUnits(), is_loaded)) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int start = (Time::FrameCount() + kStartEvery - 1) / kStartEvery * kStartEvery;
    while (Time::FrameCount() < start) Frame();
  }

  ~Crowd() {
    std::string code = "local Units = require('Unit.Units')\n";
    for (const uint64_t id : ids_) code += fmt::format("Units.Remove({})\n", id);
    Lua(code);
    for (int i = 0; i < 10; ++i) Frame();
  }

  // What the network would have brought by this frame.
  void Receive() {
    for (const auto& walker : walkers_) {
      if ((frame_ + walker->phase) % kSampleFrames == 0) walker->Send(frame_);
    }
    for (const auto& wanderer : wanderers_) {
      if (frame_ >= wanderer->next_walk) wanderer->Walk(random_, frame_);
    }
    ++frame_;
  }

  // How far the characters are from where their samples put them, in metres, at worst.
  float WorstLag() const {
    float worst = 0;
    for (const auto& walker : walkers_) {
      const UnitBase* unit = UnitManager::Instance().GetUnitByDig(walker->id);
      if (!unit) return kInfinity;
      const Vector3 there = walker->At(frame_ + walker->phase).first;
      worst = std::max(worst,
                       Distance(Vector2(unit->Position().x, unit->Position().z), Vector2(there.x, there.z)));
    }
    return worst;
  }

 private:
  std::vector<std::unique_ptr<Walker>> walkers_;
  std::vector<std::unique_ptr<Wanderer>> wanderers_;
  std::vector<uint64_t> ids_;
  Random random_{1};
  int frame_ = 0;
};

// Counts the errors announced while it lasts: a game in the world logs none, and frames that log some measure
// another game. The game's own log and other threads announce theirs in the frame after, so the count takes
// in the last warm frame's too, and one frame more is played before the check. A send that the socket refuses
// also ends the connection.
class PlayedAsInTheWorld {
 public:
  PlayedAsInTheWorld() {
    errors_ = 0;
    Log::Written().Add(&Count);
  }
  ~PlayedAsInTheWorld() { Log::Written().Remove(&Count); }

  void Check(benchmark::State& state) const {
    if (errors_ > 0) {
      state.SkipWithError("the game logged errors");
    } else if (!Net().IsConnect()) {
      state.SkipWithError("the game lost its server");
    }
  }

 private:
  static void Count(const LogEntry& entry) {
    if (entry.type == LogType::Error || entry.type == LogType::Exception || entry.type == LogType::Assert)
      ++errors_;
  }

  static inline int errors_ = 0;
};

void Ours(benchmark::State& state, Size size) {
  Crowd crowd(size);
  for (int i = 0; i < kWarmFrames; ++i) {
    crowd.Receive();
    Frame();
  }
  const PlayedAsInTheWorld played;
  {
    FrameMeter meter(state);
    for (auto _ : state)
      meter.Measure([&] {
        crowd.Receive();
        Frame();
      });
  }
  // Shows that they did walk as they were told.
  state.counters["lag_m"] = crowd.WorstLag();
  Frame();
  played.Check(state);
}

// The same world and crowd, standing still.
void Floor(benchmark::State& state, Size size) {
  Crowd crowd(size);
  for (int i = 0; i < kWarmFrames; ++i) Frame();
  const PlayedAsInTheWorld played;
  {
    FrameMeter meter(state);
    for (auto _ : state) meter.Measure(Frame);
  }
  Frame();
  played.Check(state);
}

constexpr Size kCrowd{50, 500, 100};
constexpr Size kCrowd4x{4 * kCrowd.characters, 4 * kCrowd.world_units, 4 * kCrowd.moving_world_units};

}  // namespace

void RegisterCrowdBenchmarks() {
  constexpr int kFrames = 1200;
  const struct {
    const char* name;
    void (*run)(benchmark::State&, Size);
    Size size;
  } benchmarks[] = {{"Crowd/ours", Ours, kCrowd},
                    {"Crowd/floor", Floor, kCrowd},
                    {"Crowd4x/ours", Ours, kCrowd4x},
                    {"Crowd4x/floor", Floor, kCrowd4x}};
  for (const auto& [name, run, size] : benchmarks) {
    benchmark::internal::Benchmark* benchmark =
        IsOwnProcess()
            ? benchmark::RegisterBenchmark(name, run, size)->UseRealTime()
            : benchmark::RegisterBenchmark(name, RunInOwnProcess, std::string(name))->UseManualTime();
    benchmark->Unit(benchmark::kMillisecond)->Iterations(kFrames);
  }
}

}  // namespace qx
