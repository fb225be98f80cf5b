/*
 * Exercises the outline that marks interactive units. Units go onto and off a list held by the
 * InteractiveEffect singleton, from C++ and from scripts alike, and the tests read two results:
 * the ids in ObjectOutline and the renderers queued in the frame that ran last. Ids change as soon
 * as a call returns, while renderers are queued anew as frames run, so those tests need a Step
 * before they look.
 */
#include "audio_fx/interactive_effect.h"
#include "engine/base/time.h"
#include "engine/graphics/particle_emitter.h"
#include "render/settings/object_outline.h"
#include "tests/support/allocations.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

class InteractiveEffectTest : public UnitsTest {
 protected:
  // A unit that stands for one of the massed instances.
  static UnitBase& Placed(const char* guid, uint64_t dig_guid, uint64_t instance_id) {
    // Two units may share an instance_id, which lets a test remove one unit while another still
    // stands for the same instance.
    return *Units().CreateUnitByClientObject(guid, dig_guid, UnitTypeDefine::WorldUnit, kZero, kZero, 0,
                                             instance_id);
  }
  static bool Outlined(int64_t id) { return ObjectOutline::OutlinedInstanceIDs().contains(id); }
  // What the frame that ran last queued for the outline.
  static std::vector<ObjectOutlineStats> Queued() {
    // The queue may still hold records of an earlier frame, so it counts as empty unless its frame
    // number is the present one.
    return OutlineQueueFrame() == Time::FrameCount() ? GameOutlineObjects()
                                                     : std::vector<ObjectOutlineStats>();
  }
  static size_t Listed() { return InteractiveEffect::Instance().CurrentUnitOutLineList.size(); }
};

TEST_F(InteractiveEffectTest, AnInstanceStaysOutlinedWhileAListedUnitStandsForIt) {
  UnitBase& first = Placed("first", 1, 500);
  UnitBase& second = Placed("second", 2, 500);
  // Adding the same unit twice and then nil leaves one entry, so a single removal is enough to
  // take the unit off.
  RunScript(
      "return function(a) InteractiveEffect.Instance:AddOutLineWithUnit(a) "
      "InteractiveEffect.Instance:AddOutLineWithUnit(a) InteractiveEffect.Instance:AddOutLineWithUnit(nil) "
      "end")
      .Call(&first);
  EXPECT_EQ(Listed(), 1u);
  EXPECT_TRUE(Outlined(500));
  InteractiveEffect::Instance().AddOutLineWithUnit(&second);
  InteractiveEffect::Instance().RemoveOutLineWithUnit(&first);
  EXPECT_TRUE(Outlined(500)) << "the second still stands for it";
  EXPECT_TRUE(
      RunScript("return InteractiveEffect.CurrentUnitIsExistInstanceID(UInt64.New('500'))").As<bool>());
  // Removal by id does not override the list: 500 stays outlined as long as the second unit is on
  // it.
  RunScript("InteractiveEffect.RemoveOutlineByInstanceInfoID(500)");
  EXPECT_TRUE(Outlined(500));
  InteractiveEffect::Instance().RemoveOutLineWithUnit(&second);
  EXPECT_FALSE(Outlined(500));
  EXPECT_EQ(Listed(), 0u);

  // An id that the scripts outline themselves goes when a unit of it is removed, listed or not.
  RunScript(
      "InteractiveEffect.AddOutlineByInstanceInfoID(500) InteractiveEffect.AddOutlineByInstanceInfoID(7)");
  EXPECT_TRUE(Outlined(500));
  // The first unit left the list above, yet removing it again still clears its instance id from
  // the outline.
  InteractiveEffect::Instance().RemoveOutLineWithUnit(&first);
  EXPECT_FALSE(Outlined(500));
  RunScript("InteractiveEffect.RemoveOutlineByInstanceInfoID(7)");
  EXPECT_FALSE(Outlined(7));
  EXPECT_FALSE(InteractiveEffect::CurrentUnitIsExistInstanceID(500));
}

TEST_F(InteractiveEffectTest, AUnitsModelIsOutlinedInEveryFrameUntilTheUnitGoes) {
  WorldUnit& boar = Thing(10, kBoar);
  SceneObject& model = *boar.MainObj();
  std::set<Renderer*> expected;
  // A renderer on the model's root object is left out of the expected set; those on its children
  // are in it.
  for (const Handle<Renderer>& renderer : model.GetComponentsInChildren<Renderer>())
    if (&renderer->Object() != &model) expected.insert(renderer.Get());
  ASSERT_FALSE(expected.empty());
  // Effects on the model, and what hangs below them, have no outline.
  SceneObject& dust = SceneObject::Create("Dust", &model);
  // The emitter and the cube below it come after the expected set was gathered, so queueing either
  // would make the sets differ.
  dust.AddComponent<ParticleEmitter>();
  MeshRenderer::Create(Mesh::Of(Primitive::Cube), {}, &dust);

  RunScript("return function(u) InteractiveEffect.Instance:AddOutLineWithUnit(u) end").Call(&boar);
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    std::set<Renderer*> queued;
    for (const ObjectOutlineStats& record : Queued()) queued.insert(record.OutlineRender.Get());
    EXPECT_EQ(queued, expected);
    // The set above hides duplicates, so the count is compared as well.
    EXPECT_EQ(Queued().size(), expected.size()) << "each once a frame";
  }
  InteractiveEffect& effect = InteractiveEffect::Instance();
  if (!kCountsLibraryAllocations) {
    // Emptied first, so that the direct call has to queue the model's records again and do so
    // without allocating.
    GameOutlineObjects().clear();
    EXPECT_EQ(AllocationsIn([&] { effect.LateUpdate(); }), 0u);
  }

  // The unit is never taken off the list by hand; recycling it must be enough to drop the entry.
  Units().RecycleUnit(&boar);
  Step(2);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(InteractiveEffectTest, ANewSceneHasANewEffectThatOutlinesNothing) {
  WorldUnit& boar = Thing(10, kBoar);
  InteractiveEffect& before = InteractiveEffect::Instance();
  before.AddOutLineWithUnit(&boar);
  // The handle turns false once its object is destroyed, which shows that the old effect, with its
  // list, is gone before Listed asks for the instance again.
  Handle<InteractiveEffect> old = &before;
  before.Object().Destroy();
  Step();
  EXPECT_FALSE(old);
  EXPECT_EQ(Listed(), 0u);
  Step();
  EXPECT_TRUE(Queued().empty());
}

}  // namespace
}  // namespace qx
