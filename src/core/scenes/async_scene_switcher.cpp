/*
 * Runs a scene switch as two loads in turn: the loading scene replaces what is loaded, then the
 * requested scene is added to it. Update polls the running loader, and starts the target once the
 * loading scene has succeeded and the interrupt callback lets it. Loader callbacks become the
 * switcher's own events. A new request, or the end of the component, drops both the running loader
 * and the waiting target.
 */
#include "core/scenes/async_scene_switcher.h"

#include "core/scenes/scene_loader.h"

namespace qx {
namespace {

constexpr const char* kLoadingScene = "SceneCore/LoadingScene";

Handle<AsyncSceneSwitcher> instance;

}  // namespace

AsyncSceneSwitcher& AsyncSceneSwitcher::SwitcherInstance() {
  if (!instance) instance = CreatePersistent<AsyncSceneSwitcher>("AsyncSceneSwitcher");
  return *instance;
}

bool AsyncSceneSwitcher::IsVaild() { return static_cast<bool>(instance); }

void AsyncSceneSwitcher::LoadLoadSceneByName(std::string scene, SwitchContext context) {
  Cancel();
  Load(LoadEventSceneType::LoadingScene, {std::move(scene), std::move(context)});
}

void AsyncSceneSwitcher::Cancel() {
  PreloadRealityScene.reset();
  if (const auto abandoned = std::exchange(loader_, nullptr)) abandoned->Destroy();
}

void AsyncSceneSwitcher::Update() {
  if (PreloadRealityScene && !RealitySceneInterrupt()) {
    // The target is taken out first, so a start handler that asks for another switch cannot clear
    // it while Load still reads it.
    Load(LoadEventSceneType::RealityScene, *std::exchange(PreloadRealityScene, std::nullopt));
  }
  // The copy keeps the loader alive, as its completion handler clears loader_.
  if (const auto running = loader_) running->Update();
}

void AsyncSceneSwitcher::Load(LoadEventSceneType type, const PreloadRealitySceneInfo& target) {
  const bool is_first = type == LoadEventSceneType::LoadingScene;
  const Handle self(this);
  const auto loader = loader_ =
      std::make_shared<SceneLoader>(std::make_unique<CatalogAsyncLoadSceneProcessor>());
  loader->CollectionUnloadUnusedAssetsEventHandler = [=](SceneLoader&) {
    self->CollectionUnloadUnusedAssetsEventHandler.FireGuarded();
  };
  loader->LoadingEventHandler = [=](SceneLoader&, const std::string& scene, float progress) {
    self->LoadingEventHandler.FireGuarded(type, progress, scene, target.Contexts);
  };
  loader->LoadCompleteEventHandler = [=](SceneLoader&, bool success, const std::string& scene) {
    // Both members are settled before the handlers run, so a switch that one of them requests is
    // not overwritten. A failed loading scene leaves no target waiting, which ends the switch.
    self->loader_ = nullptr;
    if (is_first && success) self->PreloadRealityScene = target;
    self->CompleteEventHandler.FireGuarded(type, success, scene, target.Contexts);
  };

  const std::string scene = is_first ? kLoadingScene : target.SceneName;
  StartLoadEventHandler.FireGuarded(type, scene, target.Contexts);
  // A handler may already have asked for another switch.
  if (loader_ == loader)
    loader->StartLoadScene(scene, is_first ? LoadSceneMode::Single : LoadSceneMode::Additive);
}

}  // namespace qx
