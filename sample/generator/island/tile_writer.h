#pragma once

#include "world/terrain/hexagon_grid.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx::island {

// Fills one tile scene. Positions are in server coordinates, and a record is valid until the next is added.
class TileWriter {
 public:
  explicit TileWriter(Vector2Int index);

  const Vector3& Corner() const { return corner_; }
  bool Holds(const Vector3& position) const;
  int Hash(const std::string& path) { return tile_.AddTmpAssetResHash(path); }

  // These are created with the tile, unless they are deferred until their cell is in view.
  SceneObjectSerializer& AddObject(std::string name, int layer, const Vector3& position, float yaw = 0);
  SceneObjectSerializer& AddTemplate(const std::string& path, int layer, const Vector3& position,
                                     float yaw = 0);
  void Defer(SceneObjectSerializer& record, float radius) const;
  // Shows and hides it with the others of its part of the tile.
  void Batch(SceneObjectSerializer& record);

  // Records what lies below `scene`, whose place and pose stand for those of the world: each object with
  // its components and its children, or as an instance of its template.
  void Capture(SceneObject& scene);

  template <class Serializer>
  static Serializer& AddComponent(SceneObjectSerializer& record) {
    return static_cast<Serializer&>(*record.Components.emplace_back(std::make_unique<Serializer>()));
  }

  Bytes Finish();

 private:
  Vector3 corner_;
  std::vector<HexagonCellInfo> cells_;
  SubSceneSerializer tile_;
};

// The buildings, boulders and sounds that lie in a tile.
void AddLandmarks(TileWriter& tile);
// The lantern by the path to the shore, which is lit at night.
void AddLantern(TileWriter& tile);

}  // namespace qx::island
