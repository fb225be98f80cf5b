/*
 * Checks the containers, pools, sorting and number texts that are meant to reuse memory. Some
 * tests compare with the standard library as a model, others count allocations after a warm-up run
 * or look at nodes and slots that have been given back. Random input comes from fixed seeds, so a
 * failure repeats.
 */
#include "core/containers/array_helper.h"
#include "core/containers/array_list.h"
#include "core/containers/float_map.h"
#include "core/containers/linked_list.h"
#include "core/containers/object_pool.h"
#include "core/game_util.h"
#include "core/util/no_gc_string.h"
#include "engine/math/random.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

struct Record {
  virtual ~Record() = default;
  int value = 0;
};
struct Padding {
  virtual ~Padding() = default;
};
// `Padding` comes first and has a virtual table of its own, so the `Record` part does not start
// where the whole object starts. A pool that files objects by their most derived type has to
// convert the pointer properly to hand them out again.
struct MoveRecord : Padding, Record {};

TEST(LinkedList, KeepsOrderAndReusesTheNodeFreedLast) {
  FLinkedList<int> list;
  list.AddLast(1);
  auto* tail = list.AddLast(2);
  list.AddFirst(3);
  std::vector<int> order;
  for (const int value : list) order.push_back(value);
  EXPECT_THAT(order, ElementsAre(3, 1, 2));
  EXPECT_EQ(list.Last()->Previous()->Value, 1);

  list.Clear();
  // Clearing keeps the nodes for reuse, so `tail` still points to a node, but one that no longer
  // belongs to the list. It was freed last and is therefore the first to be used again, which
  // leaves 1 in use and 2 spare of the 3 created.
  EXPECT_FALSE(list.Remove(tail));
  EXPECT_EQ(ErrorOf([&] { list.RemoveFirst(); }), "LinkedListEmpty");
  EXPECT_EQ(list.AddLast(4), tail);
  EXPECT_EQ(list.Description(), "Count - 1 UnusedCount - 2 CreateCount - 3");
}

TEST(Pools, AreKeyedByTheMostDerivedTypeAndHoldFiftyDistinctObjects) {
  std::vector<std::shared_ptr<Record>> records;
  for (int i = 1; i <= 51; ++i) {
    records.emplace_back(std::make_shared<MoveRecord>())->value = i;
    GameUtil::RecyclePoolObject(records.back());
    // The second return of the same object must be ignored, or it would be handed out twice. The
    // 51st record finds the pool full and is dropped.
    GameUtil::RecyclePoolObject(records.back());
  }
  // The records were returned through a `Record` pointer but lie under `MoveRecord`, so this
  // request gets a new object with value 0. The next fifty come out in the order they went in.
  EXPECT_EQ(GameUtil::GetValidPoolObject<Record>()->value, 0);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(GameUtil::GetValidPoolObject<MoveRecord>()->value, i);
  EXPECT_EQ(GameUtil::GetValidPoolObject<MoveRecord>()->value, 0);
}

TEST(Pools, ListsAndNumberTextsAllocateNothingOnceWarm) {
  ObjectPool<Record> pool;
  FLinkedList<int> list;
  NoGCString numbers;
  const auto cycle = [&] {
    list.AddFirst(2);
    list.Remove(list.AddLast(1));
    list.RemoveFirst();
    pool.Recycle(pool.New());
    GameUtil::RecyclePoolObject(GameUtil::GetValidPoolObject<MoveRecord>());
    numbers.ToString(12.5f, 2, false, 0);
    GameUtil::GetCDFormatStr(15, "a format too long for a short string: {0:0.0}");
  };
  // The first run may allocate nodes, pooled objects and buffers; the second must get by with
  // them.
  cycle();
  EXPECT_EQ(AllocationsIn(cycle), 0u);
}

TEST(Sorting, AgreesWithTheStandardSortAndSurvivesABadComparison) {
  Random random(1);
  // The sizes include the empty list and both sides of 16, and the narrow range of keys makes
  // duplicates certain in the longest one.
  for (const int size : {0, 2, 3, 16, 17, 1000}) {
    std::vector<int> keys(size);
    for (int& key : keys) key = random.Range(0, 50);
    std::vector<int> expected = keys;
    std::ranges::sort(expected);
    ArrayHelper::Sort(keys);
    EXPECT_EQ(keys, expected);
  }
  std::vector<int> keys(100);
  // The keys are all 0 here, and `less_equal` calls equal keys smaller than each other, which no
  // valid order does. Below, 90 + 11 runs one past the 100 elements.
  EXPECT_EQ(ErrorOf([&] { ArrayHelper::Sort(keys, std::less_equal<>()); }), "BadComparer");
  EXPECT_THAT(ErrorOf([&] { ArrayHelper::Sort(keys, 90, 11); }), HasSubstr("InvalidOffLen"));
}

TEST(GrowableArray, DoublesAndKeepsItsSlotsUnlessWiped) {
  ArrayList<int> list;
  for (int i = 1; i <= 5; ++i) list.Add(i);
  EXPECT_EQ(list.Capacity(), 8);
  list.Clear(false);
  // Clearing without a wipe leaves the old values in the buffer, yet the index operator checks the
  // count and refuses slot 0.
  EXPECT_EQ(list.DataBuffer()[4], 5);
  EXPECT_THROW(list[0], Error);
}

TEST(FloatMap, BehavesLikeAMapWhenKeysCollide) {
  FDictionaryLF map;
  std::map<int64_t, float> model;
  Random random(2);
  for (int step = 0; step < 2000; ++step) {
    // Both halves of the key come from a small range, so the same keys are set and removed over
    // and over and slots get reused.
    const int64_t key = int64_t{random.Range(0, 12)} << 32 | random.Range(0, 12);
    if (step % 3 == 0) {
      ASSERT_EQ(map.Remove(key), model.erase(key) == 1);
    } else {
      // `Set` returns the place of the entry, through which `SetValue` then writes the value that
      // the model gets too.
      map.SetValue(map.Set(key, 0), model[key] = random.Value());
    }
  }
  EXPECT_EQ(map.Count(), std::ssize(model));
  for (const auto& [key, value] : model) EXPECT_EQ(map.Get(key), value);
  EXPECT_THROW(map.Add(model.begin()->first, 1), Error);
}

}  // namespace
}  // namespace qx
