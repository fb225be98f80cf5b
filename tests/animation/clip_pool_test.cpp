/*
 * Exercises the shared animation clip pool with more clips than it keeps. The fixture registers
 * 260 paths that all lead to one model, and the tests then load, play, release and reload them by
 * the ids that registration gave. Loading takes several steps, so tests wait with Await before
 * they rely on a clip. The pool is a singleton, reached here by reference.
 */
#include "animation/dynamic_playable_player.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "resources/sync_catalog.h"
#include "tests/support/clips.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class ClipPool : public EngineTest {
 protected:
  // Ten above the 250 at which the release stops, so there is something to free and a floor to
  // reach.
  static constexpr int kClips = 260;

  ClipPool() {
    Files files{{"Source.glb", SlideModel(7, 7)}};
    for (int i = 0; i < kClips; ++i) {
      files[fmt::format("Clips/{}.clip.json", i)] = R"({"source": "Source.glb"})";
      ids_.push_back(pool_.RegistAnimPath(fmt::format("Clips/{}", i)));
    }
    UseContent(files);
    SyncCatalog::s_Initialized = true;
  }

  bool Await(int32_t id) {
    return StepUntil([&] { return pool_.GetAnimClip(id) != nullptr; });
  }

  QXAnimationPool& pool_ = QXAnimationPool::Instance();
  std::vector<int32_t> ids_;
};

TEST_F(ClipPool, FreesTheLeastWantedUnusedClipEachFrameAndAFreedClipPlaysAgain) {
  for (const int32_t id : ids_) pool_.PrepareAnimClip(id);
  ASSERT_TRUE(Await(ids_.back()));
  // Clip 0 is now in use and clip 1 has been asked for twice, which puts both behind the others in
  // the order of release.
  pool_.UseAnimClip(ids_[0], true);
  pool_.PrepareAnimClip(ids_[1]);

  SceneObject& model = SceneObject::Create("Model");
  SceneObject& hips = SceneObject::Create("Hips", model);
  {
    PlayableGraphHandler graph("test", model.AddComponent<Animator>());
    AnimDynamicAnimPlayablePlayer player;
    player.InitWithOuterGraphHandler(graph, {});
    graph.Play();
    const auto play = [&] {
      player.SetStateAnimClip(0, 0, ids_[2], true);
      player.SetStateAnimWeight(0, 0, 1, nullptr, true);
      Step();
      return hips.LocalPosition().x;
    };
    EXPECT_EQ(play(), 7);

    // One clip goes per call: 259 after the first, 250 after the tenth, and the last five calls
    // free nothing.
    for (int frame = 1; frame <= 15; ++frame) {
      pool_.AutoReleaseAnimClip();
      EXPECT_EQ(pool_.LoadedCount(), std::max(kClips - frame, 250));
    }
    // The ten freed are 2 to 11. Clip 2 is among them although the player shows it, since playing
    // did not mark it as used.
    for (int i = 0; i < kClips; ++i) EXPECT_EQ(pool_.GetAnimClip(ids_[i]) == nullptr, i >= 2 && i < 12) << i;
    EXPECT_EQ(play(), 0);

    pool_.PrepareAnimClip(ids_[2]);
    ASSERT_TRUE(Await(ids_[2]));
    EXPECT_EQ(play(), 7);
  }
  EXPECT_EQ(pool_.CachedGraphCount(), 0u);
}

TEST_F(ClipPool, ReportsAClipThatFailsOnceAndDoesNotTryItAgain) {
  const int32_t missing = pool_.RegistAnimPath("Clips/Missing");
  pool_.PrepareAnimClip(missing);
  ASSERT_TRUE(StepUntil([&] { return WasLogged("Error Load AnimationClip Failed Path Clips/Missing"); }));
  // Empties the log, so the final check sees only what the later calls report.
  TakeErrors();
  pool_.PrepareAnimClip(missing);
  pool_.PrepareAnimClip(ids_[0]);
  ASSERT_TRUE(Await(ids_[0]));
  pool_.PrepareAnimClip(12345);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Hash is not valid 12345")));
}

}  // namespace
}  // namespace qx
