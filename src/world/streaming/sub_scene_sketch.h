#pragma once

#include "engine/assets/asset.h"
#include "engine/base/block_pool.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

class SceneObject;
class Template;

// A tile's coarse stand-in, for as long as this lives.
class SubSceneSketch : public Tracked {
 public:
  explicit SubSceneSketch(const SubSceneIndex& index);
  ~SubSceneSketch() override;

  // Puts it in its place for the present world centre.
  void ResetSceneSketch();
  static void ReleaseSketchMaterial();

  const SubSceneIndex SceneIndex;

 private:
  void Show(const Template& sketch);

  const PoolText SceneSketchRes;
  Handle<SceneObject> object_;
};

}  // namespace qx
