/*
 * Checks a switcher that groups a model's parts by the digit after "lod" in their names and shows
 * one group at a time. A test builds a small tree of parts that share one material, hands it to
 * InitLods, asks for levels with UseLod and reads the outcome back from the parts: active flag,
 * position, material, bones and shadows. Groups last from InitLods to Reset.
 */
#include "render/view/visual_lod_switcher.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class LodSwitcher : public EngineTest {
 protected:
  // A model whose parts are named so.
  SceneObject& Model(std::initializer_list<const char*> parts) {
    SceneObject& model = SceneObject::Create("Model");
    for (const char* name : parts) {
      SceneObject& part = SceneObject::Create(name, model);
      // InitLods is expected to move a grouped part to the origin, which a part created there
      // could not show.
      part.SetPosition({1, 2, 3});
      part.AddComponent<SkinnedMeshRenderer>().materials = {shared_};
    }
    return model;
  }
  static bool Shown(SceneObject& model, const char* part) { return model.Find(part)->IsActiveSelf(); }
  static const SkinnedMeshRenderer& Renderer(SceneObject& model, const char* part) {
    return *model.Find(part)->GetComponent<SkinnedMeshRenderer>();
  }

  Ref<Material> shared_ = MakeAsset<Material>(Shader::BuiltIn("lit"));
  VisualLodSwitcher switcher_;
};

TEST_F(LodSwitcher, LevelsAreTheDigitsThatOccurInAnyCase) {
  SceneObject& model = Model({"Body_LOD0", "hair_lod0", "Body_Lod2", "Body_Lod", "Cape"});
  switcher_.InitLods(&model, false);
  EXPECT_TRUE(Shown(model, "Body_LOD0") && Shown(model, "hair_lod0"));
  EXPECT_FALSE(Shown(model, "Body_Lod2"));
  EXPECT_TRUE(Shown(model, "Body_Lod") && Shown(model, "Cape"));  // Not the switcher's.
  EXPECT_THAT(model.Find("Body_Lod2")->LocalPosition(), IsNear(kZero));
  EXPECT_EQ(switcher_.GetSkinnedMeshByLodIndex(0)->size(), 2u);
  // The index is the digit in the name; a digit that no part carries gives null, not an empty
  // list.
  EXPECT_EQ(switcher_.GetSkinnedMeshByLodIndex(1), nullptr);
  EXPECT_EQ(switcher_.GetSkinnedMeshByLodIndex(2)->size(), 1u);

  // The second group is digit 2, and the level asked for sets the quality.
  switcher_.UseLod(EViewLOD::LOD2);
  EXPECT_EQ(switcher_.GetCurrentLOD(), 1);
  EXPECT_TRUE(Shown(model, "Body_Lod2"));
  EXPECT_FALSE(Shown(model, "Body_LOD0"));
  // Cape belongs to no group, yet its renderer follows the quality of the level.
  EXPECT_EQ(Renderer(model, "Cape").bones_per_vertex, 1);
  EXPECT_EQ(Renderer(model, "Cape").shadows, ShadowCasting::Off);

  switcher_.UseLod(EViewLOD::InVisible);
  EXPECT_EQ(switcher_.GetCurrentLOD(), -1);
  EXPECT_FALSE(Shown(model, "Body_Lod2") || Shown(model, "Body_LOD0"));
  // Digits 0 and 2 make groups 0 and 1, so LOD1 and LOD2 both show Body_Lod2. They differ in
  // quality: two bones with shadows here, one bone without them under LOD2.
  switcher_.UseLod(EViewLOD::LOD1);
  EXPECT_TRUE(Shown(model, "Body_Lod2"));
  EXPECT_EQ(Renderer(model, "Body_LOD0").bones_per_vertex, 2);
  EXPECT_EQ(Renderer(model, "Body_LOD0").shadows, ShadowCasting::On);
}

TEST_F(LodSwitcher, AModelWithoutLevelsIsLeftAlone) {
  SceneObject& model = Model({"Body", "Body_Lod"});
  switcher_.InitLods(&model, true);
  switcher_.UseLod(EViewLOD::LOD2);
  EXPECT_EQ(switcher_.GetCurrentLOD(), -1);
  EXPECT_EQ(Renderer(model, "Body").bones_per_vertex, 0);
  EXPECT_EQ(Renderer(model, "Body").SharedMaterial(), shared_);
}

TEST_F(LodSwitcher, CopiedMaterialsGoAndTheSharedOnesComeBackOnReset) {
  SceneObject& model = Model({"a_lod0", "b_lod0", "a_lod1"});
  switcher_.InitLods(&model, true);
  const Ref<Material> copy = Renderer(model, "a_lod0").SharedMaterial();
  EXPECT_NE(copy, shared_);
  EXPECT_EQ(Renderer(model, "a_lod1").SharedMaterial(), copy);  // One copy for all that shared it.
  EXPECT_EQ(copy->queue, -1);
  switcher_.InitLods(&model, true);  // Ignored while it has groups.
  EXPECT_EQ(Renderer(model, "a_lod0").SharedMaterial(), copy);

  switcher_.Reset();
  // The test still holds this reference, so it turns false because Reset destroyed the material,
  // not because the last holder let go.
  EXPECT_FALSE(copy);
  EXPECT_EQ(Renderer(model, "b_lod0").SharedMaterial(), shared_);
  EXPECT_TRUE(Shown(model, "a_lod0") && Shown(model, "a_lod1"));
  EXPECT_EQ(switcher_.GetCurrentLOD(), -1);
}

}  // namespace
}  // namespace qx
