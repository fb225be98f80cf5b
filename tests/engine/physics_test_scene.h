/*
 * Builds objects for physics tests, each with one collider already placed in the scene. The box
 * and terrain helpers go through AddAt, which returns the component, so callers reach the object
 * itself through Object().
 */
#pragma once

#include "engine/physics/height_field.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"

namespace qx {

template <class T>
T& AddAt(const Vector3& position, int layer = 0) {
  SceneObject& object = SceneObject::Create("Thing");
  object.SetPosition(position);
  object.SetLayer(layer);
  return object.AddComponent<T>();
}

inline BoxCollider& AddBox(const Vector3& center, const Vector3& size, const Vector3& degrees = {}) {
  auto& box = AddAt<BoxCollider>(center);
  box.Object().SetEulerAngles(degrees);
  box.SetSize(size);
  return box;
}

// Its top is at height 0.
inline BoxCollider& AddFloor() { return AddBox({0, -0.5f, 0}, {100, 1, 100}); }

// A square tile of one-metre cells, with heights by world position.
inline TerrainCollider& AddTerrain(const Vector2& corner, int cells,
                                   const std::function<float(Vector2)>& height,
                                   std::vector<uint8_t> holes = {}) {
  std::vector<float> heights;
  for (int z = 0; z <= cells; ++z) {
    // Row by row with x running fastest, cells + 1 samples a side: 8 cells take 81 heights. The
    // second part of the Vector2 is world z.
    for (int x = 0; x <= cells; ++x) heights.push_back(height(corner + Vector2(x, z)));
  }
  auto& terrain = AddAt<TerrainCollider>({corner.x, 0, corner.y});
  terrain.SetHeights(
      MakeAsset<HeightField>(Vector2Int(cells + 1), Vector2(cells), heights, std::move(holes)));
  return terrain;
}

}  // namespace qx
