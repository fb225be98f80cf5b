#include "animation/update_order.h"

#include <gtest/gtest.h>

#include "engine/base/time.h"

namespace qx {
namespace {

struct Item {
  UpdateOrder<Item>::Places places;
};

size_t Enter(UpdateOrder<Item>& order, Item* item) { return order.Enter(item, item->places); }
void Forget(UpdateOrder<Item>& order, Item* item) { order.Forget(item, item->places); }

// Enters the items in turn as one frame's pass, and gives what each saw one place ahead.
std::vector<Item*> Pass(UpdateOrder<Item>& order, std::span<Item* const> items) {
  Time::BeginFrame(0.02);
  std::vector<Item*> next;
  for (Item* item : items) next.push_back(order.Ahead(Enter(order, item), 1));
  return next;
}

TEST(UpdateOrder, LeadsToTheNextOfTheLastPassAndNeverToOneThatWent) {
  Item a, b, c, d;
  UpdateOrder<Item> order;
  const std::vector<Item*> all{&a, &b, &c, &d};
  EXPECT_EQ(Pass(order, all), std::vector<Item*>(4, nullptr));  // No pass before it.
  EXPECT_EQ(Pass(order, all), (std::vector<Item*>{&b, &c, &d, nullptr}));

  // One that goes in the middle of a pass leaves a gap, before and after its turn.
  Time::BeginFrame(0.02);
  const size_t at_a = Enter(order, &a);
  Forget(order, &b);
  EXPECT_EQ(order.Ahead(at_a, 1), nullptr);
  EXPECT_EQ(order.Ahead(at_a, 2), &c);
  EXPECT_EQ(order.Ahead(Enter(order, &c), 1), nullptr);  // It is not where it was, so it leads nowhere.
  Enter(order, &d);
  EXPECT_EQ(Pass(order, std::vector<Item*>{&a, &c, &d}), (std::vector<Item*>{&c, &d, nullptr}));

  // One that comes in the middle leads nowhere until the next pass, nor do those after it.
  EXPECT_EQ(Pass(order, std::vector<Item*>{&a, &b, &c, &d}),
            (std::vector<Item*>{&c, nullptr, nullptr, nullptr}));
  EXPECT_EQ(Pass(order, all), (std::vector<Item*>{&b, &c, &d, nullptr}));

  // A second step in a frame is not noted, and leads nowhere.
  EXPECT_EQ(order.Ahead(Enter(order, &a), 1), nullptr);
  EXPECT_EQ(Pass(order, all), (std::vector<Item*>{&b, &c, &d, nullptr}));

  // One that goes after its turn in this frame's pass is gone from both frames' orders.
  Time::BeginFrame(0.02);
  const size_t again_a = Enter(order, &a);
  Enter(order, &b);
  Forget(order, &b);
  EXPECT_EQ(order.Ahead(again_a, 1), nullptr);
  EXPECT_EQ(Pass(order, std::vector<Item*>{&a, &c}), (std::vector<Item*>{nullptr, nullptr}));
}

}  // namespace
}  // namespace qx
