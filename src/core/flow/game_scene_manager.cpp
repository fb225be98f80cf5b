/*
 * Starts scene switches and relays their load events to a list of receivers. EnterScene writes the
 * target type into the context and hands both to the async switcher, whose start, progress and
 * complete events come back through Relay. The scene entrance processor is first in the list, so
 * it hears an event before receivers that were added later.
 */
#include "core/scenes/game_scene_manager.h"

#include "core/game_manager.h"
#include "core/scenes/async_scene_switcher.h"
#include "core/scenes/scene_entrance.h"
#include "engine/assets/scene_loading.h"
#include "render/settings/engine_render_settings.h"
#include "resources/resource_manager.h"
#include "script/lua_kernel.h"
#include "script/proxies/entry_proxies.h"

namespace qx {
namespace {

using Receiver = IGameSceneEventReceiver;

std::vector<Receiver*>& Receivers() {
  // Allocated once and never freed, so the list stays usable while other statics are destroyed at
  // exit.
  static auto& receivers = *new std::vector<Receiver*>{new SceneEntranceProcessor};
  return receivers;
}

// A receiver's error ends the relay. By index, since a script that resets the kernel changes the list.
template <auto Call, class... Args>
void Relay(Args... args) {
  // The size is read anew on each pass, so a receiver added during the relay is still reached by
  // it.
  for (size_t i = 0; i < Receivers().size(); ++i) (Receivers()[i]->*Call)(args...);
}

void CollectGarbage() {
  SceneLoading::ReleaseUnusedAssets();
  if (const auto main = LuaKernel::GetProxy<LuaMainProxy>()) main->GC();
}

void SceneLoaded(LoadEventSceneType type, bool success, const std::string& scene,
                 const SwitchContext& context) {
  const bool is_target = type == LoadEventSceneType::RealityScene;
  if (is_target) CollectGarbage();
  Relay<&Receiver::SceneLoadedCompleteEvent>(type, success, scene, context);
  // Set after the relay: while receivers handle the event, CurrentSceneType still has its earlier
  // value, and the new type is in context->TargetType.
  if (is_target) GameSceneManager::CurrentSceneType = context->TargetType;
}

AsyncSceneSwitcher& Switcher() {
  AsyncSceneSwitcher& switcher = AsyncSceneSwitcher::SwitcherInstance();
  // SceneLoaded marks a switcher that is already wired. Without this test each call would add the
  // handlers again, and receivers would hear each event several times.
  if (switcher.CompleteEventHandler.Contains(&SceneLoaded)) return switcher;
  switcher.CollectionUnloadUnusedAssetsEventHandler.Add(
      &ResourceManager::ClearByStartCollectionUnloadUnusedAssets);
  switcher.StartLoadEventHandler.Add([](auto&&... args) { Relay<&Receiver::SceneStartLoadEvent>(args...); });
  switcher.LoadingEventHandler.Add([](auto&&... args) { Relay<&Receiver::SceneLoadingEvent>(args...); });
  switcher.CompleteEventHandler.Add(&SceneLoaded);
  return switcher;
}

void SetUiLoading(bool loading) {
  EngineRenderSettings::IsUILoading = loading;
  GameManager::SetBackgroundLoadingPriority(loading);
}

}  // namespace

void GameSceneManager::EnterScene(std::string scene, Type type, SwitchContext context) {
  if (!context) context = std::make_shared<SwitchSceneContext>();
  context->TargetType = type;
  ResourceManager::ClearByStartSwitchScene();
  Switcher().LoadLoadSceneByName(std::move(scene), std::move(context));
}

void GameSceneManager::AddSceneEventReceiver(Receiver& receiver) {
  // Wires the relay too, so a receiver hears loads even if EnterScene has not run yet.
  Switcher();
  // The list keeps a bare pointer and owns nothing, so a receiver must be removed before it is
  // destroyed. One added twice is called twice and needs two removals.
  Receivers().push_back(&receiver);
}

void GameSceneManager::RemoveSceneEventReceiver(Receiver& receiver) {
  const auto found = std::ranges::find(Receivers(), &receiver);
  if (found != Receivers().end()) Receivers().erase(found);
}

bool GameSceneManager::IsVaild() { return AsyncSceneSwitcher::IsVaild(); }

void GameSceneManager::LoadingUIOnEntrance(Handle<SceneObject> loading_screen) {
  SetUiLoading(true);
  Relay<&Receiver::LoadingUIOnEntrance>(loading_screen);
}

void GameSceneManager::LoadingUIOnDestory() {
  SetUiLoading(false);
  Relay<&Receiver::LoadingUIOnDestory>();
}

}  // namespace qx
