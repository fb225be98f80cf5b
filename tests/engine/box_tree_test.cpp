#include "engine/physics/bullet/box_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <map>

#include "engine/base/bytes.h"
#include "engine/base/crypto.h"
#include "engine/math/random.h"
#include "tests/support/allocations.h"

namespace qx::physics {
namespace {

// The tree never looks into what it is handed, so the test hands it numbers in the guise of proxies.
Proxy* Tag(size_t n) { return reinterpret_cast<Proxy*>(n + 1); }
size_t NumberOf(const Proxy& proxy) { return reinterpret_cast<size_t>(&proxy) - 1; }

Box BoxAt(const btVector3& centre, double half) {
  const btVector3 extent(half, half, half);
  return {centre - extent, centre + extent};
}

class Model {
 public:
  void Insert(size_t n, const Box& box) { leaves_[n] = {tree_.Insert(box, Tag(n)), box}; }
  void Update(size_t n, const Box& box, double slack) {
    tree_.Update(leaves_.at(n).first, box, slack);
    leaves_[n].second = box;
  }
  void Remove(size_t n) {
    tree_.Remove(leaves_.at(n).first);
    leaves_.erase(n);
  }

  // Every leaf whose present box meets `region` must be found, and only those near it.
  void ExpectFoundIn(const Box& region) const {
    std::vector<size_t> found;
    tree_.ForEach([&](const Box& box) { return box.Intersects(region); },
                  [&](const Proxy& proxy) { found.push_back(NumberOf(proxy)); });
    std::ranges::sort(found);
    EXPECT_EQ(std::ranges::adjacent_find(found), found.end()) << "a leaf was visited twice";
    for (const auto& [n, leaf] : leaves_) {
      const bool visited = std::ranges::binary_search(found, n);
      EXPECT_TRUE(visited || !leaf.second.Intersects(region)) << "leaf " << n << " was missed";
      // Kept boxes are larger by the slack at most, and by what the moves within it added.
      EXPECT_TRUE(!visited || leaf.second.Grown(1).Intersects(region)) << "leaf " << n << " is far away";
    }
  }

  BoxTree tree_;
  std::map<size_t, std::pair<BoxTree::LeafId, Box>> leaves_;
};

TEST(BoxTree, FindsWhatABruteSearchFindsThroughInsertsMovesAndRemovals) {
  Random random(7);
  const auto somewhere = [&] {
    return btVector3(random.Range(-500.0f, 500.0f), random.Range(-20.0f, 20.0f),
                     random.Range(-500.0f, 500.0f));
  };
  Model model;
  model.ExpectFoundIn(BoxAt({0, 0, 0}, 1000));
  for (size_t n = 0; n < 2000; ++n) model.Insert(n, BoxAt(somewhere(), random.Range(0.1f, 8.0f)));
  for (size_t round = 0; round < 4; ++round) {
    for (size_t n = 0; n < 2000; n += 3) {
      if (!model.leaves_.contains(n)) continue;
      // Most moves stay within the slack, some go far.
      const Box& box = model.leaves_.at(n).second;
      const btVector3 step = round % 2 ? somewhere() - box.min : btVector3(0.1, 0, -0.1);
      model.Update(n, {box.min + step, box.max + step}, 0.25);
    }
    for (size_t n = round; n < 2000; n += 7) {
      if (model.leaves_.contains(n)) model.Remove(n);
    }
    for (size_t n = 2000 + 100 * round; n < 2100 + 100 * round; ++n)
      model.Insert(n, BoxAt(somewhere(), random.Range(0.1f, 8.0f)));
    for (int query = 0; query < 50; ++query)
      model.ExpectFoundIn(BoxAt(somewhere(), random.Range(0.5f, 60.0f)));
    EXPECT_EQ(model.tree_.LeafCount(), static_cast<int>(model.leaves_.size()));
  }

  while (!model.leaves_.empty()) model.Remove(model.leaves_.begin()->first);
  EXPECT_TRUE(model.tree_.IsEmpty());
  model.ExpectFoundIn(BoxAt({0, 0, 0}, 1000));
  model.Insert(1, BoxAt({3, 0, 3}, 1));
  model.ExpectFoundIn(BoxAt({3, 0, 3}, 0.5));
  model.ExpectFoundIn(BoxAt({30, 0, 3}, 0.5));
}

// Colliders go by the hundred when a tile is let go, more of them than ever before once the player reaches a
// crowded place.
TEST(BoxTree, TakesOutMoreLeavesThanEverBeforeWithoutAllocating) {
  Model model;
  for (size_t n = 0; n < 700; ++n) model.Insert(n, BoxAt(btVector3(n % 30 * 3.0, 0, n / 30 * 3.0), 1));
  std::vector<BoxTree::LeafId> leaves;
  for (const auto& [n, leaf] : model.leaves_) leaves.push_back(leaf.first);
  EXPECT_EQ(AllocationsIn([&] {
              for (const BoxTree::LeafId leaf : leaves) model.tree_.Remove(leaf);
            }),
            0u);
  EXPECT_TRUE(model.tree_.IsEmpty());
}

TEST(BoxTree, KeepsBoxesThatOnlyJustTouchAndBoxesFarFromTheOrigin) {
  Model model;
  // Float rounding must never shrink a box: these edges lie between two floats.
  const double far = 8000.000123;
  model.Insert(0, {btVector3(far, 0.1, far), btVector3(far + 0.3, 0.2, far + 0.3)});
  model.Insert(1, {btVector3(-far, -0.1, -far), btVector3(-far + 0.3, 0.2, -far + 0.3)});
  model.ExpectFoundIn({btVector3(far + 0.3, 0.2, far + 0.3), btVector3(far + 1, 1, far + 1)});
  model.ExpectFoundIn({btVector3(-far - 1, -1, -far - 1), btVector3(-far, -0.1, -far)});
  model.ExpectFoundIn({btVector3(far - 1, -1, far - 1), btVector3(far - 1e-6, 0.1, far)});
}

TEST(BoxTree, RoundsEachEdgeOutToTheNearestFloatAtZeroTinyAndHugeNumbers) {
  const auto down = [](double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -FLT_MAX) : f;
  };
  const auto up = [](double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, FLT_MAX) : f;
  };
  const double between = std::nextafter(1.0, 2.0), huge = FLT_MAX;
  const std::pair<double, double> edges[] = {
      {0.0, 0.0},
      {-0.0, -0.0},
      {-1e-50, 1e-50},
      {1e-50, 1e-46},
      {-1e-46, -1e-50},
      {-between, between},
      {-1e-40, 1e-40},
      {0.1, 0.3},
      {-huge, huge},
      {-1e39, 1e39},
      {-huge * (1 + 1e-9), huge * (1 + 1e-9)},
      {huge * (1 + 1e-9), 1e300},
      {-1e300, -huge * (1 + 1e-9)},
      {-8000.000123, 8000.000123},
  };
  for (const auto& [low, high] : edges) {
    BoxTree tree;
    tree.Insert({btVector3(low, low, low), btVector3(high, high, high)}, Tag(0));
    Box kept;
    tree.ForEach(
        [&](const Box& box) {
          kept = box;
          return false;
        },
        [](const Proxy&) {});
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(std::bit_cast<uint64_t>(kept.min[axis]), std::bit_cast<uint64_t>(double{down(low)}))
          << std::hexfloat << low;
      EXPECT_EQ(std::bit_cast<uint64_t>(kept.max[axis]), std::bit_cast<uint64_t>(double{up(high)}))
          << std::hexfloat << high;
    }
  }
}

TEST(BoxTree, StaysShallowWhenCollidersArriveInRows) {
  Model model;
  size_t n = 0;
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 64; ++column)
      model.Insert(n++, BoxAt(btVector3(column * 4.0, 0, row * 4.0), 1.5));
  }
  // A balanced tree of 4096 leaves is 12 deep; one grown by rows without turning would be thousands deep.
  EXPECT_LE(model.tree_.Height(), 3 * std::bit_width(n));
  model.ExpectFoundIn(BoxAt({130, 0, 130}, 5));
}

// Queries visit leaves in the order of the tree's shape, and that order reaches scripts where hits lie at the
// same distance, so the shape that a history of changes leaves must not change either. A crowd walks in small
// steps that leave their slack now and then, amid a few that come, go and jump far.
TEST(BoxTree, GrowsTheSameShapeFromTheSameChanges) {
  Random random(11);
  // Drawn one by one: the order in which a call's arguments are worked out is the compiler's to choose.
  const auto draw = [&](float low, float high) { return static_cast<double>(random.Range(low, high)); };
  const auto somewhere = [&] {
    const double x = draw(-60, 60), y = draw(-2, 2);
    return btVector3(x, y, draw(-60, 60));
  };
  const auto box_somewhere = [&] {
    const btVector3 centre = somewhere();
    return BoxAt(centre, draw(0.2f, 1.5f));
  };
  Model model;
  std::vector<btVector3> heading(600);
  for (size_t n = 0; n < heading.size(); ++n) {
    model.Insert(n, box_somewhere());
    const double x = draw(-0.08f, 0.08f);
    heading[n] = btVector3(x, 0, draw(-0.08f, 0.08f));
  }
  Digest order(Digest::Kind::Sha256);
  const auto note = [&](const Box& region) {
    model.tree_.ForEach([&](const Box& box) { return box.Intersects(region); },
                        [&](const Proxy& proxy) {
                          const auto n = static_cast<uint32_t>(NumberOf(proxy));
                          order.Add({reinterpret_cast<const uint8_t*>(&n), sizeof n});
                        });
  };
  for (int frame = 0; frame < 300; ++frame) {
    for (size_t n = frame % 3; n < heading.size(); n += 2) {
      if (!model.leaves_.contains(n)) continue;
      const Box& box = model.leaves_.at(n).second;
      const btVector3 step = random.Value() < 0.002f ? somewhere() - box.min : heading[n];
      model.Update(n, {box.min + step, box.max + step}, 0.25);
    }
    if (frame % 10 == 0) {
      const size_t gone = static_cast<size_t>(random.Range(0, static_cast<int>(heading.size()) - 1));
      if (model.leaves_.contains(gone)) model.Remove(gone);
      model.Insert(gone, box_somewhere());
    }
    const btVector3 centre = somewhere();
    note(BoxAt(centre, draw(1, 20)));
  }
  note(BoxAt({0, 0, 0}, 1000));
  const int height = model.tree_.Height();
  EXPECT_EQ(fmt::format("{} {}", ToHex(order.Finish()), height),
            "6336a58f57fc4b84561e64e24f082cadd9dd6f3fd6a8378a8114682f539d5da0 13");
}

}  // namespace
}  // namespace qx::physics
