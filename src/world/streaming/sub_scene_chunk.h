#pragma once

#include "world/streaming/sub_scene_manager.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {

// One tile from the moment that it is wanted until it is released, which destroying it does at any stage. It
// loads the tile's assets and then has the tile built.
class SubSceneChunk : public Tracked {
 public:
  explicit SubSceneChunk(const SubSceneIndex& index);
  ~SubSceneChunk() override;

  void LoadSubSceneStart();
  // A tile without a scene counts as finished, so that a hole in the map holds nothing up.
  bool IsSubSceneLoadFinished(bool with_preloaded_templates = false) const;
  // Null until it is built.
  SubSceneSerializer* Tile() const { return ResLoadTag < 1 ? RuntimeSceneSerializer.Get() : nullptr; }

  const SubSceneIndex SceneIndex;

 private:
  template <class T, class Store>
  void Load(std::string_view path, Store store);
  void TakeScene(const Ref<SubSceneSerializer>& scene);
  void LoadSubSceneFinished();

  const PoolText base_path_;
  Ref<SubSceneSerializer> RuntimeSceneSerializer;
  TerrainSources sources_;
  int ResLoadTag = 0;  // Loads outstanding.
  bool started_ = false, SubsceneResourceNotFound = false;
};

}  // namespace qx
