#include "engine/graphics/material.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "tests/support/allocations.h"

namespace qx {
namespace {

// Callers that remember a stamp skip writes on its strength, so a change that kept it would leave them stale.
TEST(PropertyBlocks, EveryChangeGivesANewStampThatACopyShares) {
  ShaderInputs block;
  EXPECT_EQ(block.Stamp(), 0u);
  std::set<uint64_t> seen{0};
  const auto expect_new = [&](const char* change) {
    EXPECT_TRUE(seen.insert(block.Stamp()).second) << change << " kept a stamp that was seen before";
  };

  const struct {
    const char* change;
    std::function<void(ShaderInputs&)> make;
  } changes[] = {
      {"a new float", [](ShaderInputs& b) { b.SetFloat("_A", 1); }},
      {"the same float", [](ShaderInputs& b) { b.SetFloat("_A", 1); }},
      {"a colour", [](ShaderInputs& b) { b.SetColor("_A", kWhite); }},
      {"a matrix", [](ShaderInputs& b) { b.SetMatrix("_M", Matrix4(1)); }},
      {"a texture", [](ShaderInputs& b) { b.SetTexture("_T", nullptr); }},
      {"a keyword", [](ShaderInputs& b) { b.SetKeyword("_K", true); }},
      {"clearing", [](ShaderInputs& b) { b.Clear(); }},
  };
  for (const auto& [change, make] : changes) {
    make(block);
    expect_new(change);
  }

  block.SetFloat("_A", 2);
  ShaderInputs copy = block;
  EXPECT_EQ(copy.Stamp(), block.Stamp());
  copy.SetFloat("_A", 3);
  EXPECT_TRUE(seen.insert(copy.Stamp()).second);
  EXPECT_EQ(block.GetFloat("_A"), 2);

  ShaderInputs assigned;
  assigned.SetFloat("_B", 1);
  assigned = copy;
  EXPECT_EQ(assigned.Stamp(), copy.Stamp());

  // What is moved takes its stamp along; what it leaves behind holds other values.
  const uint64_t moving = copy.Stamp();
  ShaderInputs moved = std::move(copy);
  EXPECT_EQ(moved.Stamp(), moving);
  EXPECT_TRUE(seen.insert(copy.Stamp()).second);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Stamp(), moving);
  EXPECT_TRUE(seen.insert(moved.Stamp()).second);
  EXPECT_EQ(assigned.GetFloat("_A"), 3);
}

// Whoever watches skips looking at a block while the count stands still.
TEST(PropertyBlocks, EveryChangeAndEndOfAWatchedOneMovesTheCount) {
  const auto moves = [](const std::function<void()>& change) {
    const uint64_t before = PropertyBlock::WatchedChanges();
    change();
    return PropertyBlock::WatchedChanges() != before;
  };
  auto watched = std::make_unique<ShaderInputs>();
  ShaderInputs other;
  other.SetFloat("_B", 1);
  EXPECT_FALSE(moves([&] { watched->SetFloat("_A", 1); }));
  watched->Watch();

  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"a float", [&] { watched->SetFloat("_A", 2); }},
      {"a texture", [&] { watched->SetTexture("_T", nullptr); }},
      {"a keyword", [&] { watched->SetKeyword("_K", true); }},
      {"clearing", [&] { watched->Clear(); }},
      {"copying into it", [&] { *watched = other; }},
      {"moving into it", [&] { *watched = ShaderInputs(other); }},
      {"moving it out", [&] { ShaderInputs taken = std::move(*watched); }},
      {"its end", [&] { watched.reset(); }},
  };
  for (const auto& [change, make] : changes) EXPECT_TRUE(moves(make)) << change;

  // Copies are blocks of their own, and the others were never watched.
  ShaderInputs source;
  source.Watch();
  ShaderInputs copy = source;
  EXPECT_FALSE(moves([&] { copy.SetFloat("_A", 1); }));
  EXPECT_FALSE(moves([&] { other.SetFloat("_B", 2); }));
}

// Blocks come and go with the objects that draw, such as the tiles of the ground, and each fills its lists
// anew.
TEST(PropertyBlocks, AFreshBlockFilledNoMoreThanAnEarlierOneAllocatesNothing) {
  const Ref<Texture> map = Texture::White();
  const Vector4 runs[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  const auto fill = [&] {
    PropertyBlock block;
    block.SetFloat("_UVScale", 1);
    block.SetVectors("_Array", runs);
    block.SetMatrix("_M", Matrix4(1));
    for (const char* name : {"_Control0", "_Control1", "_Control2"}) block.SetTexture(name, map);
    PropertyBlock copy = block;
    EXPECT_EQ(copy.GetVectors("_Array").size(), 3u);
  };
  fill();
  EXPECT_EQ(AllocationsIn(fill), 0u);
}

}  // namespace
}  // namespace qx
