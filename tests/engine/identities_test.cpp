#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/lua/identities.h"
#include "tests/support/allocations.h"

namespace qx::lua {
namespace {

// Runs of objects made one after another, as the heap and the block pool lay them out, at the spacings that
// objects made on their own can have, and regions a power of two apart. The table only compares addresses,
// so they need not lead anywhere.
TEST(Identities, SearchesStayShortThroughRunsOfObjectsMadeOneAfterAnother) {
  constexpr uintptr_t kBase = 0x7f3a12340000;
  constexpr int kObjects = 6000;
  for (const uintptr_t spacing : {16, 32, 48, 64, 80, 112, 416, 1 << 20}) {
    SCOPED_TRACE(spacing);
    const auto address = [&](int i) { return reinterpret_cast<const void*>(kBase + i * spacing); };
    Identities identities;
    std::vector<int> slots;
    for (int i = 0; i < kObjects; ++i) slots.push_back(identities.Assign(address(i)));
    // Every other one goes, and the rest are still found where they were, as quickly.
    for (int i = 0; i < kObjects; i += 2) identities.Forget(address(i));
    size_t longest = 0;
    for (int i = 0; i < kObjects; ++i) {
      ASSERT_EQ(identities.Find(address(i)), i % 2 ? slots[i] : 0) << i;
      if (i % 2) longest = std::max(longest, identities.SearchLength(address(i)));
    }
    EXPECT_LE(longest, 8u);
    // New objects take the free slots, and are found as quickly.
    for (int i = 0; i < kObjects; i += 2) slots[i] = identities.Assign(address(i));
    longest = 0;
    for (int i = 0; i < kObjects; ++i) {
      ASSERT_EQ(identities.Find(address(i)), slots[i]) << i;
      longest = std::max(longest, identities.SearchLength(address(i)));
    }
    EXPECT_LE(longest, 8u);
  }
}

// Objects a page or more apart, and runs of objects at the same places in regions some way apart, such as the
// heaps of two threads or slabs of the block pool. Laid out in the order of their addresses alone, these fall
// on the same homes by the hundred.
TEST(Identities, SearchesStayShortForObjectsPagesApartAndForRegionsAnyDistanceApart) {
  constexpr uintptr_t kBase = 0x7f3a12340000;
  const struct {
    uintptr_t spacing;
    int objects;
    uintptr_t distance;  // Between regions.
    int regions;
  } cases[] = {{4096, 6000, 0, 1},          {8192, 6000, 0, 1},      {65536, 6000, 0, 1},
               {48, 3000, 1 << 19, 3},      {48, 3000, 1 << 21, 3},  {48, 3000, 1 << 24, 3},
               {48, 3000, 1 << 26, 3},      {48, 3000, 3 << 26, 3},  {112, 3000, uintptr_t{1} << 32, 3},
               {48, 3000, 0x1234567000, 3}, {4096, 1500, 1 << 26, 4}};
  for (const auto& [spacing, objects, distance, regions] : cases) {
    SCOPED_TRACE(::testing::Message() << spacing << " bytes apart in regions " << distance << " apart");
    std::vector<const void*> addresses;
    for (int region = 0; region < regions; ++region) {
      for (int i = 0; i < objects; ++i)
        addresses.push_back(reinterpret_cast<const void*>(kBase + region * distance + i * spacing));
    }
    Identities identities;
    std::vector<int> slots;
    for (const void* address : addresses) slots.push_back(identities.Assign(address));
    size_t longest = 0;
    for (const void* address : addresses) longest = std::max(longest, identities.SearchLength(address));
    EXPECT_LE(longest, 8u);
    // A third go, and the rest are still found where they were, as quickly.
    for (size_t i = 0; i < addresses.size(); i += 3) identities.Forget(addresses[i]);
    longest = 0;
    for (size_t i = 0; i < addresses.size(); ++i) {
      ASSERT_EQ(identities.Find(addresses[i]), i % 3 ? slots[i] : 0) << i;
      longest = std::max(longest, identities.SearchLength(addresses[i]));
    }
    EXPECT_LE(longest, 8u);
  }
}

// Every object's first push looks for one that is not there. A run of objects 32 bytes apart that crosses
// from one stretch of addresses to the next lies over its own homes, every other entry taken by each half:
// such a search must not walk through them all.
TEST(Identities, SearchesForObjectsNotThereStayShortWhereRunsLieOverEachOther) {
  const struct {
    uintptr_t base;
    int objects;
  } cases[] = {
      {0x55d0c01a3f00, 1000}, {0x55d0c0008000, 1900}, {0x55d0c0008000, 3900}, {0x55d0c01a3f00, 7000}};
  for (const auto& [base, objects] : cases) {
    SCOPED_TRACE(::testing::Message() << objects << " from " << std::hex << base);
    const auto address = [&](int i, int offset) {
      return reinterpret_cast<const void*>(base + i * 32 + offset);
    };
    Identities identities;
    for (int i = 0; i < objects; ++i) identities.Assign(address(i, 0));
    size_t longest = 0;
    for (int i = 0; i < objects; ++i) {
      ASSERT_EQ(identities.Find(address(i, 16)), 0) << i;
      longest = std::max(longest, identities.SearchLength(address(i, 16)));
    }
    EXPECT_LE(longest, 8u);
    // A third go, and searches both for those still there and for the rest stay as short.
    for (int i = 0; i < objects; i += 3) identities.Forget(address(i, 0));
    longest = 0;
    for (int i = 0; i < objects; ++i) {
      ASSERT_EQ(identities.Find(address(i, 0)) == 0, i % 3 == 0) << i;
      longest = std::max(
          {longest, identities.SearchLength(address(i, 0)), identities.SearchLength(address(i, 16))});
    }
    EXPECT_LE(longest, 8u);
  }
}

// An object given a new userdata while its old one waits for its finaliser keeps its slot for the new one,
// whichever of the two goes first.
TEST(Identities, ASlotGoesOnlyWithTheUserdataThatHoldsItNow) {
  const auto* object = reinterpret_cast<const void*>(0x7f3a12340000);
  const int old_userdata = 0, new_userdata = 0;
  for (const bool old_goes_first : {true, false}) {
    Identities identities;
    const int slot = identities.Assign(object, &old_userdata);
    EXPECT_EQ(identities.Assign(object, &new_userdata), slot);
    identities.Release(object, old_goes_first ? &old_userdata : &new_userdata);
    EXPECT_EQ(identities.Find(object), old_goes_first ? slot : 0);
    identities.Release(object, old_goes_first ? &new_userdata : &old_userdata);
    EXPECT_EQ(identities.Find(object), 0);
  }
}

// The collector forgets objects in whatever frame it reaches them, so forgetting takes no room of its own.
TEST(Identities, ForgettingAllocatesNothing) {
  constexpr uintptr_t kBase = 0x7f3a12340000;
  const auto address = [&](int i) { return reinterpret_cast<const void*>(kBase + i * 48); };
  Identities identities;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const int objects = 1000 * round;
    for (int i = 0; i < objects; ++i) identities.Assign(address(i));
    EXPECT_EQ(AllocationsIn([&] {
                for (int i = 0; i < objects; ++i) identities.Forget(address(i));
              }),
              0u);
    EXPECT_EQ(identities.Find(address(0)), 0);
  }
}

}  // namespace
}  // namespace qx::lua
