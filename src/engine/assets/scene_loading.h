#pragma once

#include "engine/assets/catalogue.h"
#include "engine/scene/scene.h"

namespace qx {

// The file and all that it refers to are read on another thread. The scene's objects then come to life
// together.
class SceneLoad : public Operation {
 public:
  float Progress() const override { return IsDone() ? 1 : progress_; }
  Handle<Scene> Result() const { return scene_; }

 private:
  friend class SceneLoading;
  float progress_ = 0;
  Handle<Scene> scene_;
};

// A scene is named after its file.
class SceneLoading {
 public:
  // Loads finish in the order in which they were asked for. One that fails leaves the present scenes alone.
  static std::shared_ptr<SceneLoad> LoadAsync(std::string_view address, LoadSceneMode mode);
  // These two finish before they return, and throw on failure.
  static Scene& Load(std::string_view address, LoadSceneMode mode);
  static Scene& LoadBuiltIn(std::string_view path, LoadSceneMode mode);

  // Assets go when their last user does, and destroyed objects let go at the end of their frame. So this is
  // done in the next frame, once freed memory has been returned to the system.
  static std::shared_ptr<Operation> ReleaseUnusedAssets();

  static void Update();
  static void Shutdown();
};

}  // namespace qx
