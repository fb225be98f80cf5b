#pragma once

#include "engine/scene/component.h"

namespace qx {

class UiButton;
class UiImage;
class UiText;

// A start-up screen for a scene that updates the catalogue by itself: it checks for a newer one, asks the
// player, preloads the scripts and enters the start scene.
class CatalogUpdater : public Component {
 public:
  static constexpr float CHECKTIMEMAX = 5;  // Seconds.

  void OnStart() override;
  void Update() override;
  void StartDownLoad();

  Handle<UiText> statusText, downLoadSizeText;
  Handle<UiImage> progressImage;
  Handle<UiButton> updateButton, cancelButton;
  Handle<SceneObject> downLoadTipsUI;

 private:
  Routine checkUpdate();
  Routine download();
  Routine PreLoadAssets();
  void ShowProgress(int percent);

  bool checkingUpdate = false, needUpdate = false;
  float checkUpdateTime = 0;
};

}  // namespace qx
