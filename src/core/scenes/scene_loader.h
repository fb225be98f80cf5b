#pragma once

#include <any>

#include "engine/assets/scene_loading.h"

namespace qx {

// One way of loading a scene. It reports progress 0 as it starts, and progress 1 just before it completes.
class LoadSceneProcessor : public Tracked {
 public:
  void LoadSence(std::string scene, LoadSceneMode mode);
  virtual void OnUpdate();
  // It reports nothing afterwards.
  virtual void OnDestory();

  Callback<void()> CollectionUnloadUnusedAssetsEventHandler;
  Callback<void(const std::string& scene, float progress)> ProcessorOnLoadingEventHandler;
  Callback<void(bool success, const std::string& scene)> ProcessorOnCompleteEventHandler;

 protected:
  virtual void OnLoad() = 0;
  void OnLoading(float progress);
  // An additive load is then complete; a single one first has unused assets released.
  void OnSceneIn();
  void OnComplete(bool success);

  std::string CurrentSceneName;
  LoadSceneMode LoadMode = LoadSceneMode::Single;

 private:
  std::shared_ptr<Operation> UnloadUnusedAssetAsyncOperation;
  bool destroyed_ = false;
};

// Loads within the call that starts it.
class BlockLoadSceneProcessor : public LoadSceneProcessor {
  void OnLoad() override;
};

// Loads in the background, by the name as given.
class CatalogAsyncLoadSceneProcessor1 : public LoadSceneProcessor {
 public:
  void OnUpdate() override;
  void OnDestory() override;

 protected:
  void OnLoad() override;
  virtual void OnLoadDone(const SceneLoad& load);
  std::shared_ptr<SceneLoad> LoadOperation;
};

// Also makes the scene the active one.
class AsyncLoadSceneProcessor : public CatalogAsyncLoadSceneProcessor1 {
  void OnLoadDone(const SceneLoad& load) override;
};

// The one that scene switches use: by the name in lower case, and with a line in the log for each step.
class CatalogAsyncLoadSceneProcessor : public CatalogAsyncLoadSceneProcessor1 {
  void OnLoad() override;
  void OnLoadDone(const SceneLoad& load) override;
};

// One scene load. It only moves on while its owner calls Update, and the owner holds it throughout that call.
class SceneLoader {
 public:
  using ContextList = std::vector<std::any>;
  using Collecting = Callback<void(SceneLoader&)>;
  using Loading = Callback<void(SceneLoader&, const std::string& scene, float progress)>;
  using Complete = Callback<void(SceneLoader&, bool success, const std::string& scene)>;

  static std::shared_ptr<SceneLoader> AsyncLoadScene(std::string scene, LoadSceneMode mode,
                                                     Collecting collecting, Loading loading,
                                                     Complete complete, ContextList contexts = {});
  static std::shared_ptr<SceneLoader> LoadScene(std::string scene, LoadSceneMode mode, Complete complete,
                                                ContextList contexts = {});

  explicit SceneLoader(std::unique_ptr<LoadSceneProcessor> processor, ContextList contexts = {});
  SceneLoader(const SceneLoader&) = delete;
  void StartLoadScene(std::string scene, LoadSceneMode mode) {
    SceneProcessor->LoadSence(std::move(scene), mode);
  }
  void Update() { SceneProcessor->OnUpdate(); }
  void Destroy() { SceneProcessor->OnDestory(); }

  ContextList Contexts;  // The caller's own.
  Collecting CollectionUnloadUnusedAssetsEventHandler;
  Loading LoadingEventHandler;
  Complete LoadCompleteEventHandler;

 private:
  std::unique_ptr<LoadSceneProcessor> SceneProcessor;
};

// Loaders that take the name as it is given.
struct CatalogSceneLoader {
  static std::shared_ptr<SceneLoader> AsyncLoadScene(std::string scene, LoadSceneMode mode,
                                                     SceneLoader::Loading loading,
                                                     SceneLoader::Complete complete,
                                                     SceneLoader::ContextList contexts = {});
  static std::shared_ptr<SceneLoader> LoadScene(std::string scene, LoadSceneMode mode,
                                                SceneLoader::Complete complete,
                                                SceneLoader::ContextList contexts = {}) {
    return AsyncLoadScene(std::move(scene), mode, {}, std::move(complete), std::move(contexts));
  }
};

}  // namespace qx
