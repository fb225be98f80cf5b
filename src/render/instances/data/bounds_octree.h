#pragma once

#include <memory>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/math/geometry.h"

namespace qx {

// A loose octree of numbered boxes. A box sinks to the deepest node that holds all of it.
class BoxTree {
 public:
  using Test = FunctionRef<bool(const Bounds&)>;

  // `looseness`, from 1 to 2, is how much larger than its share of space a node is.
  BoxTree(float size, const Vector3& center, float min_node_size, float looseness);
  BoxTree(BoxTree&&) noexcept;
  BoxTree& operator=(BoxTree&&) noexcept;
  ~BoxTree();

  // Grows the tree if need be. False, with an error in the log, for a box absurdly far away.
  bool Add(int id, const Bounds& box);
  // Takes out the first box that `matches`.
  bool Remove(FunctionRef<bool(int id)> matches);
  int Count() const { return count_; }
  Bounds RootBounds() const;

  // Depth first, through the nodes that pass `enter`, to the boxes that pass `take`.
  void Query(Test enter, Test take, FunctionRef<void(int id)> found) const;

  // These two shift the tree by `offset`, and measure on the ground plane from the view centre.
  void NearViewCenter(const Vector3& offset, float radius, FunctionRef<void(int id)> found) const;
  // Within the view distance, and either that near or between the left, right and near planes.
  void InViewOrNear(const Vector3& offset, float radius, FunctionRef<void(int id)> found) const;

 private:
  struct Node;

  void Grow(const Vector3& direction);
  void Shrink();

  std::unique_ptr<Node> root_;
  float initial_size_;
  int count_ = 0;
};

// Objects by their boxes. Every query takes an offset that shifts the whole tree, so one tree of a tile's
// cells serves all tiles. Queries only append to `result`, each object once, and allocate nothing themselves.
template <class T>
class BoundsOctree {
 public:
  BoundsOctree(float initialWorldSize, const Vector3& initialWorldPos, float minNodeSize, float looseness)
      : tree_(initialWorldSize, initialWorldPos, minNodeSize, looseness) {}

  int Count() const { return tree_.Count(); }
  void Add(T object, const Bounds& box) {
    if (tree_.Add(static_cast<int>(objects_.size()), box)) objects_.push_back(std::move(object));
  }
  bool Remove(const T& object) {
    return tree_.Remove([&](int id) { return objects_[id] == object; });
  }

  // By the camera cache.
  void GetWithinFrustumRadius(const Vector3& offset, std::vector<T>& result, float radius) const {
    tree_.InViewOrNear(offset, radius, Into(result));
  }
  void GetWithinFrustum(const Vector3& offset, std::vector<T>& result) const {
    GetWithinFrustumRadius(offset, result, 0);
  }
  void GetColliding(const Vector3& offset, std::vector<T>& result, float radius) const {
    tree_.NearViewCenter(offset, radius, Into(result));
  }

  void GetColliding(const Vector3& offset, std::vector<T>& result, const Bounds& with) const {
    const auto touches = [&](const Bounds& box) {
      return with.Intersects({box.center + offset, box.extents});
    };
    tree_.Query(touches, touches, Into(result));
  }
  void GetColliding(const Vector3& offset, std::vector<T>& result, const Ray& ray, float max_distance) const {
    const auto is_hit = [&](const Bounds& box) {
      const std::optional<float> distance = Bounds{box.center + offset, box.extents}.Raycast(ray);
      return distance && *distance <= max_distance;
    };
    tree_.Query(is_hit, is_hit, Into(result));
  }

 private:
  auto Into(std::vector<T>& result) const {
    return [this, &result](int id) { result.push_back(objects_[id]); };
  }

  BoxTree tree_;
  std::vector<T> objects_;
};

}  // namespace qx
