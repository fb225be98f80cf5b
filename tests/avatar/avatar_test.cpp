/*
 * Follows a character's avatar through its life: parts are loaded onto a skeleton, replaced,
 * parked and worn by another character, while face, build and skin colour are driven through
 * BakeBlendShape. The small helpers reach a unit's AvatarVisual and the BoneBinder on its main
 * object; the binder tells which part sits in which slot. Most tests load a unit first, change one
 * thing, step the frames it needs and then look at bones, materials or renderer flags.
 */
#include "avatar/bake_blend_shape.h"
#include "avatar/body_part_identify.h"
#include "avatar/bone_binder.h"
#include "engine/animation/spring_bone.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

using Avatars = UnitsTest;

// Slots count from 1, and the same numbers are used to look a part up and to remove it.
constexpr int kHeadSlot = 1, kFeetSlot = 5;

// The cast is unchecked, so the unit must be one whose visual is an AvatarVisual, as the
// characters here are.
AvatarVisual& AvatarOf(UnitBase& unit) { return static_cast<AvatarVisual&>(*unit.GetUnitVisual()); }
// Needs a unit that has its main object already, so call it only after the unit was loaded.
BoneBinder& BinderOf(UnitBase& unit) { return *unit.MainObj()->GetComponent<BoneBinder>(); }

// A worn part must be driven by the wearer's bones and by none of its own. The part may itself
// hang below the skeleton, where its own bones would pass the first test, hence the second. Empty
// lists are refused explicitly because all_of is true for them.
bool FollowsSkeleton(const BodyPartIdentify& part, const SceneObject& skeleton) {
  return !part.Skins().empty() && std::ranges::all_of(part.Skins(), [&](const BodyPartIdentify::Skin& skin) {
    const auto& bones = skin.renderer->bones;
    return !bones.empty() && std::ranges::all_of(bones, [&](const Handle<SceneObject>& bone) {
      return bone && bone->IsWithin(skeleton) && !bone->IsWithin(part.Object());
    });
  });
}

TEST_F(Avatars, AReplacedPartIsParkedAndWornByTheNextCharacter) {
  Charactor& first = Character(1);
  EXPECT_TRUE(BinderOf(first).IsInitPartReady());
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_TRUE(FollowsSkeleton(*BinderOf(first).GetCurBodyPart(slot), *first.MainObj()));

  // The handle is taken before the swap, so it goes on naming the old head after another takes its
  // slot.
  const Handle<BodyPartIdentify> head = BinderOf(first).GetCurBodyPart(kHeadSlot);
  AvatarOf(first).AddNewAvatarPart(Part("Head"));
  Load(first);
  EXPECT_NE(BinderOf(first).GetCurBodyPart(kHeadSlot), head);
  // The replaced head is switched off but still alive, which lets the second character below
  // receive the very same object, bound to its own bones.
  EXPECT_FALSE(head->Object().IsActiveInHierarchy());

  Charactor& second = Character(2);
  EXPECT_EQ(BinderOf(second).GetCurBodyPart(kHeadSlot), head);
  EXPECT_TRUE(FollowsSkeleton(*head, *second.MainObj()));
  EXPECT_EQ(head->Object().Layer(), GameLayer::LAYER_PLAYER);
}

TEST_F(Avatars, MissingAndRemovedPartsDoNotHoldTheAvatarUp) {
  CreateUnitModelInfoCollection models = Model("Nowhere");
  // The fallback path supplies the skeleton in place of the root model that was asked for.
  models.Get(0)->DefaultModelPath = kSkeleton;
  for (const char* part : {"Head", "Tail", "Feet"}) models.Add(Part(part), "", false);
  models.RemoveAt(3);
  // The count reads 3 although Head and Tail are the only parts left behind the root entry, so an
  // avatar that waited for this many parts would never become valid.
  EXPECT_EQ(models.PartModelCount, 3);
  Charactor& unit = Load(Create<Charactor>(1, models));
  // Drops the errors that the load logged; this test looks only at whether the avatar gets ready.
  TakeErrors();
  EXPECT_TRUE(AvatarOf(unit).IsAvatarValid());
  EXPECT_TRUE(BinderOf(unit).GetCurBodyPart(kHeadSlot));
}

TEST_F(Avatars, ScriptsIndexModelListsWithinTheirBounds) {
  // Script indices start at 0, so with two entries both -1 and 2 lie outside: writes and removals
  // there do nothing and reads give nil. Writing nil inside the bounds empties the entry but keeps
  // its place, so the count stays 2.
  EXPECT_TRUE(RunScript(R"(
    local models = CreateUnitModelInfoCollection.New()
    models:Add('root', '', true) models:Add('part', '', false)
    local root, part = models[0], models[1]
    for _, index in ipairs{-1, 2} do models[index] = root models:RemoveAt(index) assert(models[index] == nil) end
    assert(models.Count == 2 and models[1] == part)
    models[1] = root
    assert(models:MoveNext() and models:MoveNext() and models.Current == root and not models:MoveNext())
    models[1] = nil
    return models.Count == 2 and models[1] == nil)")
                  .As<bool>());
}

TEST_F(Avatars, AnEntrySetToNoneIsSkipped) {
  CreateUnitModelInfoCollection models = Model(kSkeleton);
  models.Add(Part("Head"), "", false);
  models.Add(Part("Feet"), "", false);
  // The entry stays in the list as a null at index 2, and loading has to step over it and still
  // finish.
  models.Set(2, nullptr);
  Charactor& unit = Load(Create<Charactor>(1, models));
  EXPECT_TRUE(AvatarOf(unit).IsAvatarValid());
  EXPECT_TRUE(BinderOf(unit).GetCurBodyPart(kHeadSlot));
  EXPECT_FALSE(BinderOf(unit).GetCurBodyPart(kFeetSlot));
}

TEST_F(Avatars, AHungPartStaysOnAndBorrowsOnlyItsPresentSkeletonsColliders) {
  // Both skeletons have a Head bone with a collider of its own, so a collider found by name can be
  // traced to the skeleton it came from.
  const auto make_skeleton = []() -> BoneBinder& {
    SceneObject& root = SceneObject::Create("Skeleton");
    SceneObject::Create("Head", root).AddComponent<SpringBoneCollider>();
    return root.AddComponent<BoneBinder>();
  };
  BoneBinder &first = make_skeleton(), &second = make_skeleton();
  const Handle<SceneObject> hair = SceneObject::Create("Hair", first.Object());
  hair->AddComponent<BodyPartIdentify>().BindAssignBoneName = "Head";
  SpringBone& spring = hair->AddComponent<SpringBone>();
  // The second name matches no bone and must add no entry, not an empty one.
  spring.collider_names = {"Head", "Nowhere"};
  first.BodyPartIdentifyList = {hair};
  Step(2);
  ASSERT_TRUE(hair);
  // The part started directly under the skeleton's root and has been moved to the bone that it
  // names.
  EXPECT_EQ(hair->Parent(), first.GetTransformByName("Head"));

  second.TakeOnPart(hair);
  // Exactly one collider is left: the first skeleton's has been replaced, not added to.
  EXPECT_THAT(spring.colliders, ElementsAre(second.Object().GetComponentInChildren<SpringBoneCollider>()));
}

TEST_F(Avatars, FaceBuildAndSkinFollowTheirValues) {
  Charactor& unit = Create<Charactor>(1, CharacterModels());
  BakeBlendShape* face = nullptr;
  AvatarOf(unit).InitBakeBlendShape([&](BakeBlendShape* ready) { face = ready; });
  Load(unit);
  ASSERT_TRUE(face);

  const Handle<SceneObject> nose = BinderOf(unit).GetTransformByName("Lod0_Bip001_Face_Nose");
  // This call only records the value. The nose keeps its scale until the call without arguments
  // applies what was recorded and frames have run.
  face->UpdateFaceBones(4, 0.25f);
  EXPECT_FLOAT_EQ(nose->LocalScale().z, 1);
  face->UpdateFaceBones();
  Step(2);
  EXPECT_FLOAT_EQ(nose->LocalScale().z, 0.7f);
  // Index and value pairs are joined by underscores, and a bone without a value of its own reads
  // -1.
  EXPECT_EQ(face->GetFaceAssetsData(), "1:-1_2:-1_3:-1_4:0.25_5:-1");

  const avatar::BlendShape& body = *face->GetBlendShapeInfo(PartType::Upper);
  // At most one of the two weights is above zero in a row. The rows fit fat rising in a line from
  // 0 at -0.7 to 80 at 1, which gives 80 * 0.7 / 1.7 = 32.94 at 0. Thin fits a rise from 0 at -0.7
  // to 100 at -1, so -0.85 gives 50 and -2 is held at 100.
  const struct {
    float build, fat, thin;
  } builds[] = {{-2, 0, 100}, {-0.85f, 0, 50}, {0, 32.94f, 0}, {1, 80, 0}};
  for (const auto& [build, fat, thin] : builds) {
    face->UpdateFatThinFactor(build);
    EXPECT_NEAR(body.Render->BlendShapeWeight(body.FatBlendIndex), fat, 0.01f);
    EXPECT_NEAR(body.Render->BlendShapeWeight(body.ThinBlendIndex), thin, 0.01f);
  }

  face->UpdateBaseColor(kBlack);
  Step();
  // One frame takes the colour a tenth of the way to black, so 0.99 becomes 0.891.
  EXPECT_NEAR(body.Mat->GetColor("_BaseColor").r, 0.99f * 0.9f, 1e-3f);
  Units().RecycleUnit(&unit);
  // Recycling puts the bone back to its own scale, so the face's shape does not stay on the
  // skeleton.
  EXPECT_FLOAT_EQ(nose->LocalScale().z, 1);
}

// A settled fade is not written again, yet whatever else changes the material is undone in the next frame as
// it was while the fade ran.
TEST_F(Avatars, ASettledSkinColourStillWinsOverOtherWritesToItsMaterial) {
  Charactor& unit = Create<Charactor>(1, CharacterModels());
  BakeBlendShape* face = nullptr;
  AvatarOf(unit).InitBakeBlendShape([&](BakeBlendShape* ready) { face = ready; });
  Load(unit);
  ASSERT_TRUE(face);
  face->ColorSpeed = 1000;  // Each fade settles within a frame.
  face->Init();
  const Color skin{0.5f, 0.4f, 0.3f};
  face->UpdateBaseColor(skin);
  // Looked up afresh on each use, because the last change below puts another material in the
  // entry.
  const auto body = [&] { return face->GetBlendShapeInfo(PartType::Upper); };
  const Ref<Material> first = body()->Mat;
  Step(2);
  ASSERT_EQ(first->GetColor("_BaseColor"), skin);
  // The stamp moves with writes to the material, so an equal stamp two frames later shows that
  // none took place.
  const uint64_t settled = first->Stamp();
  Step(2);
  EXPECT_EQ(first->Stamp(), settled) << "the same colour was written again";

  // The order matters: the first four changes act on the first material, which the part no longer
  // uses once the last has replaced it.
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"its own colour", [&] { first->SetColor("_BaseColor", kWhite); }},
      {"another value", [&] { first->SetFloat("_SkinBlend", 0.5f); }},
      {"all values", [&] { first->Clear(); }},
      {"a copy of another's", [&] { static_cast<ShaderInputs&>(*first) = *Material::Default(); }},
      {"another material", [&] { body()->Mat = Material::Default()->Clone(); }},
  };
  for (const auto& [change, make] : changes) {
    make();
    Step();
    EXPECT_EQ(body()->Mat->GetColor("_BaseColor"), skin) << "after a change of " << change;
    Step();  // At rest again before the next change.
  }

  const Color darker{0.4f, 0.3f, 0.2f};
  face->UpdateBaseColor(darker);
  Step();
  EXPECT_EQ(body()->Mat->GetColor("_BaseColor"), darker);
}

// A fade comes to rest a little short of its goal when the share of a frame no longer moves it; a longer
// frame or a faster fade takes it on.
TEST_F(Avatars, ASkinColourAtRestMovesOnWithALongerFrameOrAFasterFade) {
  Charactor& unit = Create<Charactor>(1, CharacterModels());
  BakeBlendShape* face = nullptr;
  AvatarOf(unit).InitBakeBlendShape([&](BakeBlendShape* ready) { face = ready; });
  Load(unit);
  ASSERT_TRUE(face);
  const Color goal{0.3f, 0.3f, 0.3f};
  face->UpdateBaseColor(goal);
  const Ref<Material> material = face->GetBlendShapeInfo(PartType::Upper)->Mat;
  const auto shown = [&] { return material->GetColor("_BaseColor"); };
  Step(600);
  const Color rest = shown();
  ASSERT_NE(rest, goal) << "the fade came all the way, so this shows nothing";
  Step(3);
  // Three more frames leave the colour exactly equal, so it is at rest and not just moving slowly.
  ASSERT_EQ(shown(), rest);

  // A frame ten times as long covers a larger share of the remaining difference, enough to move
  // the colour again.
  Step(1, 10 * kFrame);
  const Color moved = shown();
  EXPECT_NE(moved, rest);
  Step(3, 10 * kFrame);
  // The speed is set on the part's own entry and takes effect in the next frame, without another
  // Init.
  face->GetBlendShapeInfo(PartType::Upper)->ColorSpeed = 1000;
  Step();
  EXPECT_EQ(shown(), goal);
}

// A face is usually set up before the first distance test has chosen the level that is then shown.
TEST_F(Avatars, TheBuildShowsAtEveryLevelOfDetail) {
  Charactor& unit = Create<Charactor>(1, CharacterModels());
  // The build is set inside the ready callback, which is registered before the load begins.
  AvatarOf(unit).InitBakeBlendShape([](BakeBlendShape* face) { face->UpdateFatThinFactor(1); });
  Load(unit);
  // Each skin is one level's mesh with weights of its own. The largest is compared, so the test
  // need not know where a mesh keeps its fat shape; 80 is the weight for a build of 1.
  for (const BodyPartIdentify::Skin& skin : BinderOf(unit).GetCurBodyPart(2)->Skins())
    EXPECT_FLOAT_EQ(std::ranges::max(skin.renderer->blend_shape_weights), 80)
        << skin.renderer->Object().Name();
}

TEST_F(Avatars, APartDestroyedWhileWornTakesItsMaterialCopiesWithIt) {
  Charactor& unit = Character(1);
  BodyPartIdentify& head = *BinderOf(unit).GetCurBodyPart(kHeadSlot);
  ASSERT_FALSE(head.Skins().empty());
  // The Ref does not keep the material usable: it turns false when the part destroys its copy.
  const Ref<Material> copy = head.Skins().front().renderer->SharedMaterial();
  ASSERT_TRUE(copy);
  head.Object().Destroy();
  Step();
  EXPECT_FALSE(copy);
}

TEST_F(Avatars, APartTakenOffGoesBackWithItsSharedMaterialsAndNoWearer) {
  Charactor& unit = Character(1);
  const Handle<BodyPartIdentify> head = BinderOf(unit).GetCurBodyPart(kHeadSlot);
  ASSERT_TRUE(head && !head->Skins().empty());
  // The handle outlives the removal because the part is parked, not destroyed, so the same
  // renderer can be examined before and after.
  const Handle<SkinnedMeshRenderer> renderer = head->Skins().front().renderer;
  const Ref<Material> copy = renderer->SharedMaterial();
  AvatarOf(unit).RemoveAvatarPart(kHeadSlot);
  Step();
  EXPECT_FALSE(BinderOf(unit).GetCurBodyPart(kHeadSlot));
  EXPECT_FALSE(head->Object().IsActiveInHierarchy());
  // The next wearer takes it from the cache as it was authored, and it no longer names this one.
  EXPECT_FALSE(copy);
  // The renderer has a material again although the copy is gone, so the shared one was put back
  // before the part was parked.
  EXPECT_TRUE(renderer->SharedMaterial());
  EXPECT_FALSE(head->Owner);
}

TEST_F(Avatars, TheFinestMeshesKeepPosingOffScreenWhileTheWearerIsBesideTheView) {
  // The view test needs a main camera, and this one is marked as such by its layer and tag.
  SceneObject& eye = SceneObject::Create("Camera");
  eye.SetLayer(GameLayer::LAYER_POSTPROCESSING);
  eye.SetTag(GameTag::MAIN_CAMERA);
  eye.AddComponent<Camera>();
  Charactor& unit = Character(1);
  BodyPartIdentify& head = *BinderOf(unit).GetCurBodyPart(kHeadSlot);
  const BodyPartIdentify& feet = *BinderOf(unit).GetCurBodyPart(kFeetSlot);
  // Collects the off-screen flag of each renderer in one level group of a part.
  const auto posing = [](const BodyPartIdentify& part, int group) {
    std::vector<bool> flags;
    for (const auto& renderer : *part.LodSwitcher.GetSkinnedMeshByLodIndex(group))
      flags.push_back(renderer->update_when_offscreen);
    return flags;
  };
  // The camera stays in one place and only turns, so the distance to the unit, and with it the
  // choice of level, does not change between looks.
  const auto look = [&](const Vector3& direction) {
    eye.SetPosition({0, 1, -10});
    eye.SetRotation(LookRotation(direction));
    Step(3);  // The view that the parts test is the one cached in the frame before.
  };

  // Each accepts an empty list, so without this check the tests below could pass with no renderer
  // at all.
  ASSERT_FALSE(posing(head, 1).empty());
  for (const auto& [direction, on] : {std::pair(kForward, true), std::pair(kBack, false)}) {
    look(direction);
    // Groups 0 and 1 follow the view together, while group 2 stays off whichever way the camera
    // looks.
    for (const BodyPartIdentify* part : {&std::as_const(head), &feet}) {
      EXPECT_THAT(posing(*part, 0), testing::Each(on)) << "looking " << (on ? "at" : "away");
      EXPECT_THAT(posing(*part, 1), testing::Each(on)) << "looking " << (on ? "at" : "away");
      EXPECT_THAT(posing(*part, 2), testing::Each(false));
    }
  }

  // A coarser level ends the test and leaves the last setting.
  look(kForward);
  // Only the head changes level. Its flag therefore stays on from the forward look, while the
  // feet, still tested, switch off when the camera turns away.
  head.SwitchLOD(EViewLOD::LOD1);
  look(kBack);
  EXPECT_THAT(posing(head, 0), testing::Each(true));
  EXPECT_THAT(posing(feet, 0), testing::Each(false));
}

}  // namespace
}  // namespace qx
