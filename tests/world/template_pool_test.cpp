/*
 * Checks the life of pooled template instances: taken, given back, handed out again, and destroyed
 * after lying idle too long. The catalogue's held count shows when the template itself is loaded
 * and let go. Time passes through long frames, and the pool's check has to run with them.
 */
#include "engine/assets/catalogue.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"
#include "world/streaming/template_instance_pool.h"

namespace qx {
namespace {

using Object = Handle<SceneObject>;

constexpr const char* kTent = "Scenes/Outpost/Tent";

class TemplatePool : public EngineTest {
 protected:
  static Object Take();
  static void Idle(double seconds);
};

Object TemplatePool::Take() {
  Object taken;
  bool arrived = false;
  // The callback may come at once or frames later; the two locals it writes to live through the
  // wait below.
  TemplateInstancePool::NewInstance(kTent, [&](Object instance) {
    taken = instance;
    arrived = true;
  });
  EXPECT_TRUE(StepUntil([&] { return arrived; }));
  return taken;
}

// Ten seconds a frame, with the pool's check in each.
void TemplatePool::Idle(double seconds) {
  for (double waited = 0; waited < seconds; waited += 10) {
    Step(1, 10);
    TemplateInstancePool::UpdateTemplateInstancePool();
  }
}

TEST_F(TemplatePool, IdleInstancesGoAfterTwoMinutesAndTheirTemplateWithTheLast) {
  const size_t before = Catalogue::HeldCount();
  const Object first = Take(), second = Take();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  const size_t loaded = Catalogue::HeldCount();
  EXPECT_GT(loaded, before);

  TemplateInstancePool::RecycleInstance(kTent, first);
  EXPECT_FALSE(first->IsActiveSelf());
  EXPECT_EQ(Take(), first) << "an idle one is handed out again";
  TemplateInstancePool::RecycleInstance(kTent, first);
  Idle(100);
  EXPECT_TRUE(first) << "not idle for long enough";
  // 100 s and 60 s make 160 s idle, past the limit of two minutes.
  Idle(60);
  EXPECT_FALSE(first);
  EXPECT_EQ(Catalogue::HeldCount(), loaded) << "the other is still out";

  TemplateInstancePool::RecycleInstance(kTent, second);
  Idle(160);
  EXPECT_FALSE(second);
  EXPECT_EQ(Catalogue::HeldCount(), before);
}

TEST_F(TemplatePool, WhatNoPoolKnowsIsDestroyed) {
  SceneObject& stray = SceneObject::Create("Stray");
  TemplateInstancePool::RecycleInstance("Nowhere/Else", stray);
  // An unknown id and empty handles have to be borne as well.
  TemplateInstancePool::RecycleColliderAndInstance(12345, {}, {});
  Step();
  EXPECT_FALSE(Scenes::Find("Stray"));
}

}  // namespace
}  // namespace qx
