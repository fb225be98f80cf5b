#pragma once

#include <chrono>
#include <thread>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "render/settings/game_global_setting.h"
#include "resources/resource_manager.h"
#include "tests/support/engine_test.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/terrain_id.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {

// The sample's island, streamed without the rest of the game: each frame hands the player's position to the
// streamer, as the game manager does.
class WorldTest : public EngineTest {
 protected:
  static constexpr const char* kMap = "Island";
  static inline const Vector3 kSpawn{3100.5f, 12, 4400.25f};

  // The game manager registers those of other subsystems when it starts.
  WorldTest() { ExternObjectSerializerRegister::InitExternObjectSerializer(); }
  ~WorldTest() override {
    SubSceneManager::ReleaseAllSubScenes();
    // The sample has no grass data yet, and says so for each tile.
    for (const std::string& error : TakeErrors()) {
      if (error.find("_grass") == std::string::npos) ADD_FAILURE() << error;
    }
  }

  // Starts the world around a server position. The finish callback counts in `finished`.
  void Enter(const Vector3& position) {
    SubSceneManager::ActivedMapName = kMap;
    SubSceneManager::PrepearInitSubScenes(position, kForward, [this](Vector3 ground, float height) {
      ++finished;
      landed = ground;
      landed_height = height;
    });
  }

  // One frame with the player at a server position.
  void Frame(const Vector3& position) {
    player = position;
    GameGlobalSetting::PlayerPosition = SubSceneManager::ServerToClientPosition(position);
    SubSceneManager::UpdateSubSceneManager(GameGlobalSetting::PlayerPosition);
    Step();
  }
  // Frames at one place until the streamer has nothing left to load.
  // Sketches do not count as loading, so it also waits until the map has stayed the same for a while.
  bool Settle(const Vector3& position) {
    if (!StepUntilLoaded([&] { Frame(position); })) return false;
    std::string map = Map();
    for (int same = 0, frames = 0; same < 20; ++frames) {
      if (frames > 20000) return false;
      Frame(position);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      same = std::exchange(map, Map()) == map ? same + 1 : 0;
    }
    return true;
  }
  // Frames at one place until no asset has been loading for a few frames: the map may look settled while
  // assets that its tiles hold are still on their way.
  bool SettleLoads(const Vector3& position) {
    for (int quiet = 0, frames = 0; quiet < 3; ++frames) {
      if (frames > 20000) return false;
      Frame(position);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      quiet = ResourceManager::LoadsInFlight() == 0 ? quiet + 1 : 0;
    }
    return true;
  }
  template <class Work>
  bool StepUntilLoaded(Work frame) {
    const auto done = [] {
      return !SubSceneManager::IsAnySubSceneIsLoading() && !SubSceneManager::IsSubSceneInitLoading();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int quiet = 0; quiet < 3;) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frame();
      // The next tile may be queued only in the frame after one has finished.
      quiet = done() ? quiet + 1 : 0;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  static bool IsBuilt(int x, int z) {
    return SubSceneManager::FindTile(HTerrainID::GetTerrainID(x, z)) != nullptr;
  }
  static bool HasSketch(int x, int z) {
    return static_cast<bool>(Scenes::Find(fmt::format("Terrain_{}_{}_tersketch", x, z)));
  }
  // The built tiles and the sketches among columns 0..6 and rows 0..6, as a picture with row 6 on top:
  // "#" built, "~" sketched, "." neither, "!" both.
  static std::string Map() {
    std::string map;
    for (int z = 6; z >= 0; --z) {
      for (int x = 0; x <= 6; ++x) {
        const bool built = IsBuilt(x, z), sketched = HasSketch(x, z);
        map += built && sketched ? '!' : built ? '#' : sketched ? '~' : '.';
      }
      map += '\n';
    }
    return map;
  }

  int finished = 0;
  Vector3 landed, player;
  float landed_height = 0;
};

}  // namespace qx
