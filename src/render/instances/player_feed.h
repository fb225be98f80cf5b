#pragma once

#include "engine/graphics/property_block.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Material;
class Mesh;

// On an actor's object: tells the vegetation each frame where the player is and whether he moves, so that
// grass bends away from him and volumes follow him.
class ActorGrassInec : public Component {
 public:
  static constexpr const char* kTreeMaterial = "Scenes/GameWorld/Gamemap/Assets/GameAssets/TreeMat";
  static constexpr float kStillDistance = 0.01f;  // Metres a frame that count as standing still.

  void OnStart() override;
  void Update() override;

  float Strength = 0.25f;  // How much he bends the grass; the material's to read.
  float Radius = 1;

 private:
  Vector3 cachedPosition{0, 0, 0};
};

// Draws a tree whose upper part, its second sub-mesh, is bent over towards a break point: a preview of how
// the tree shader shows a broken tree.
class TreeBroken : public Component {
 public:
  void OnEnable() override { MatBlock.Clear(); }
  void Update() override;
  // The turn of the upper part.
  Quaternion UpperRotation() const;

  Handle<SceneObject> BrokenPoint;
  Ref<Mesh> TreeMesh;  // Sub-mesh 1 is the upper part.
  Ref<Material> TreeMat;
  float DownAngle = 0;  // From 0, upright, to 1, turned over fully.
  float Broken = 0, BrokenNoise = 1;
  PropertyBlock MatBlock;
  std::vector<float> MaterialCutoff = std::vector<float>(32, 0.25f);  // By material slot.

 private:
  std::vector<Vector4> cutoffs_;
};

}  // namespace qx
