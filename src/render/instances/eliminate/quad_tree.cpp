/*
 * Finds whether a ground point is inside a stored volume by following one child per level down to
 * a single leaf and testing only that leaf's volumes. That works because Add stores a volume in
 * each leaf it overlaps. Bounds must be set first, since Add turns away what lies outside them.
 */
#include "render/instances/eliminate/quad_tree.h"

#include "core/engine_helper.h"

namespace qx {

void SubChunkQuadTree::UpdateBounds(const Vector3& Center, const Vector3& Size) {
  Bound = Bounds::FromSize(Center, Size);
  Renders.clear();
}

bool SubChunkQuadTree::Add(AssetInstanceEliminateRender& Render) {
  if (!EngineHelper::IntersectsXZ(Bound, Render.Bound)) return false;
  Renders.emplace_back(&Render);
  return true;
}

bool SubChunkQuadTree::Intersect(const Vector3& Pos) const {
  if (Renders.empty() || !EngineHelper::ContainsXZ(Bound, Pos)) return false;
  return std::ranges::any_of(Renders, [&](const auto& render) { return render && render->Intersect(Pos); });
}

template <class Child>
void QuadNode<Child>::UpdateBounds(const Vector3& center, const Vector3& Size) {
  Count = 0;
  Center = center;
  Bound = Bounds::FromSize(center, Size);
  const Vector3 quarter(Size.x / 2, Size.y, Size.z / 2);
  for (int i = 0; i < 4; ++i) {
    // A size of 8 by 8 around the origin gives child 1 the centre x 2, z -2 and a 4 by 4 area, in
    // step with GetChunkIndex.
    const float dx = i % 2 ? Size.x / 4 : -Size.x / 4, dz = i >= 2 ? Size.z / 4 : -Size.z / 4;
    Children[i].UpdateBounds({center.x + dx, center.y, center.z + dz}, quarter);
  }
}

template <class Child>
bool QuadNode<Child>::Add(AssetInstanceEliminateRender& Render) {
  if (!EngineHelper::IntersectsXZ(Bound, Render.Bound)) return false;
  int stored = 0;
  for (Child& child : Children) stored += child.Add(Render) ? 1 : 0;
  // Counts children that took the volume, so one lying across all four adds 4.
  Count += stored;
  return stored > 0;
}

template <class Child>
bool QuadNode<Child>::Intersect(const Vector3& Pos) const {
  if (Count == 0 || !EngineHelper::ContainsXZ(Bound, Pos)) return false;
  return Children[GetChunkIndex(Center, Pos)].Intersect(Pos);
}

template class QuadNode<SubChunkQuadTree>;
template class QuadNode<ChunkQuadTree>;

}  // namespace qx
