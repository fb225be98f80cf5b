#pragma once

#include <array>

#include "render/instances/eliminate/asset_instance_eliminate_render.h"

namespace qx {

// A fixed index of eliminate volumes over an area of the ground: four chunks of four leaves each, every leaf
// holding the volumes that overlap it. It works in x and z only. Moving the area empties the leaves, and the
// volumes must be added again.
class SubChunkQuadTree {
 public:
  void UpdateBounds(const Vector3& Center, const Vector3& Size);
  bool Add(AssetInstanceEliminateRender& Render);
  bool Intersect(const Vector3& Pos) const;

  Bounds Bound;
  std::vector<Handle<AssetInstanceEliminateRender>> Renders;
};

// Child i holds the quarter with higher x when i is odd, and higher z from 2 on.
template <class Child>
class QuadNode {
 public:
  // The child under a point; one on a centre line goes to the lower side.
  static int GetChunkIndex(const Vector3& Center, const Vector3& Pos) {
    return (Pos.z > Center.z ? 2 : 0) + (Pos.x > Center.x ? 1 : 0);
  }
  void UpdateBounds(const Vector3& Center, const Vector3& Size);
  // Whether anything was stored below it.
  bool Add(AssetInstanceEliminateRender& Render);
  bool Intersect(const Vector3& Pos) const;

  int Count = 0;
  Bounds Bound;
  Vector3 Center{0, 0, 0};
  std::array<Child, 4> Children;
};

using ChunkQuadTree = QuadNode<SubChunkQuadTree>;
using QuadTree = QuadNode<ChunkQuadTree>;

}  // namespace qx
