#pragma once

#include "core/scenes/scene_events.h"
#include "engine/scene/component.h"

namespace qx {

// What the client hands to the scripts' two entry functions.
struct StartGameParameter {};
struct SwitchSceneGameEntrance : StartGameParameter {
  explicit SwitchSceneGameEntrance(TargetSceneType scene_type) : SceneType(scene_type) {}
  TargetSceneType SceneType;
};
struct ConnectGameServerGameEntrance : StartGameParameter {};

// The component of the first scene. It starts the game, and from then on the scripts lead.
class GameEntrance : public Component {
 public:
  void OnStart() override;
  static void LoadCodePatch();
  static void Init();
  // The second half of start-up, once the catalogue is ready.
  static void StartGame();
  static void LoadLoginScene();
};

}  // namespace qx
