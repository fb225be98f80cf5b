#include "animation/update_order.h"

#include <gtest/gtest.h>

#include "engine/base/time.h"

namespace qx {
namespace {

struct Item {};

// Enters the items in turn as one frame's pass, and gives what each saw one place ahead.
std::vector<Item*> Pass(UpdateOrder<Item>& order, std::span<Item* const> items) {
  Time::BeginFrame(0.02);
  std::vector<Item*> next;
  for (Item* item : items) next.push_back(order.Ahead(order.Enter(item), 1));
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
  const size_t at_a = order.Enter(&a);
  order.Forget(&b);
  EXPECT_EQ(order.Ahead(at_a, 1), nullptr);
  EXPECT_EQ(order.Ahead(at_a, 2), &c);
  EXPECT_EQ(order.Ahead(order.Enter(&c), 1), nullptr);  // It is not where it was, so it leads nowhere.
  order.Enter(&d);
  EXPECT_EQ(Pass(order, std::vector<Item*>{&a, &c, &d}), (std::vector<Item*>{&c, &d, nullptr}));

  // One that comes in the middle leads nowhere until the next pass, nor do those after it.
  EXPECT_EQ(Pass(order, std::vector<Item*>{&a, &b, &c, &d}),
            (std::vector<Item*>{&c, nullptr, nullptr, nullptr}));
  EXPECT_EQ(Pass(order, all), (std::vector<Item*>{&b, &c, &d, nullptr}));
}

}  // namespace
}  // namespace qx
