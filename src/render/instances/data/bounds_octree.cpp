/*
 * Stores ids with their boxes in a loose octree, whose nodes reach past their cells so that a box
 * on a border can still sink into a child. Add grows the root until the box fits and then places
 * it as deep as it goes; Remove merges sparse nodes on the way back up and may shrink the root by
 * a level. Throughout, a box lies within the loose bounds of its node and of the nodes above it,
 * and queries rely on that to skip whole branches.
 */
#include "render/instances/data/bounds_octree.h"

#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"

namespace qx {
namespace {

constexpr size_t NUM_OBJECTS_ALLOWED = 8;  // Leaves that hold no more than this together are merged.
constexpr int kMaxGrowths = 20;
constexpr int kChildCount = 8;
constexpr int kLeftRightAndNear = 3;

bool Encapsulates(const Bounds& outer, const Bounds& inner) {
  return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
}

// The box's shifted centre at the height of the view centre.
Vector3 Levelled(const Bounds& box, const Vector3& offset) {
  // Height is taken out of the comparison this way: a box far above or below the camera counts as
  // level with it.
  return {box.center.x + offset.x, CameraHelper::CameraPosition.y, box.center.z + offset.z};
}

bool IsShiftedBoxNearViewCenter(const Bounds& box, const Vector3& offset, float radius) {
  return CameraHelper::IntersectAABBSphere(Levelled(box, offset), box.extents, radius);
}

}  // namespace

struct BoxTree::Node {
  struct Entry {
    int id;
    Bounds box;
  };

  // With length 16 and looseness 1.5 the bounds are 24 wide, 4 more on each side than the cell.
  Bounds LooseBounds() const { return Bounds::FromSize(center, Vector3(length * looseness)); }

  // Adds 1 for the upper x half, 2 for the upper z half and 4 for the lower y half, so a point
  // right of, below and beyond the centre in z gets 7. EmptyChild reads the same bits, and the two
  // must change together.
  int BestFitChild(const Vector3& point) const {
    return (point.x <= center.x ? 0 : 1) + (point.y >= center.y ? 0 : 4) + (point.z <= center.z ? 0 : 2);
  }

  Node EmptyChild(int index) const {
    const Vector3 side(index & 1 ? 1 : -1, index & 4 ? -1 : 1, index & 2 ? 1 : -1);
    // A cell of length 16 has children of length 8, with centres 4 away from its own along each
    // axis.
    return {center + side * (length / 4), length / 2, min_length, looseness};
  }

  bool HoldsAnything() const {
    return !entries.empty() || std::ranges::any_of(children, &Node::HoldsAnything);
  }

  void Split() {
    for (int i = 0; i < kChildCount; ++i) children.push_back(EmptyChild(i));
    // The entries are moved out first, because Place may put some of them back into this node's
    // list during the loop.
    const std::vector<Entry> kept = std::exchange(entries, {});
    for (const Entry& entry : kept) Place(entry);
  }

  void Place(const Entry& entry) {
    // With length 16 and a minimum of 4, cells split down to 8 and then 4, and stop there because
    // 2 is too small. The test for a positive length ends the halving when the minimum is 0.
    if (children.empty() && length / 2 >= min_length && length > 0) Split();
    Node* child = children.empty() ? nullptr : &children[BestFitChild(entry.box.center)];
    if (child && Encapsulates(child->LooseBounds(), entry.box)) return child->Place(entry);
    // Too large or too far over the border for the child, or there are no children: the box stays
    // at this level.
    entries.push_back(entry);
  }

  // Removes the first match only, looking at this node before its children. Each node on the path
  // then tries to merge, the deepest first.
  bool Remove(FunctionRef<bool(int)> matches) {
    const auto found = std::ranges::find_if(entries, matches, &Entry::id);
    if (found != entries.end()) {
      entries.erase(found);
    } else if (std::ranges::none_of(children, [&](Node& child) { return child.Remove(matches); })) {
      return false;
    }
    MergeIfSparse();
    return true;
  }

  void MergeIfSparse() {
    size_t count = entries.size();
    for (const Node& child : children) {
      // Only leaves are merged; a grandchild means that there is still too much below.
      if (!child.children.empty()) return;
      count += child.entries.size();
    }
    if (count > NUM_OBJECTS_ALLOWED) return;
    for (const Node& child : children)
      entries.insert(entries.end(), child.entries.rbegin(), child.entries.rend());
    children.clear();
  }

  // The one eighth that everything lies in, if there is one.
  std::optional<int> OnlyUsedChild() const {
    std::optional<int> used;
    for (const Entry& entry : entries) {
      const int index = BestFitChild(entry.box.center);
      if (used.value_or(index) != index || !Encapsulates(EmptyChild(index).LooseBounds(), entry.box))
        return {};
      used = index;
    }
    for (int index = 0; HasIndex(children, index); ++index) {
      if (!children[index].HoldsAnything()) continue;
      if (used.value_or(index) != index) return {};
      used = index;
    }
    return used;
  }

  // `enter` must accept a node's bounds whenever `take` could accept a box inside them; otherwise
  // that box is missed along with the whole branch.
  void Query(Test enter, Test take, FunctionRef<void(int)> found) const {
    if (!enter(LooseBounds())) return;
    for (const Entry& entry : entries) {
      if (take(entry.box)) found(entry.id);
    }
    for (const Node& child : children) child.Query(enter, take, found);
  }

  Vector3 center;
  float length;  // Before loosening.
  float min_length, looseness;
  std::vector<Entry> entries = {};
  std::vector<Node> children = {};  // None, or eight.
};

BoxTree::BoxTree(float size, const Vector3& center, float min_node_size, float looseness)
    : initial_size_(size) {
  if (size < min_node_size) {
    Log::Warning(
        "Minimum node size must be at least as big as the initial world size. Was: {} Adjusted to: {}",
        min_node_size, size);
    min_node_size = size;
  }
  // Looseness is held between 1, where bounds equal the cell, and 2, where they are twice as wide.
  root_ = std::make_unique<Node>(Node{center, size, min_node_size, Clamp(looseness, 1, 2)});
}

BoxTree::BoxTree(BoxTree&&) noexcept = default;
BoxTree& BoxTree::operator=(BoxTree&&) noexcept = default;
BoxTree::~BoxTree() = default;

Bounds BoxTree::RootBounds() const { return root_->LooseBounds(); }

bool BoxTree::Add(int id, const Bounds& box) {
  // Each round doubles the root towards the box. If the limit is passed, the box is not stored,
  // but the root keeps the size it has reached.
  for (int growths = 1; !Encapsulates(RootBounds(), box); ++growths) {
    Grow(box.center - root_->center);
    if (growths <= kMaxGrowths) continue;
    Log::Error(
        "Aborted Add operation as it seemed to be going on forever ({}) attempts at growing the octree.",
        kMaxGrowths);
    return false;
  }
  root_->Place({id, box});
  ++count_;
  return true;
}

bool BoxTree::Remove(FunctionRef<bool(int)> matches) {
  if (!root_->Remove(matches)) return false;
  --count_;
  Shrink();
  return true;
}

void BoxTree::Grow(const Vector3& direction) {
  // Moved out first, as the root is overwritten next. The old root fills exactly one eighth of the
  // new: centre 0 and length 16 growing towards positive x gives centre 8 and length 32, whose
  // lower x children are centred at 8 - 8 = 0.
  Node old = std::move(*root_);
  const Vector3 side(Sign(direction.x), Sign(direction.y), Sign(direction.z));
  *root_ = {old.center + side * (old.length / 2), old.length * 2, old.min_length, old.looseness};
  // An empty old root need not be kept, and the new one stays without children.
  if (!old.HoldsAnything()) return;
  root_->Split();
  const int index = root_->BestFitChild(old.center);
  root_->children[index] = std::move(old);
}

void BoxTree::Shrink() {
  // Never goes below the initial size: a tree begun at 16 may go from 32 to 16, but no further. It
  // drops one level at most for each removal.
  const std::optional<int> index = root_->length < 2 * initial_size_ ? std::nullopt : root_->OnlyUsedChild();
  if (!index) return;
  Node smaller = root_->children.empty() ? root_->EmptyChild(*index) : std::move(root_->children[*index]);
  // The root's own entries move down too; OnlyUsedChild has checked that they fit.
  smaller.entries.insert(smaller.entries.end(), root_->entries.begin(), root_->entries.end());
  *root_ = std::move(smaller);
}

void BoxTree::Query(Test enter, Test take, FunctionRef<void(int)> found) const {
  root_->Query(enter, take, found);
}

void BoxTree::NearViewCenter(const Vector3& offset, float radius, FunctionRef<void(int)> found) const {
  const auto is_near = [&](const Bounds& box) { return IsShiftedBoxNearViewCenter(box, offset, radius); };
  Query(is_near, is_near, found);
}

void BoxTree::InViewOrNear(const Vector3& offset, float radius, FunctionRef<void(int)> found) const {
  Query(
      [&](const Bounds& box) {
        // Nodes are tested against the whole view distance, which is meant to cover both the
        // radius and the view frustum. A box in a node beyond it is not reported, even if the
        // frustum reaches it.
        return IsShiftedBoxNearViewCenter(box, offset, GameGlobalSetting::GlobalViewDistance);
      },
      [&](const Bounds& box) {
        return IsShiftedBoxNearViewCenter(box, offset, radius) ||
               CameraHelper::IntersectAABBFrustum(Levelled(box, offset), box.extents, kLeftRightAndNear);
      },
      found);
}

}  // namespace qx
