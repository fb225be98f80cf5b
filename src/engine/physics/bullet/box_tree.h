#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/prefetch.h"
#include "engine/physics/bullet/shape.h"

namespace qx::physics {

struct Proxy;

// A tree of boxes around colliders, for finding those near a place or a path. Each node holds the boxes of
// both its children and lies beside the others in one array, so that a step down reads one cache line where
// a tree of separately allocated nodes would read two or three from all over the heap.
//
// Boxes are kept in floats, rounded outwards, so they may be a little larger than asked for: a query that
// needs the exact box tests it itself.
class BoxTree {
 public:
  using LeafId = int32_t;
  static constexpr LeafId kNoLeaf = -1;

  // Told nothing of the nodes that a search reads.
  struct NoNote {
    void operator()(int32_t) const {}
  };

  LeafId Insert(const Box& box, Proxy* proxy);
  // Leaves the leaf where it is when its box still holds `box`. Otherwise gives it `box` grown by `slack`, so
  // that a collider that moves a little each frame does not rearrange the tree each frame.
  void Update(LeafId leaf, const Box& box, double slack);
  void Remove(LeafId leaf);

  // Starts fetching what Update() reads of the leaf first.
  void PrefetchLeaf(LeafId leaf) const { Prefetch(&leaves_[leaf]); }
  // Starts fetching a node that a search noted, if the tree still has one there.
  void PrefetchNode(int32_t node) const {
    if (node >= 0 && static_cast<size_t>(node) < nodes_.size()) Prefetch(&nodes_[static_cast<size_t>(node)]);
  }

  bool IsEmpty() const { return root_ == kEmpty; }
  int LeafCount() const { return leaf_count_; }
  // Steps from the root to the deepest leaf, 0 with one leaf: for tests of the tree's shape. It walks the
  // whole tree, since no placement needs it.
  int Height() const;

  // Calls `visit` with the proxy of each leaf whose box `enters` accepts, and of no other. `enters` is asked
  // about the boxes of the nodes on the way down too, and a node it refuses is not entered. Neither may
  // change the tree.
  template <class Enters, class Visit>
  void ForEach(const Enters& enters, const Visit& visit) const {
    if (IsEmpty() || !enters(root_box_.Widened())) return;
    if (IsLeaf(root_)) return visit(*leaves_[LeafOf(root_)].proxy);
    Descend(root_, enters, visit, NoNote{});
  }
  // The same, except that a leaf alone at the root is offered without asking `enters`: for visitors that test
  // each proxy's own box, which lies inside its leaf's, so that bare ground is found with one test, not two.
  // `note`, if given, is told the index of each node read on the way down, for PrefetchNode.
  template <class Enters, class Visit, class Note = NoNote>
  [[gnu::always_inline]] void ForEachCandidate(const Enters& enters, const Visit& visit,
                                               const Note& note = {}) const {
    if (IsEmpty()) return;
    if (IsLeaf(root_)) return visit(*leaves_[LeafOf(root_)].proxy);
    if (enters(root_box_.Widened())) Descend(root_, enters, visit, note);
  }

 private:
  static constexpr int32_t kEmpty = INT32_MIN, kNone = -1;

  struct FloatBox {
    static FloatBox Around(const Box& box);
    static FloatBox Union(const FloatBox& a, const FloatBox& b);
    bool Holds(const Box& box) const;
    float Area() const;
    Box Widened() const { return {btVector3(min[0], min[1], min[2]), btVector3(max[0], max[1], max[2])}; }

    std::array<float, 3> min, max;
  };

  // A child is a node's index, or the bitwise complement of a leaf's, which is negative.
  static bool IsLeaf(int32_t child) { return child < 0; }
  static LeafId LeafOf(int32_t child) { return ~child; }
  static int32_t ChildOf(LeafId leaf) { return ~leaf; }

  struct alignas(64) Node {
    std::array<FloatBox, 2> boxes;
    std::array<int32_t, 2> children;
    int32_t parent;  // kNone for the root.
    uint8_t side;    // Which of its parent's children it is.
    // Its last turning found nothing to gain, and nothing that turning reads has changed since: its
    // children, their boxes, and those that its children keep.
    bool settled;
  };
  static_assert(sizeof(Node) == 64);

  struct Leaf {
    // The same as its parent keeps for it, so that a move within it reads this line alone.
    FloatBox box{};
    Proxy* proxy = nullptr;  // Null while the leaf is free.
    int32_t parent = kNone;
    uint8_t side = 0;
  };

  template <class Enters, class Visit, class Note>
  void Descend(int32_t index, const Enters& enters, const Visit& visit, const Note& note) const {
    for (;;) {
      note(index);
      const Node& node = nodes_[index];
      const bool enters_first = enters(node.boxes[0].Widened()),
                 enters_second = enters(node.boxes[1].Widened());
      if (enters_second && !IsLeaf(node.children[1])) Prefetch(&nodes_[node.children[1]]);
      if (enters_first) {
        if (IsLeaf(node.children[0]))
          visit(*leaves_[LeafOf(node.children[0])].proxy);
        else
          Descend(node.children[0], enters, visit, note);
      }
      if (!enters_second) return;
      if (IsLeaf(node.children[1])) return visit(*leaves_[LeafOf(node.children[1])].proxy);
      index = node.children[1];
    }
  }

  const FloatBox& BoxOf(int32_t child) const;
  // Makes `child` the `side` child of `parent`, or the root when `parent` is kNone.
  void Link(int32_t parent, uint8_t side, int32_t child, const FloatBox& box);
  // Brings the boxes from `index` up to the root in line with what lies below them, turning
  // each node's children about where that makes the tree tighter.
  void Refit(int32_t index);
  void Rotate(int32_t index);
  // After the boxes that `index` keeps have changed, which its own turning and its parent's read.
  void Unsettle(int32_t index);
  int32_t PickSibling(const FloatBox& box) const;
  int32_t NewNode();
  void Place(LeafId leaf, const FloatBox& box);
  void Unplace(LeafId leaf);

  // What the start of every search reads comes first, to share a cache line.
  int32_t root_ = kEmpty;
  FloatBox root_box_{};
  int leaf_count_ = 0;
  std::vector<Node> nodes_;
  std::vector<Leaf> leaves_;
  std::vector<int32_t> free_nodes_;
  std::vector<LeafId> free_leaves_;
};

}  // namespace qx::physics
