#pragma once

#include "engine/assets/asset.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

// Small components that scenes carry for the streamed world.
namespace qx {

class SubSceneSerializer;

// Keeps its object at a server position, wherever the world centre moves.
class PositionConverter : public Component {
 public:
  void OnStart() override { Update(); }
  void Update() override;

  Vector3 ServerPos;
};

// Marks an object in the map editor. Tiles leave it out.
class MapObjectPositionVirtual : public Component {};

// How far ahead of a scene's camera to look.
class SceneCameraAhead : public Component {
 public:
  float Distance = 5;
};

// A template placed in a scene, with the size of its surroundings.
class SceneTemplateInfo : public Component {
 public:
  std::string TemplatePath;
  float TemplateRadius = 1;
};

// Holds a scene's placed templates.
class SceneTemplateInfoCollection : public Component {
 public:
  static inline bool ShowNames = false;
};

// Names a tile scene to look into while editing. The game draws no debug views of it.
class SubSceneDebuger : public Component {
 public:
  Ref<SubSceneSerializer> SubScene;
};

}  // namespace qx
