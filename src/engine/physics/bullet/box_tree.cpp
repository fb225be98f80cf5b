#include "engine/physics/bullet/box_tree.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace qx::physics {
namespace {

constexpr float kHuge = std::numeric_limits<float>::max();

// The next float from `rounded` toward -kHuge or kHuge, as std::nextafter gives it, by a step of its bits:
// the library call costs more than the rest of a box's rounding. Neither end is passed.
float Next(float rounded, bool down) {
  if (rounded == 0) {
    constexpr float kLeast = std::numeric_limits<float>::denorm_min();
    return down ? -kLeast : kLeast;
  }
  if (rounded == (down ? -kHuge : kHuge)) return rounded;
  const auto bits = std::bit_cast<int32_t>(rounded);
  return std::bit_cast<float>(bits + ((bits < 0) == down ? 1 : -1));
}

float Down(double value) {
  const auto rounded = static_cast<float>(value);
  return static_cast<double>(rounded) > value ? Next(rounded, true) : rounded;
}

float Up(double value) {
  const auto rounded = static_cast<float>(value);
  return static_cast<double>(rounded) < value ? Next(rounded, false) : rounded;
}

}  // namespace

BoxTree::FloatBox BoxTree::FloatBox::Around(const Box& box) {
  FloatBox around;
  for (int axis = 0; axis < 3; ++axis) {
    around.min[axis] = Down(box.min[axis]);
    around.max[axis] = Up(box.max[axis]);
  }
  return around;
}

BoxTree::FloatBox BoxTree::FloatBox::Union(const FloatBox& a, const FloatBox& b) {
  FloatBox both;
  for (int axis = 0; axis < 3; ++axis) {
    both.min[axis] = std::min(a.min[axis], b.min[axis]);
    both.max[axis] = std::max(a.max[axis], b.max[axis]);
  }
  return both;
}

bool BoxTree::FloatBox::Holds(const Box& box) const {
  for (int axis = 0; axis < 3; ++axis) {
    if (box.min[axis] < min[axis] || box.max[axis] > max[axis]) return false;
  }
  return true;
}

// Half the surface: what decides how often a query passes through.
float BoxTree::FloatBox::Area() const {
  const float x = max[0] - min[0], y = max[1] - min[1], z = max[2] - min[2];
  return x * y + y * z + z * x;
}

const BoxTree::FloatBox& BoxTree::BoxOf(int32_t child) const {
  if (IsLeaf(child)) return leaves_[LeafOf(child)].box;
  const int32_t parent = nodes_[child].parent;
  return parent == kNone ? root_box_ : nodes_[parent].boxes[nodes_[child].side];
}

void BoxTree::Link(int32_t parent, uint8_t side, int32_t child, const FloatBox& box) {
  if (parent == kNone) {
    root_ = child;
    root_box_ = box;
  } else {
    nodes_[parent].children[side] = child;
    nodes_[parent].boxes[side] = box;
    Unsettle(parent);
  }
  if (IsLeaf(child)) {
    Leaf& leaf = leaves_[LeafOf(child)];
    leaf.box = box;
    leaf.parent = parent;
    leaf.side = side;
  } else {
    nodes_[child].parent = parent;
    nodes_[child].side = side;
  }
}

int32_t BoxTree::NewNode() {
  if (free_nodes_.empty()) {
    nodes_.emplace_back();
    // Room to free every node, so that taking colliders out never grows the list.
    free_nodes_.reserve(nodes_.capacity());
    return static_cast<int32_t>(nodes_.size() - 1);
  }
  const int32_t index = free_nodes_.back();
  free_nodes_.pop_back();
  nodes_[index].settled = false;
  return index;
}

BoxTree::LeafId BoxTree::Insert(const Box& box, Proxy* proxy) {
  LeafId leaf;
  if (free_leaves_.empty()) {
    leaf = static_cast<LeafId>(leaves_.size());
    leaves_.emplace_back();
    free_leaves_.reserve(leaves_.capacity());
  } else {
    leaf = free_leaves_.back();
    free_leaves_.pop_back();
  }
  leaves_[leaf].proxy = proxy;
  ++leaf_count_;
  Place(leaf, FloatBox::Around(box));
  return leaf;
}

void BoxTree::Update(LeafId leaf, const Box& box, double slack) {
  if (BoxOf(ChildOf(leaf)).Holds(box)) return;
  Unplace(leaf);
  Place(leaf, FloatBox::Around(box.Grown(slack)));
}

void BoxTree::Remove(LeafId leaf) {
  Unplace(leaf);
  leaves_[leaf] = {};
  free_leaves_.push_back(leaf);
  --leaf_count_;
}

int BoxTree::Height() const {
  if (IsEmpty()) return 0;
  int height = 0;
  std::vector<std::pair<int32_t, int>> below{{root_, 0}};
  while (!below.empty()) {
    const auto [child, depth] = below.back();
    below.pop_back();
    height = std::max(height, depth);
    if (IsLeaf(child)) continue;
    for (const int32_t grandchild : nodes_[child].children) below.emplace_back(grandchild, depth + 1);
  }
  return height;
}

// The child beside which a new box costs the least: the growth of the boxes that it enlarges on the way down,
// plus the box that it will share with its sibling.
int32_t BoxTree::PickSibling(const FloatBox& box) const {
  int32_t at = root_;
  float inherited = 0;
  // Of the box kept for `at`: its area, and that of its union with the new box. Below the root, the step
  // above worked both out already, from the same box by the same sums.
  float own_area = root_box_.Area(), joined = FloatBox::Union(root_box_, box).Area();
  while (!IsLeaf(at)) {
    const Node& node = nodes_[at];
    // Here: a new node above this one holds both.
    const float here = joined + inherited;
    inherited += joined - own_area;
    std::array<float, 2> below, grown, area;
    for (int side = 0; side < 2; ++side) {
      const FloatBox& child = node.boxes[side];
      grown[side] = FloatBox::Union(child, box).Area();
      area[side] = IsLeaf(node.children[side]) ? 0 : child.Area();
      below[side] = (IsLeaf(node.children[side]) ? grown[side] : grown[side] - area[side]) + inherited;
    }
    if (here <= below[0] && here <= below[1]) return at;
    const int side = below[1] < below[0] ? 1 : 0;
    at = node.children[side];
    joined = grown[side];
    own_area = area[side];
  }
  return at;
}

void BoxTree::Place(LeafId leaf, const FloatBox& box) {
  const int32_t child = ChildOf(leaf);
  if (root_ == kEmpty) return Link(kNone, 0, child, box);

  const int32_t sibling = PickSibling(box);
  const FloatBox sibling_box = BoxOf(sibling);
  const int32_t parent = IsLeaf(sibling) ? leaves_[LeafOf(sibling)].parent : nodes_[sibling].parent;
  const uint8_t side = IsLeaf(sibling) ? leaves_[LeafOf(sibling)].side : nodes_[sibling].side;

  const int32_t joint = NewNode();
  Link(parent, side, joint, FloatBox::Union(sibling_box, box));
  Link(joint, 0, sibling, sibling_box);
  Link(joint, 1, child, box);
  Refit(joint);
}

void BoxTree::Unplace(LeafId leaf) {
  const Leaf& placed = leaves_[leaf];
  if (placed.parent == kNone) {
    root_ = kEmpty;
    return;
  }
  const int32_t joint = placed.parent;
  const Node& node = nodes_[joint];
  const uint8_t other = 1 - placed.side;
  const int32_t grandparent = node.parent;
  Link(grandparent, node.side, node.children[other], node.boxes[other]);
  free_nodes_.push_back(joint);
  Refit(grandparent);
}

void BoxTree::Refit(int32_t index) {
  while (index != kNone) {
    Node& node = nodes_[index];
    // Nothing that a settled node's turning reads has changed since it last found nothing to gain, and the
    // box kept for it was made from its boxes then, by the same sums as below: here they would find nothing
    // to turn, and make the same bits again. Every change of a node's boxes unsettles it, and a box kept for
    // a node is only ever made as the union of its boxes, or moved with it whole.
    if (node.settled) {
      index = node.parent;
      continue;
    }
    Rotate(index);
    const FloatBox box = FloatBox::Union(node.boxes[0], node.boxes[1]);
    if (node.parent == kNone) {
      root_box_ = box;
    } else if (FloatBox& kept = nodes_[node.parent].boxes[node.side];
               std::memcmp(&kept, &box, sizeof box) != 0) {
      kept = box;
      Unsettle(node.parent);
    }
    index = node.parent;
  }
}

// Swaps one child of the node with a grandchild on the other side, when that shrinks the box that the
// grandchild's parent keeps. Rows of colliders added one after another would otherwise grow a lopsided tree.
void BoxTree::Rotate(int32_t index) {
  const Node& node = nodes_[index];
  // Turning is decided by what it reads alone, so with the same it would find nothing again. Most of a
  // refit's way up to the root passes nodes whose boxes the change below did not reach.
  if (node.settled) return;
  // Only a child's children can be swapped in, so a node of two leaves has nothing to turn.
  if (IsLeaf(node.children[0]) && IsLeaf(node.children[1])) {
    nodes_[index].settled = true;
    return;
  }
  float best_gain = 0;
  int best_side = -1, best_grandchild = 0;
  const std::array<float, 2> areas{node.boxes[0].Area(), node.boxes[1].Area()};
  for (int side = 0; side < 2; ++side) {
    // The child on `side` goes down into the other child, in place of one of its children.
    const int32_t other = node.children[1 - side];
    const float now = areas[1 - side];
    // A box joined with another is no smaller than either, in floats too, since every step of the area
    // rounds in step with its inputs: a child no smaller than its sibling cannot gain by going down into
    // it, and the sibling's children need not be read.
    if (IsLeaf(other) || !(areas[side] < now)) continue;
    const Node& below = nodes_[other];
    for (int grandchild = 0; grandchild < 2; ++grandchild) {
      const float after = FloatBox::Union(node.boxes[side], below.boxes[1 - grandchild]).Area();
      if (now - after > best_gain) {
        best_gain = now - after;
        best_side = side;
        best_grandchild = grandchild;
      }
    }
  }
  if (best_side < 0) {
    nodes_[index].settled = true;
    return;
  }

  const auto side = static_cast<uint8_t>(best_side), grandchild = static_cast<uint8_t>(best_grandchild);
  const int32_t moving_down = node.children[side], other = node.children[1 - side];
  const FloatBox down_box = node.boxes[side];
  const int32_t moving_up = nodes_[other].children[grandchild];
  const FloatBox up_box = nodes_[other].boxes[grandchild];
  Link(index, side, moving_up, up_box);
  Link(other, grandchild, moving_down, down_box);
  const Node& changed = nodes_[other];
  nodes_[index].boxes[1 - side] = FloatBox::Union(changed.boxes[0], changed.boxes[1]);
  Unsettle(index);
}

void BoxTree::Unsettle(int32_t index) {
  Node& node = nodes_[index];
  node.settled = false;
  if (node.parent != kNone) nodes_[node.parent].settled = false;
}

}  // namespace qx::physics
