#include "map/map_unit_controller.h"
#include "core/game_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "map/big_map/big_map_view.h"
#include "map/compass_controller.h"
#include "map/map_items.h"
#include "tests/units/units_test.h"

namespace qx {

// On the minimap's marker: the first time that a copy of it is shown, the entries change under the frame's
// walk, as a script that it reached might change them.
struct EntryChanger : Component {
  void OnEnable() override {
    if (std::exchange(changed, true)) return;
    MapUnitController::OnUnitDestroy("later");
    MapUnitController::OnOtherUnitCreate("added", 2, {1020, 0, 1000}, true, false, false, true, -1, 1000);
  }
  static inline bool changed = false;
};
QX_TYPE(EntryChanger, Component) {}

namespace {

// The registry with a local player, the minimap's and the compass's templates, and what it reported.
class MapUnits : public UnitsTest {
 protected:
  MapUnits() {
    SceneObject& minimap = SceneObject::Create("MiniMap");
    mini_ = &Marker("Marker", minimap);
    SceneObject& compass = SceneObject::Create("Compass");
    compass_ = &Marker("Marker", compass);
    MapUnitController::InitUnitController(50, 3);
    MapUnitController::InitMiniMapData(
        [this](std::vector<Handle<MapItemComponent>>* markers) { reported_ += markers->size(); }, nullptr,
        nullptr, mini_, 100, 50);
    MapUnitController::InitCompassData(compass_, nullptr);
  }

  static SceneObject& Marker(const char* name, SceneObject& parent) {
    SceneObject& marker = SceneObject::Create(name, &parent);
    SceneObject& part = SceneObject::Create("Parent", &marker);
    SceneObject::Create("Icon", &part).AddComponent<UiImage>();
    SceneObject::Create("Effect", &part).SetActive(false);
    SceneObject::Create("Text", &marker).AddComponent<UiText>();
    marker.SetActive(false);
    return marker;
  }

  LocalCharactor& Player(const Vector3& position) {
    LocalCharactor& player = Create<LocalCharactor>(1, Model(kSkeleton), position);
    player.SetPosition(position);
    MapUnitController::OnUnitCreate(&player, player.Guid(), 1, true, false, false, true, -1, 1000);
    return player;
  }
  static std::shared_ptr<MapItem> Entry(const std::string& id) {
    const auto found = MapUnitController::UnitBases.find(id);
    return found != MapUnitController::UnitBases.end() ? found->second : nullptr;
  }

  Handle<SceneObject> mini_, compass_;
  size_t reported_ = 0;
};

TEST_F(MapUnits, MarkNothingWithoutALocalPlayer) {
  MapUnitController::OnOtherUnitCreate("camp", 2, {0, 0, 0}, true, true, false, true, -1, 1000);
  Step(3);
  EXPECT_FALSE(Entry("camp")->MiniMapItemObj);
  EXPECT_FALSE(Entry("camp")->CompassItemObj);
  EXPECT_EQ(reported_, 0u);
}

TEST_F(MapUnits, PlaceThePlayerInTheMiddleAndOthersByTheirOffsetInsideTheWindow) {
  LocalCharactor& player = Player({1000, 0, 1000});
  player.SetFaceYaw(90000);
  MapUnitController::OnOtherUnitCreate("edge", 2, {1100, 0, 1000}, true, false, false, true, -1, 1000);
  MapUnitController::OnOtherUnitCreate("beyond", 2, {1000, 0, 1050.5f}, true, false, false, true, -1, 1000);
  MapUnitController::OnOtherUnitCreate("hidden", 3, {1010, 0, 1010}, true, false, false, true, -1, 1000);
  MapUnitController::OnSignFilterChange({3});
  Step(2);  // The player's marker comes to the front again after the others' first placing.
  ASSERT_TRUE(Entry("1")->MiniMapItemObj);
  EXPECT_TRUE(Entry("1")->IsMainActor);
  SceneObject& own = Entry("1")->MiniMapItemObj->Object();
  EXPECT_THAT(own.LocalPosition(), IsNear(kZero));
  EXPECT_NEAR(own.LocalEulerAngles().z, 270, 1e-3f);
  EXPECT_EQ(own.SiblingIndex(), own.Parent()->ChildCount() - 1);
  ASSERT_TRUE(Entry("edge")->MiniMapItemObj);  // Exactly the window's half width away.
  EXPECT_THAT(Entry("edge")->MiniMapItemObj->Object().LocalPosition(), IsNear(Vector3(163.84f, 0, 0)));
  EXPECT_FALSE(Entry("beyond")->MiniMapItemObj);
  EXPECT_FALSE(Entry("hidden")->MiniMapItemObj);
  EXPECT_EQ(reported_, 2u);  // In the first frame.

  // Moving away gives the marker back to its pool, and the next one to come in takes it.
  const Handle<MapItemComponent> edge = Entry("edge")->MiniMapItemObj;
  player.SetPosition({990, 0, 1000});
  Step();
  EXPECT_FALSE(Entry("edge")->MiniMapItemObj);
  EXPECT_FALSE(edge->Object().IsActiveSelf());
  player.SetPosition({990, 0, 1005});
  Step();
  EXPECT_EQ(Entry("beyond")->MiniMapItemObj, edge);
  EXPECT_TRUE(edge->Object().IsActiveSelf());

  // The local player's entry is never removed by its id.
  MapUnitController::OnUnitDestroy("1");
  EXPECT_TRUE(Entry("1"));
}

TEST_F(MapUnits, AnEntryAddedDuringTheFramesWalkIsPlacedInItAndOneRemovedIsNot) {
  mini_->AddComponent<EntryChanger>();
  // Pooled entries for the three to come, so that the one added does not take the removed one's.
  for (const char* id : {"a", "b", "c"}) {
    MapUnitController::OnOtherUnitCreate(id, 2, {1000, 0, 1000}, true, false, false, true, -1, 1000);
  }
  for (const char* id : {"a", "b", "c"}) MapUnitController::OnUnitDestroy(id);
  Player({1000, 0, 1000});
  MapUnitController::OnOtherUnitCreate("later", 2, {1010, 0, 1000}, true, false, false, true, -1, 1000);
  const std::shared_ptr<MapItem> later = Entry("later");
  Step();
  EXPECT_TRUE(EntryChanger::changed);  // At the player's marker, which comes first.
  EXPECT_FALSE(Entry("later"));
  EXPECT_FALSE(later->MiniMapItemObj);
  ASSERT_TRUE(Entry("added"));
  EXPECT_NE(Entry("added"), later);
  EXPECT_TRUE(Entry("added")->MiniMapItemObj);
  EXPECT_EQ(reported_, 2u);
  Step();  // The walk of the next frame knows the new order.
  EXPECT_TRUE(Entry("added")->MiniMapItemObj);
  EXPECT_EQ(reported_, 2u);
}

TEST_F(MapUnits, ShowAMarkerThatCouldNotBeMadeOnceItCanAndLendTheLiveList) {
  Player({1000, 0, 1000});
  std::vector<Handle<MapItemComponent>>* lent = nullptr;
  const auto init = [&](Handle<SceneObject> templ) {
    MapUnitController::InitMiniMapData(
        [&](std::vector<Handle<MapItemComponent>>* markers) { lent = markers; }, nullptr, nullptr, templ, 100,
        50);
  };
  init(nullptr);  // No template yet.
  MapUnitController::OnOtherUnitCreate("near", 2, {1010, 0, 1000}, true, false, false, true, -1, 1000);
  Step();
  EXPECT_FALSE(Entry("near")->MiniMapItemObj);
  EXPECT_FALSE(Entry("near")->IsInMiniMap);
  init(mini_);
  Step();
  EXPECT_TRUE(Entry("near")->MiniMapItemObj);
  ASSERT_EQ(lent, &MapUnitController::MiniMapRefreshObjList);
  EXPECT_TRUE(lent->empty());  // Emptied once the scripts had it.
}

// A report's receiver that registers a sign again, so that the scripts restyle its marker, hands that marker
// to the very list that it has been lent: the marker is reported once more by the next report.
TEST_F(MapUnits, KeepForTheNextReportTheMarkersThatAReportAddsToItsOwnList) {
  Player({1000, 0, 1000});
  Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
  SceneObject& layer = SceneObject::Create("Layer", canvas.Object());
  layer.AddComponent<UiRect>().SetSize({1024, 1024});
  auto& info = layer.AddComponent<MapInfo>();
  info.MapUIWidth = info.MapUIHeight = 1024;
  BigMapView& view = canvas.Object().AddComponent<BigMapView>();
  view.MapsObj.emplace_back(&info);
  view.MapSizeSlider = &SceneObject::Create("Zoom", canvas.Object()).AddComponent<UiSlider>();
  view.Init(nullptr, nullptr, nullptr, 0, 0, 0, 0);
  SceneObject& markers = SceneObject::Create("BigMap");
  // The special sign shows on the big map wherever it lies.
  const auto sign = [] {
    MapUnitController::OnSignCreate("camp", {1000, 0, 1200}, 2, false, false, false, true, -1, 1000, true);
  };
  std::vector<std::vector<Handle<BigMapItemComponent>>> reports;
  MapUnitController::InitBigMapData(
      nullptr, nullptr,
      [&](std::vector<Handle<BigMapItemComponent>>* list) {
        reports.push_back(*list);
        if (reports.size() == 1) sign();
      },
      nullptr, &Marker("Unit", markers), &Marker("Sign", markers), &Marker("Preset", markers), &view);
  sign();
  MapUnitController& maps = *MapUnitController::_MapUnitController;
  maps.OnBigMapUpdate();
  ASSERT_EQ(reports.size(), 1u);
  const Handle<BigMapItemComponent> marker =
      MapUnitController::CustomSignList.find("camp")->second->BigMapItemSignObj;
  ASSERT_TRUE(marker);
  EXPECT_THAT(reports[0], ElementsAre(marker));
  maps.OnBigMapUpdate();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_THAT(reports[1], ElementsAre(marker));
  maps.OnBigMapUpdate();
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(MapUnits, GiveTheCompassBearingsClockwiseFromNorth) {
  Player({1000, 0, 1000});
  const struct {
    const char* id;
    Vector3 position;
    float bearing;
  } cases[] = {{"north", {1000, 0, 1200}, 360},
               {"east", {1300, 0, 1000}, 90},
               {"south", {1000, 0, 900}, 180},
               {"west", {900, 0, 1000}, 270}};
  for (const auto& [id, position, bearing] : cases)
    MapUnitController::OnSignCreate(id, position, 2, false, true, true, true, -1, 1000, false);
  Step();
  for (const auto& [id, position, bearing] : cases) {
    SCOPED_TRACE(id);
    const CompassSignInfo* sign = FindValue(CompassController::CompassSignSceneObjectList, std::string(id));
    ASSERT_TRUE(sign);
    EXPECT_NEAR(sign->Angle, bearing, 1e-3f);
  }
  const Handle<MapItemComponent> east =
      MapUnitController::CustomSignList.find("east")->second->CompassItemObj;
  EXPECT_EQ(east->DisText()->text, "300");
  MapUnitController::OnSignDestroy("east");
  EXPECT_FALSE(FindValue(CompassController::CompassSignSceneObjectList, std::string("east")));
  EXPECT_FALSE(east->IsValid);
}

TEST_F(MapUnits, AskOnceToDeleteTheSpecialSignSomeSecondsAfterItIsReached) {
  // The scripts' route to the server, as the test's own.
  Script(
      "package.loaded['Network.NetworkProxy'] = true sent = {} "
      "function SendNetworkMessageFromHost(t, c, m) table.insert(sent, t .. ':' .. c .. ':' .. m._flag_id) "
      "end");
  GameManager::StartGameManager();
  Player({1000, 0, 1000});
  MapUnitController::OnSignCreate("77", {1000, 0, 1040}, 5, false, true, false, true, -1, 1000, true);
  Step();
  const Handle<MapItemComponent> marker = MapUnitController::SpecialSignItem->CompassItemObj;
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->Effect()->IsActiveSelf());
  Step(149);  // Just short of three seconds.
  EXPECT_EQ(Script("return #sent").As<int>(), 0);
  Step(10);
  EXPECT_EQ(Script("return table.concat(sent, ' ')").ToText(), "68:3:77");
  EXPECT_TRUE(MapUnitController::SpecialSignItem);  // Until the server's answer removes it.
  Step(300);
  EXPECT_EQ(Script("return #sent").As<int>(), 1);
}

TEST_F(MapUnits, AskForEachLaterSpecialSignOnlyOnceItIsReached) {
  Script(
      "package.loaded['Network.NetworkProxy'] = true sent = {} "
      "function SendNetworkMessageFromHost(t, c, m) table.insert(sent, m._flag_id) end");
  GameManager::StartGameManager();
  Player({1000, 0, 1000});
  const auto sent = [this] { return Script("return table.concat(sent, ' ')").ToText(); };
  const auto place = [](const char* id, float z, bool special) {
    MapUnitController::OnSignCreate(id, {1000, 0, z}, 5, false, true, false, true, -1, 1000, special);
  };

  // The first flag is reached and deleted by the server; the next one takes its pooled entry.
  place("77", 1040, true);
  Step(160);
  EXPECT_EQ(sent(), "77");
  MapUnitController::OnSignDestroy("77");
  place("78", 1010, true);
  Step(160);
  EXPECT_EQ(sent(), "77 78");

  // One placed far away while the reached one waits is not deleted in its stead.
  MapUnitController::OnSignDestroy("78");
  place("79", 1020, true);
  Step(50);
  place("80", 3000, true);
  Step(200);
  EXPECT_EQ(sent(), "77 78");

  // Nor one that the scripts register again as an ordinary sign before the delay ends.
  place("81", 1000, true);
  Step(50);
  place("81", 1000, false);
  EXPECT_FALSE(MapUnitController::SpecialSignItem);
  Step(200);
  EXPECT_EQ(sent(), "77 78");
}

TEST_F(MapUnits, StartFromEmptyListsAndPoolsAfterAClear) {
  Player({1000, 0, 1000});
  MapUnitController::OnOtherUnitCreate("near", 2, {1010, 0, 1000}, true, false, false, true, -1, 1000);
  Step();
  MapUnitController::OnSignCreate("camp", {1000, 0, 1200}, 2, false, true, false, true, -1, 1000, false);
  Step();
  ASSERT_TRUE(FindValue(CompassController::CompassSignSceneObjectList, std::string("camp")));
  MapUnitController::OnUnitDestroy("near");
  EXPECT_EQ(MapItemCacheManager::MiniMapUnitItemCache.size(), 1u);
  MapUnitController::Clear();
  EXPECT_TRUE(CompassController::CompassSignSceneObjectList.empty());
  EXPECT_TRUE(MapUnitController::UnitBases.empty());
  EXPECT_TRUE(MapItemCacheManager::MiniMapUnitItemCache.empty());
  EXPECT_FALSE(MapUnitController::IsMiniMapInit);
  Step();  // Nothing is placed until the minimap is given again.
}

}  // namespace
}  // namespace qx
