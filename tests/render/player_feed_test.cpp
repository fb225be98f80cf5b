#include "render/instances/player_feed.h"
#include "render/settings/game_global_setting.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using PlayerFeed = EngineTest;

TEST_F(PlayerFeed, TheActorTellsWhereThePlayerIsAndWhetherHeMoves) {
  SceneObject& actor = SceneObject::Create("Actor");
  actor.AddComponent<ActorGrassInec>();
  const struct {
    Vector3 to;
    bool moving;
  } steps[] = {{{3, 0, 4}, true}, {{3, 0, 4}, false}, {{3.005f, 0, 4}, false}, {{3.05f, 0, 4}, true}};
  for (const auto& [to, moving] : steps) {
    actor.SetPosition(to);
    Step();
    EXPECT_THAT(GameGlobalSetting::PlayerPosition, IsNear(to));
    EXPECT_EQ(GameGlobalSetting::PlayerMoveing, moving) << fmt::format("{}", to);
  }
  TakeErrors();  // The sample has no such tree material.
}

TEST_F(PlayerFeed, ABrokenTreeBendsItsTopTowardsTheBreakPoint) {
  SceneObject& tree = SceneObject::Create("Tree");
  auto& broken = tree.AddComponent<TreeBroken>();
  EXPECT_THAT(broken.UpperRotation() * kUp, IsNear(kUp));
  broken.DownAngle = 1;
  EXPECT_THAT(broken.UpperRotation() * kUp, IsNear(kForward)) << "without a point it falls forward";
  SceneObject& point = SceneObject::Create("Point");
  point.SetPosition({5, 0, 0});
  broken.BrokenPoint = &point;
  EXPECT_THAT(broken.UpperRotation() * kUp, IsNear(kRight));
  broken.DownAngle = 0.5f;
  const Vector3 half = broken.UpperRotation() * kUp;
  EXPECT_GT(half.x, 0.5f);
  EXPECT_GT(half.y, 0.5f);
  Step();  // Without a mesh it draws nothing, and needs nothing.
}

}  // namespace
}  // namespace qx
