/*
 * Carries a scene load from start to completion and reports it through callbacks. The static
 * loaders pick a processor, and SceneLoader passes its reports on with itself as the first
 * argument. LoadSence reports progress 0 and calls OnLoad; the blocking processor loads there,
 * while the others keep an operation that OnUpdate polls. A single load then waits, again through
 * OnUpdate, for unused assets to be released before it completes. Destroying a load, even from one
 * of its callbacks, silences the reports that would follow.
 */
#include "core/scenes/scene_loader.h"

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace qx {
namespace {

template <class Processor>
std::shared_ptr<SceneLoader> Start(std::string scene, LoadSceneMode mode, SceneLoader::Collecting collecting,
                                   SceneLoader::Loading loading, SceneLoader::Complete complete,
                                   SceneLoader::ContextList contexts) {
  auto loader = std::make_shared<SceneLoader>(std::make_unique<Processor>(), std::move(contexts));
  loader->CollectionUnloadUnusedAssetsEventHandler = std::move(collecting);
  loader->LoadingEventHandler = std::move(loading);
  loader->LoadCompleteEventHandler = std::move(complete);
  // Starting comes last: progress 0, and for a blocking additive load the completion too, are
  // reported before this returns.
  loader->StartLoadScene(std::move(scene), mode);
  return loader;
}

}  // namespace

void LoadSceneProcessor::LoadSence(std::string scene, LoadSceneMode mode) {
  CurrentSceneName = std::move(scene);
  LoadMode = mode;
  UnloadUnusedAssetAsyncOperation = nullptr;
  destroyed_ = false;
  OnLoading(0);
  // The handler told of progress 0 may have destroyed the load, and then nothing is loaded.
  if (!destroyed_) OnLoad();
}

void LoadSceneProcessor::OnLoading(float progress) {
  if (!destroyed_) ProcessorOnLoadingEventHandler(CurrentSceneName, progress);
}

void LoadSceneProcessor::OnSceneIn() {
  if (destroyed_) return;
  if (LoadMode == LoadSceneMode::Additive) return OnComplete(true);
  CollectionUnloadUnusedAssetsEventHandler();
  // Completion now waits for OnUpdate to see this operation done, so even a blocking single load
  // needs its owner to call Update.
  UnloadUnusedAssetAsyncOperation = SceneLoading::ReleaseUnusedAssets();
}

void LoadSceneProcessor::OnUpdate() {
  if (!UnloadUnusedAssetAsyncOperation || !UnloadUnusedAssetAsyncOperation->IsDone()) return;
  UnloadUnusedAssetAsyncOperation = nullptr;
  Log::Info("[Scene Loader] Single UnloadUnusedAssetAsyncOperation Complete");
  OnComplete(true);
}

void LoadSceneProcessor::OnComplete(bool success) {
  // Progress 1 is reported for failures too, and its handler may destroy the load, hence the check
  // after it.
  OnLoading(1);
  if (destroyed_) return;
  // Closed before the last report, so a new load that the handler starts on this processor is not
  // wiped afterwards.
  OnDestory();
  ProcessorOnCompleteEventHandler(success, CurrentSceneName);
}

void LoadSceneProcessor::OnDestory() {
  destroyed_ = true;
  UnloadUnusedAssetAsyncOperation = nullptr;
}

void BlockLoadSceneProcessor::OnLoad() {
  Guarded([&] { SceneLoading::Load(CurrentSceneName, LoadMode); }) ? OnSceneIn() : OnComplete(false);
}

void CatalogAsyncLoadSceneProcessor1::OnLoad() {
  LoadOperation = SceneLoading::LoadAsync(CurrentSceneName, LoadMode);
}

void CatalogAsyncLoadSceneProcessor1::OnUpdate() {
  if (LoadOperation && !LoadOperation->IsDone()) return OnLoading(LoadOperation->Progress());
  // Taken out first, because completing calls OnDestory, which would finish an operation still
  // held here as abandoned.
  if (const auto load = std::exchange(LoadOperation, nullptr)) OnLoadDone(*load);
  LoadSceneProcessor::OnUpdate();
}

void CatalogAsyncLoadSceneProcessor1::OnLoadDone(const SceneLoad& load) {
  if (load.Succeeded()) return OnSceneIn();
  Log::Error("[Scene Loader] Load scene error:{}", load.ErrorText());
  OnComplete(false);
}

void CatalogAsyncLoadSceneProcessor1::OnDestory() {
  // A load that has been finished from outside never brings its scene to life.
  if (const auto load = std::exchange(LoadOperation, nullptr)) load->Finish("the load was abandoned");
  LoadSceneProcessor::OnDestory();
}

void AsyncLoadSceneProcessor::OnLoadDone(const SceneLoad& load) {
  // Activated before the base reports completion, so an additive load's completion handler already
  // finds it active.
  if (load.Result()) Scenes::SetActive(*load.Result());
  CatalogAsyncLoadSceneProcessor1::OnLoadDone(load);
}

void CatalogAsyncLoadSceneProcessor::OnLoad() {
  // Only the name passed to the load is lowered: "SceneCore/LoadingScene" is loaded as
  // "scenecore/loadingscene" but reported as it was given.
  LoadOperation = SceneLoading::LoadAsync(ToLower(CurrentSceneName), LoadMode);
}

void CatalogAsyncLoadSceneProcessor::OnLoadDone(const SceneLoad& load) {
  // OnComplete reports progress 1 again; in a successful single load the release of assets lies
  // between the two.
  OnLoading(1);
  if (load.Succeeded()) Log::Info("[Scene Loader] Single loaded");
  CatalogAsyncLoadSceneProcessor1::OnLoadDone(load);
}

SceneLoader::SceneLoader(std::unique_ptr<LoadSceneProcessor> processor, ContextList contexts)
    : Contexts(std::move(contexts)), SceneProcessor(std::move(processor)) {
  // The processor is its own, so these cannot outlive it.
  SceneProcessor->CollectionUnloadUnusedAssetsEventHandler = [this] {
    CollectionUnloadUnusedAssetsEventHandler(*this);
  };
  SceneProcessor->ProcessorOnLoadingEventHandler = [this](const std::string& scene, float progress) {
    LoadingEventHandler(*this, scene, progress);
  };
  SceneProcessor->ProcessorOnCompleteEventHandler = [this](bool success, const std::string& scene) {
    LoadCompleteEventHandler(*this, success, scene);
  };
}

std::shared_ptr<SceneLoader> SceneLoader::AsyncLoadScene(std::string scene, LoadSceneMode mode,
                                                         Collecting collecting, Loading loading,
                                                         Complete complete, ContextList contexts) {
  return Start<CatalogAsyncLoadSceneProcessor>(scene, mode, collecting, loading, complete, contexts);
}

std::shared_ptr<SceneLoader> SceneLoader::LoadScene(std::string scene, LoadSceneMode mode, Complete complete,
                                                    ContextList contexts) {
  return Start<BlockLoadSceneProcessor>(scene, mode, {}, {}, complete, contexts);
}

std::shared_ptr<SceneLoader> CatalogSceneLoader::AsyncLoadScene(std::string scene, LoadSceneMode mode,
                                                                SceneLoader::Loading loading,
                                                                SceneLoader::Complete complete,
                                                                SceneLoader::ContextList contexts) {
  return Start<CatalogAsyncLoadSceneProcessor1>(scene, mode, {}, loading, complete, contexts);
}

}  // namespace qx
