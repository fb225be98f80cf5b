#pragma once

#include <unordered_set>

#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/scene/component.h"

namespace qx {

// What a volume takes away. Every kind but Eliminate_TreeObj is drawn into the eliminate texture, which the
// grass reads; every kind but Eliminate_Grass is registered for the block grid, and Eliminate_All and
// Eliminate_TreeObj mark its blocks, which hide trees and objects.
enum class EliminateType { Eliminate_All, Eliminate_Grass, Eliminate_TreeObj, Eliminate_None };
enum class EliminateShape { Eliminate_Sphere, Eliminate_Box };

// A box or a circle inside which the massed grass, trees and objects are not drawn, such as over a territory.
// It is registered with the instance renderer while it is near the player and in view, and fades in then.
class AssetInstanceEliminateRender : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void AddToGlobalEliminateRenders();
  void RemoveFromGlobalEliminateRenders();
  // The main thread's by its fields, the render task's by what it last took.
  bool IsRenderInFrustum() const;
  bool IsRenderInFrustumForTask() const;
  // Ignores heights for a circle.
  bool Intersect(const Vector3& Pos) const;
  void UpdateBlockIndex();
  const std::vector<Vector2Int>& GetBlockIndex() const { return CachedBlockIndex; }
  // The render task's: advances the fade and writes the shader's parameters into row 3 of the matrix. True
  // once it has faded out.
  bool ConfigRTS(float DeltaTime);

  EliminateType CachedEliminate = EliminateType::Eliminate_None;  // The kind it was registered as.
  EliminateType Eliminate = EliminateType::Eliminate_Grass;
  EliminateShape Shape = EliminateShape::Eliminate_Sphere;
  Vector3 Size{5, 5, 5};    // Metres; a circle's diameter is x.
  Vector3 Offset{0, 0, 0};  // Of the centre, in its own space.
  float EliminateIntensity = 0.5f;

  Matrix4 LocalToWorldMatrix{1};  // Centre, yaw and size; row 3 holds the shader's parameters.
  Matrix4 WorldToLocalMatrix{1};  // Without the size.
  Bounds Bound;
  bool PlayForward = true;
  bool AddToRender = false;
  Vector3 Position{0, 0, 0};
  Vector3 Rotation{0, 0, 0};  // Only the yaw counts.
  float ActiveEliminateIntensity = 0;
  float GameTime = 0;  // Of the fade, from 0 to 1.

 private:
  // What the render task works from, taken between tasks whenever any of it changes.
  struct Inputs {
    bool operator==(const Inputs&) const = default;
    Vector3 position, offset, size;
    float yaw = 0;
    EliminateType type = EliminateType::Eliminate_None;
    EliminateShape shape = EliminateShape::Eliminate_Sphere;
    float intensity = 0;
  };

  void RebuildMatrices();

  std::optional<Inputs> ChangedFlag;  // None until they are first taken.
  std::vector<Vector2Int> CachedBlockIndex;
};

// The 6 m blocks of the server's grid in which trees and objects are hidden during one fill.
class AssetInstanceEliminateBlocker {
 public:
  static constexpr int SIZE_PER_BLOCK = 6, BLOCK_SIZE_HALF = 3;
  static constexpr Vector3 BLOCK_SIZE{6, 6, 6};

  static int64_t GetBlockGUID(int x, int z) {
    const uint32_t key = (static_cast<uint32_t>(x) + 1) * 1048576u | (static_cast<uint32_t>(z) + 1) * 10u;
    return static_cast<int32_t>(key);
  }
  static void AddBlock(const AssetInstanceEliminateRender& volume);
  // At a client position.
  static bool Intersect(const Vector3& Pos);
  static void ClearBlocks() { EliminateBlocker.clear(); }

 private:
  static inline std::unordered_set<int64_t> EliminateBlocker;
};

}  // namespace qx
