/*
 * Checks the search that finds the scene collider belonging to a hit point. It starts behind the
 * hit, by the given distance along the direction, and runs forward on one layer.
 */
#include "tests/interaction/combat_test.h"

namespace qx {
namespace {

using SceneColliders = CombatTest;

TEST_F(SceneColliders, AHitFromTheServerIsTiedToTheNearestSolidColliderOrTreeTriggerOnItsLayer) {
  using L = GameLayer;
  const Vector3 thin(4, 4, 0.1f);
  // This trigger would be met first, at z = 0.5, so finding the slab at z = 1 shows that it is
  // passed over.
  Slab({0, 0, 0.5f}, thin, L::LAYER_OBJECT).GetComponent<BoxCollider>()->SetTrigger(true);
  SceneObject& near = Slab({0, 0, 1}, thin, L::LAYER_OBJECT);
  Slab({0, 0, 3}, thin, L::LAYER_OBJECT);
  SceneObject& tree = Slab({0, 0, 2}, thin, L::LAYER_TREE);
  tree.GetComponent<BoxCollider>()->SetTrigger(true);
  Step();

  const struct {
    int layer;
    Vector3 direction;
    const SceneObject* found;
  } cases[] = {
      {L::LAYER_OBJECT, kForward, &near},
      {L::LAYER_TREE, kForward, &tree},
      {L::LAYER_ACTOR, kForward, nullptr},
      {L::LAYER_OBJECT, kForward * 2.0f, nullptr},  // It starts 8 m back, and ends 4 m short of the hit.
      {L::LAYER_OBJECT + 32, kForward, nullptr},    // No such layer.
  };
  for (const auto& [layer, direction, found] : cases) {
    SCOPED_TRACE(fmt::format("layer {}, direction {}", layer, direction));
    // The optional tells a callback that never ran from one that ran with no collider.
    std::optional<Handle<Collider>> result;
    AsyncHitSceneColliderCalculater{7,     {0, 0, 4}, direction,
                                    layer, 4,         [&](Handle<Collider> collider) {
                                      result = collider; }}
        .StartCalculate();
    ASSERT_TRUE(result) << "it completes in the call";
    EXPECT_EQ(*result ? &(*result)->Object() : nullptr, found);
  }
}

}  // namespace
}  // namespace qx
