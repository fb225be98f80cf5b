/*
 * Follows one lantern on the sample island through noon, evening and morning. The fixture sets up
 * the main camera, loads the island and reports the lantern's cells as visible, since no render
 * worker does so here. It then steps frames until the glass and the moths are complete, and the
 * test moves the clock and reads the light, the glow and the particles. The clock is static, so
 * each change needs some frames before the lantern follows.
 */
#include "core/game_layer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_emitter.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/time_of_day_animation.h"
#include "tests/world/world_test.h"

namespace qx {
namespace {

using Settings = EngineRenderSettings;

// The lantern by the path from the spawn point to the shore, seen from behind the player at the spawn.
class IslandLantern : public WorldTest {
 protected:
  IslandLantern() {
    SceneObject& eye = SceneObject::Create("Camera");
    eye.SetLayer(GameLayer::LAYER_POSTPROCESSING);
    eye.SetTag(GameTag::MAIN_CAMERA);
    eye.AddComponent<Camera>();
    eye.SetPosition({0, 16, -6});
    Settings::AddtionLightFadeDistance = 60;
  }

  template <class T>
  static Handle<T> Find() {
    // Returns the first match, or a null handle when there is none, which lets the waiting loop
    // below ask before anything has loaded.
    const std::vector<Handle<T>> found = Scenes::FindComponents<T>();
    return found.empty() ? nullptr : found.front();
  }

  // As the render worker does when it finds the lantern's cells in view.
  void ComeUpToTheLantern() {
    Enter(kSpawn);
    ASSERT_TRUE(Settle(kSpawn));
    const int id = HTerrainID::GetTerrainID(2, 3);
    const std::vector<float> layers(32, 0);
    // The cell is taken from the lantern's own records instead of being written out, so the test
    // still works if the lantern moves to another cell.
    for (const SceneObjectSerializer& record : SubSceneManager::FindTile(id)->SceneObjects) {
      if (record.Name.starts_with("Lantern"))
        SubSceneManager::VisibleSubSceneCellThread(id, record.ChunkID, 1e6f, layers);
    }
    // The lists must be filled and not just the components present, because the test reads the
    // first entry of each with at(0).
    ASSERT_TRUE(StepUntil([&] {
      Frame(kSpawn);
      // The glass's material arrives some frames after its component, as the tile loads it.
      const Handle<MaterialColorModify> glass = Find<MaterialColorModify>();
      const Handle<TimeOfDayParticle> moths = Find<TimeOfDayParticle>();
      return glass && !glass->CachedMaterial.empty() && moths && !moths->Particles.empty();
    }));
  }

  void At(float hour) {
    // The hour is kept in two forms that must agree: 21 goes with 21 / 24, or 0.875.
    Settings::DayOfTime = hour;
    Settings::DayOfTimeNormalized = hour / 24;
    for (int frame = 0; frame < 3; ++frame) Frame(kSpawn);
  }
};

TEST_F(IslandLantern, GlowsShinesAndDrawsMothsFromDuskToDawn) {
  ComeUpToTheLantern();
  const Handle<MaterialColorModify> glass = Find<MaterialColorModify>();
  const Handle<TimeOfDayParticle> moths = Find<TimeOfDayParticle>();
  const Handle<Light> light = glass->Object().GetComponent<Light>();
  ASSERT_TRUE(light);
  // Read through a lambda on each use, so that every check sees the colour of the current frame.
  const auto emission = [&] { return glass->CachedMaterial.at(0)->GetColor("_EmissionColor"); };
  const auto moths_shown = [&] { return moths->Particles.at(0).Renderer->IsEnabled(); };

  At(12);
  EXPECT_FALSE(light->IsEnabled());
  EXPECT_LT(emission().r, 0.01f);
  EXPECT_FALSE(moths_shown());

  At(21);
  EXPECT_TRUE(light->IsEnabled());
  EXPECT_NEAR(light->intensity, 1.8f, 1e-3f);
  EXPECT_GT(emission().r, 0.9f);
  EXPECT_TRUE(moths_shown());

  // Morning comes after the evening on purpose: the light and the moths were on, so this proves
  // that they are switched off again.
  At(7);
  EXPECT_FALSE(light->IsEnabled());
  EXPECT_FALSE(moths_shown());
}

}  // namespace
}  // namespace qx
