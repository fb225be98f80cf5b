/*
 * Checks the life of map markers: taken from a pool, given an icon or a selection, handed back and
 * taken again. Template builds a marker with the named child parts and its component, and
 * MapItemCacheManager supplies markers made from it, one pool to each item type. The tests mostly
 * compare a marker's state before RecycleObj with its state after the next GetPoolObj, since
 * whatever survives there would show on an unrelated item. The last test covers the script table
 * of massed instances instead.
 */
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/image.h"
#include "map/map_items.h"
#include "map/map_unit_controller.h"
#include "resources/resource_manager.h"
#include "resources/sync_catalog.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using MapMarkers = EngineTest;

// As the map unit controller makes them ready: with the marker's component.
template <class T>
SceneObject& Template(const char* name) {
  // The marker gets a parent of its own because pooled markers are placed beside their template,
  // under the same parent.
  SceneObject& marker = SceneObject::Create(name, &SceneObject::Create("Markers"));
  SceneObject& part = SceneObject::Create("Parent", &marker);
  SceneObject::Create("Icon", &part).AddComponent<UiImage>();
  SceneObject::Create("SignIcon", &part).AddComponent<UiImage>();
  SceneObject::Create("IconText", &part).AddComponent<UiText>();
  marker.AddComponent<T>();
  return marker;
}

TEST_F(MapMarkers, ComeBackFromTheirPoolWithTheirPartsAndAFreshPose) {
  SceneObject& templ = Template<BigMapItemComponent>("Marker");
  const Handle<BigMapItemComponent> marker =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapUnit, &templ);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->Object().Parent(), templ.Parent());
  ASSERT_TRUE(marker->mIcon && marker->mParent && marker->mIconText);
  const Handle<UiImage> icon = marker->mIcon;
  marker->SetPos({5, 6, 0});
  marker->Object().SetLocalScale({2, 2, 2});
  // RecycleObj takes the base component's handle, so the marker's own handle is wrapped anew. The
  // item type must be the one it was taken with, or it lands in another pool.
  MapItemCacheManager::RecycleObj(E_MapItemType::BigMapUnit, Handle<MapItemComponentBase>(marker.Get()));
  EXPECT_FALSE(marker->Object().IsActiveSelf());
  EXPECT_FALSE(marker->IsValid);
  const Handle<BigMapItemComponent> again =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapUnit, &templ);
  // The very same component returns, so a handle kept after recycling may come to point at another
  // item's marker. IsValid is false only while the marker rests in the pool.
  EXPECT_EQ(again, marker);
  EXPECT_EQ(again->mIcon, icon);
  EXPECT_THAT(again->Object().LocalPosition(), IsNear(kZero));
  EXPECT_THAT(again->Object().LocalScale(), IsNear(kOne));
  EXPECT_TRUE(again->IsValid);
}

TEST_F(MapMarkers, APresetSignGivenBackStaysOnWithAClearIcon) {
  SceneObject& templ = Template<MapPreItemComponent>("PreSign");
  const Handle<MapPreItemComponent> sign =
      MapItemCacheManager::GetPoolObj<MapPreItemComponent>(E_MapItemType::PreSign, &templ);
  ASSERT_TRUE(sign && sign->mIcon);
  // For a preset sign the part that gets scaled is the icon's own object, not the child called
  // Parent.
  EXPECT_EQ(sign->mParent.Get(), &sign->mIcon->Object());
  MapItemCacheManager::RecycleObj(E_MapItemType::PreSign, Handle<MapItemComponentBase>(sign.Get()));
  // Unlike other markers, a recycled preset sign is not switched off. Only its icon's alpha of 0
  // hides it, so its active state does not tell whether it is in use.
  EXPECT_TRUE(sign->Object().IsActiveSelf());
  EXPECT_EQ(sign->mIcon->color.a, 0);
}

TEST_F(MapMarkers, ASelectedSignGrowsAndShrinksBackInAFifthOfASecond) {
  SceneObject& templ = Template<BigMapItemComponent>("Sign");
  const Handle<BigMapItemComponent> sign =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapSign, &templ);
  sign->Object().SetActive(true);
  sign->OnSelectedSignStyle(3, "Camp");
  EXPECT_TRUE(sign->IsSelected);
  EXPECT_EQ(sign->mIconText->text, "Camp");
  // Twelve steps cover the whole run, and it ends exactly on the target scale, so the comparison
  // needs no tolerance.
  Step(12);
  EXPECT_EQ(sign->GetParentScale(), 3);
  sign->OnCancelSelectedSignStyle();
  EXPECT_TRUE(sign->IsSelected);  // Until the way back ends.
  Step(12);
  EXPECT_EQ(sign->GetParentScale(), 1);
  EXPECT_FALSE(sign->IsSelected);
}

TEST_F(MapMarkers, ComeBackFromTheirPoolsWithNothingOfTheirLastUse) {
  // A marker given back while selected scales with the zoom again once it is taken anew.
  SceneObject& templ = Template<BigMapItemComponent>("Sign");
  const Handle<BigMapItemComponent> sign =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapSign, &templ);
  sign->Object().SetActive(true);
  sign->OnSelectedSignStyle(3, "Camp");
  // Three steps stop in the middle of the growth, so the marker is recycled with its run
  // unfinished.
  Step(3);
  MapItemCacheManager::RecycleObj(E_MapItemType::BigMapSign, Handle<MapItemComponentBase>(sign.Get()));
  const Handle<BigMapItemComponent> again =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapSign, &templ);
  ASSERT_EQ(again, sign);
  EXPECT_FALSE(again->IsSelected);
  again->Object().SetActive(true);
  // No particular scale is demanded here, only that it stays the same during the steps that would
  // have finished the old run.
  const float scale = again->GetParentScale();
  Step(12);  // What was left of the run does not go on.
  EXPECT_EQ(again->GetParentScale(), scale);

  // An entry's distance labels are written afresh.
  const std::shared_ptr<MapItem> item = MapItemCacheManager::GetPoolItem();
  item->BigMapDistance = 12.5f;
  item->CompassDistance = 300;
  MapItemCacheManager::Recycle(item);
  const std::shared_ptr<MapItem> reused = MapItemCacheManager::GetPoolItem();
  // The pool hands out the same entry, so the zeros below come from a reset and not from a new
  // object.
  ASSERT_EQ(reused, item);
  EXPECT_EQ(reused->BigMapDistance, 0);
  EXPECT_EQ(reused->CompassDistance, 0);
}

TEST_F(MapMarkers, ShowTheIconAskedForLastWhateverOrderTheAnswersComeIn) {
  const std::string png(AsText(Image(2, 2, Color32::From(kWhite)).EncodePng()));
  UseContent({{"Icons/Far.png", png}, {"Icons/Near.png", png}});
  SyncCatalog::s_Initialized = true;
  // Loading this one beforehand, and holding on to it, is what lets SetIcon show it at once
  // further down, while the other icon is still loading.
  const Ref<Sprite> near = ResourceManager::LoadResourceSync<Sprite>("Icons/Near");
  ASSERT_TRUE(near);
  SceneObject& templ = Template<BigMapItemComponent>("Sign");
  const Handle<BigMapItemComponent> sign =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapSign, &templ);
  sign->SetIcon("Icons/Far", false);   // Loads for a while.
  sign->SetIcon("Icons/Near", false);  // Ready at once.
  EXPECT_EQ(sign->mIcon->sprite, near) << "immediate";
  const Handle<BigMapItemComponent> other =
      MapItemCacheManager::GetPoolObj<BigMapItemComponent>(E_MapItemType::BigMapSign, &templ);
  other->SetIcon("Icons/Far", false);
  // A second marker asks for the slow icon only to show when it has arrived. The first marker's
  // request for it was made earlier, and the extra steps leave time for its answer, which must not
  // replace the newer icon.
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(other->mIcon->sprite); }));
  Step(5);
  EXPECT_EQ(sign->mIcon->sprite, near);
}

TEST_F(MapMarkers, ARowOfMassedInstancesThatDoesNotParseIsRefused) {
  RunScript(
      "MapUnitController.InitGenericBrushResourceID({{MapId = 3, ResourcesID = '12', IsFowShow = true, "
      "ShowZoomMin = 0, ShowZoomMax = 300}}, 40)");
  ASSERT_EQ(MapUnitController::ResourcesIds.size(), 1u);
  // The script gives the ID as text, and it is stored as a number.
  EXPECT_EQ(MapUnitController::ResourcesIds[0].ResourceId, 12);
  EXPECT_EQ(MapUnitController::ResourceRange, 40);
  const std::string error = ErrorOf([&] {
    RunScript(
        "MapUnitController.InitGenericBrushResourceID({{MapId = 3, ResourcesID = 'tree', IsFowShow = true, "
        "ShowZoomMin = 0, ShowZoomMax = 300}}, 80)");
  });
  // The error has to name the offending field, so that the row can be found in the scripts' data.
  EXPECT_THAT(error, HasSubstr("ResourcesID"));
  // A refused call changes nothing here: the range stays at the 40 of the last good call instead
  // of taking the 80 passed with the bad row.
  EXPECT_EQ(MapUnitController::ResourceRange, 40);
}

}  // namespace
}  // namespace qx
