/*
 * Exercises the big map and the parts drawn on it: zoom layers, gestures, fog, picture tiles, grid
 * lines and ruler labels. A fixture builds a canvas with three layers, a gesture window and a zoom
 * slider; a test then calls Init, changes the slider, a layer's transform or the touches, and
 * reads back positions, active objects or the text its callbacks gathered. Parts that work on a
 * picture of their own are built inside their tests and called directly. Tile and glyph tests
 * supply their own content and have to step frames until loads in flight are done.
 */
#include "engine/assets/catalogue.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/image.h"
#include "engine/graphics/property_block.h"
#include "engine/input/input.h"
#include "map/big_map/big_map_operation_controller.h"
#include "map/big_map/big_map_view.h"
#include "map/big_map/map_icon_controller.h"
#include "map/big_map/map_line_controller.h"
#include "map/big_map/map_text_controller.h"
#include "map/map_controller.h"
#include "map/map_items.h"
#include "render/view/fow_manager.h"
#include "resources/resource_manager.h"
#include "resources/sync_catalog.h"
#include "tests/support/engine_test.h"
#include "ui/extend/slider_extend.h"

namespace qx {
namespace {

// Three layers of 1024, 2048 and 4096 units, each from scale 1 to 2, in a window of 1570 by 990, and a slider
// from 0 to 3.
class BigMap : public EngineTest {
 protected:
  BigMap() {
    SceneObject& window = SceneObject::Create("Window", canvas_.Object());
    window.AddComponent<UiRect>().SetSize({1570, 990});
    window.AddComponent<UiImage>();
    gestures_ = &window.AddComponent<BigMapOperationController>();
    SceneObject& layers = SceneObject::Create("Layers", &window);
    layers.AddComponent<UiRect>().SetSize({0, 0});
    for (int i = 0; i < 3; ++i) {
      SceneObject& layer = SceneObject::Create(fmt::format("Layer{}", i + 1), &layers);
      // Each layer is twice as wide as the one before: 1024, 2048, 4096. A layer at scale 2 is
      // therefore as large as the next at scale 1.
      const float side = 1024.0f * static_cast<float>(1 << i);
      layer.AddComponent<UiRect>().SetSize({side, side});
      auto& info = layer.AddComponent<MapInfo>();
      // The map's own size has to agree with the rectangle's, since positions are converted with
      // one and drawn with the other.
      info.MapUIWidth = info.MapUIHeight = side;
      view_.MapsObj.emplace_back(&info);
    }
    SceneObject& zoom = SceneObject::Create("Zoom", canvas_.Object());
    slider_ = &zoom.AddComponent<UiSlider>();
    slider_->max_value = 3;
    view_.MapSizeSlider = slider_;
  }
  void Init(float defaultScale = 0) {
    // The callbacks append a word with rounded coordinates and a closing space to heard_, so tests
    // can compare order and number as plain text.
    view_.Init(
        [this](Vector3 world) { heard_ += fmt::format("double {:.0f} {:.0f} ", world.x, world.z); },
        [this](Vector3 world, Vector2) { heard_ += fmt::format("single {:.0f} {:.0f} ", world.x, world.z); },
        [this] { heard_ += "hide "; }, 150, 0, defaultScale, 0);
    Step();
  }
  // Layers are numbered from 1, the list from 0.
  SceneObject& Layer(int number) const { return view_.MapsObj[number - 1]->Object(); }

  // Members are initialised in this order, before the constructor's body: the view is added to the
  // canvas's object, so the canvas has to come first.
  Canvas& canvas_ = SceneObject::Create("Canvas").AddComponent<Canvas>();
  BigMapView& view_ = canvas_.Object().AddComponent<BigMapView>();
  BigMapOperationController* gestures_ = nullptr;
  UiSlider* slider_ = nullptr;
  std::string heard_;
};

TEST_F(BigMap, ASliderValueChoosesTheLayerAndItsScale) {
  Init();
  EXPECT_EQ(view_.GetCurrentMapIndex(), 3);
  // The whole part of the value picks the layer and the fraction is added to scale 1: 1.5 gives
  // layer 2 at 1.5, and 0.25 gives layer 1 at 1.25. The end value 3 has no fourth layer to go to
  // and stays on layer 3 at scale 2.
  const struct {
    float value;
    int layer;
    float scale;
  } cases[] = {{3, 3, 2}, {1, 2, 1}, {1.5f, 2, 1.5f}, {0.25f, 1, 1.25f}};
  for (const auto& [value, layer, scale] : cases) {
    SCOPED_TRACE(value);
    view_.OnSliderValueChange(value, true);
    EXPECT_EQ(view_.GetCurrentMapIndex(), layer);
    EXPECT_EQ(view_.GetCurMapInfo().Get(), view_.MapsObj[layer - 1].Get());
    EXPECT_NEAR(view_.GetCurrentMapScale(), scale, 1e-4f);
    EXPECT_TRUE(Layer(layer).IsActiveSelf());
  }
  EXPECT_FALSE(Layer(3).IsActiveSelf());
}

TEST_F(BigMap, SwitchesTheFogOnWithAOneStepZoomOnlyAndStopsAtTheSlidersEnds) {
  Init(1);  // Layer 1.
  EXPECT_EQ(view_.GetCurrentMapIndex(), 1);
  view_.ChangeMap(true);
  EXPECT_EQ(view_.GetCurrentMapIndex(), 2);
  EXPECT_EQ(ShaderGlobals().GetFloat("_FOWAlpha"), 1);
  // At scale 2 layer 1 is 2048 units wide, just like layer 2 at scale 1, so the picture keeps its
  // size when the layers change over.
  EXPECT_EQ(Layer(1).LocalScale().x, 2);  // The old layer at its largest, the new one at its smallest.
  EXPECT_EQ(Layer(2).LocalScale().x, 1);
  view_.ChangeMap(false);
  EXPECT_EQ(ShaderGlobals().GetFloat("_FOWAlpha"), 0);

  view_.OnSliderValueChange(3, false);
  // The slider is already at its end, so a further step has to leave the value at 3. The same goes
  // for 0 below.
  view_.AddSliderValue();
  EXPECT_EQ(view_.GetSliderValue(), 3);
  view_.OnSliderValueChange(0, false);
  view_.MinusSliderValue();
  EXPECT_EQ(view_.GetSliderValue(), 0);
}

TEST_F(BigMap, AFogFadeEndsOnItsTarget) {
  view_.Init(nullptr, nullptr, nullptr, 150, 0, 0, 50);  // The fog shows from half the zoom on.
  Step();
  slider_->SetValue(0.5f);
  // Going from 0.5 to 2.5 crosses the threshold of 1.5, half of the slider's 3, which switches the
  // fog fully on before the fade starts.
  slider_->SetValue(2.5f);
  ASSERT_EQ(ShaderGlobals().GetFloat("_FOWAlpha"), 1);
  view_.PlayFogAnimation(1, 0.25f, 0.3f);
  Step(30);
  // Compared exactly: the fade has to set its target at the end and not stop at the last value it
  // interpolated.
  EXPECT_EQ(ShaderGlobals().GetFloat("_FOWAlpha"), 0.25f);
}

TEST_F(BigMap, TellsTheScriptsOnceWhenZoomedOutPastTheSignView) {
  Init();
  slider_->SetValue(2.5f);
  slider_->SetValue(1.4f);
  // The zoom was already past the limit at 1.4, so going on to 1.2 must not report again.
  slider_->SetValue(1.2f);
  EXPECT_EQ(heard_, "hide ");
}

TEST_F(BigMap, ConvertsBetweenTheWorldAndTheLayer) {
  Init();
  view_.OnSliderValueChange(2, true);  // Layer 3 at scale 1: 4096 units for 30000 m.
  EXPECT_EQ(view_.GetCurrentMapIndex(), 3);
  EXPECT_THAT(view_.CalculateUnitPosToCurrentMapPos({15000, 0, 15000}, 1), IsNear(Vector2(0, 0)));
  // The result is where the layer has to be moved to bring the point to the middle, so the signs
  // are reversed: x is (15000 - 0) / 30000 * 4096 = 2048 and y is (15000 - 30000) / 30000 * 4096 =
  // -2048.
  EXPECT_THAT(view_.CalculateUnitPosToCurrentMapPos({0, 0, 30000}, 1), IsNear(Vector2(2048, -2048)));
  Layer(3).SetLocalPosition({100, 50, 0});
  // A marker stands at the layer's place plus its offset from the layer's middle.
  EXPECT_THAT(-view_.CalculateMapPosToCurrentUIPos({7500, 0, 15000}), IsNear(Vector2(100 - 1024, 50)));
  // The world under the middle of the screen.
  const Vector3 middle = view_.CalculateTouchToMapPos();
  // The layer was shifted 100 to the right, so the screen's middle lies 100 units left of the
  // layer's. That is 100 / 4096 * 30000, about 732 m, and gives x of about 14268.
  EXPECT_NEAR(middle.x, 15000 - 100.0f / 4096 * 30000, 1);
  EXPECT_NEAR(middle.z, 15000 - 50.0f / 4096 * 30000, 1);
}

TEST_F(BigMap, KeepsTheLayerCoveringTheWindow) {
  Init();
  view_.OnSliderValueChange(3, true);  // 8192 units wide.
  const Vector2 limited = gestures_->VerifyMapAnchoredPos({1e5f, -1e5f});
  // Half the layer is 4096, and half the window less its padding is 785 - 160 = 625, so the layer
  // may move 3471 to the side before its edge would show.
  EXPECT_NEAR(limited.x, 8192 / 2.0f - (1570 / 2.0f - 160), 1e-2f);
  // The vertical padding is the horizontal one scaled by the window's proportions, about 100.9,
  // plus 30. That leaves 364.1 of the half height and a limit of about 3731.9.
  EXPECT_NEAR(limited.y, -(8192 / 2.0f - (990 / 2.0f - 990.0f / 1570 * 160 - 30)), 1e-2f);
  // A layer narrower than the window less its padding is held at the (negative) limit.
  view_.OnSliderValueChange(0, true);
  view_.ChangeMap(1, 1);
  // Here the limit is 512 - 625 = -113, so even a position of 0 is moved.
  const float bx = 1024 / 2.0f - (1570 / 2.0f - 160);
  EXPECT_NEAR(gestures_->VerifyMapAnchoredPos({0, 0}).x, bx, 1e-2f);
}

TEST_F(BigMap, ReportsOneDoubleTapForTwoQuickTapsAndASingleOneLater) {
  Init();
  const auto tap = [] {
    Input::InjectTouch(0, {640, 360}, true);
    Step();
    Input::InjectTouch(0, {640, 360}, false);
    Step();
  };
  tap();
  tap();
  // A single tap is reported with a delay. Waiting twenty frames shows that none trails behind the
  // double one.
  Step(20);
  EXPECT_THAT(heard_, ::testing::StartsWith("double "));
  EXPECT_EQ(heard_.find("single"), std::string::npos);
  heard_.clear();
  tap();
  Step(10);
  // After ten frames a second tap could still make it a double one, so nothing is reported yet.
  // The answer comes within the next ten.
  EXPECT_EQ(heard_, "");
  Step(10);
  EXPECT_THAT(heard_, ::testing::StartsWith("single "));
}

TEST_F(BigMap, KeepsReportingTapsWithoutADoubleTapReceiver) {
  view_.Init(
      nullptr, [this](Vector3, Vector2) { heard_ += "single "; }, nullptr, 150, 0, 0, 0);
  Step();
  const auto tap = [] {
    Input::InjectTouch(0, {640, 360}, true);
    Step();
    Input::InjectTouch(0, {640, 360}, false);
    Step();
  };
  tap();
  tap();  // A double tap that nobody hears.
  Step(20);
  // The pair still counts as a double tap: without a receiver it is dropped and not passed on as
  // single taps.
  EXPECT_EQ(heard_, "");
  for (int i = 0; i < 2; ++i) {
    tap();
    // Twenty frames between the taps keep them from pairing up.
    Step(20);
  }
  EXPECT_EQ(heard_, "single single ");
}

// Tiles

// Sixteen tiles of one colour, as the content of a picture of 2048 units.
std::map<std::string, std::string> TileFiles() {
  // The same encoded picture serves all sixteen names, as the tests look at which tiles load and
  // not at what they show.
  const std::string png(AsText(Image(4, 4, Color32::From(kWhite)).EncodePng()));
  std::map<std::string, std::string> files;
  for (int column = 1; column <= 4; ++column) {
    for (int row = 1; row <= 4; ++row) files[fmt::format("Tiles/Map_{:02}_{:02}.png", column, row)] = png;
  }
  return files;
}

TEST_F(BigMap, TileSpritesSharedByBothMapsStayUntilNeitherShowsThem) {
  UseContent(TileFiles());
  SyncCatalog::s_Initialized = true;
  const std::string path = "Tiles/Map_01_01";
  // Loaded beforehand, so the count taken next already includes this sprite and the two LoadMap
  // calls find it ready.
  ASSERT_TRUE(ResourceManager::LoadResourceSync<Sprite>(path));
  const size_t held = Catalogue::HeldCount();
  MapResourceController::LoadMap(path, true);
  MapResourceController::LoadMap(path, false);
  // The minimap still shows it, so it stays loaded; the big map's own list lets go all the same.
  MapResourceController::UnLoadMap(path, true);
  // The second argument picks the list: true for the big map, false for the minimap. Letting go of
  // one leaves the catalogue's count as it was.
  EXPECT_EQ(Catalogue::HeldCount(), held);
  EXPECT_FALSE(MapResourceController::IsCashSprite(path, true));
  EXPECT_TRUE(MapResourceController::IsCashSprite(path, false));
  // Once neither shows it, it goes.
  MapResourceController::UnLoadMap(path, false);
  EXPECT_FALSE(MapResourceController::IsCashSprite(path, false));
  // One less than before: the sprite was held once, however many maps showed it.
  EXPECT_EQ(Catalogue::HeldCount(), held - 1);
}

TEST_F(BigMap, TilesRecycledBeforeTheirSpritesCameTakeNothing) {
  UseContent(TileFiles());
  SyncCatalog::s_Initialized = true;
  SceneObject& picture = SceneObject::Create("Picture");
  SceneObject& tiles = SceneObject::Create("Tiles", &picture);
  SceneObject& tile = SceneObject::Create("Tile", &tiles);
  SceneObject::Create("Image", &tile).AddComponent<UiImage>();
  tile.SetActive(false);
  auto& map = picture.AddComponent<MapIconController>();
  map.AllMapParent = &picture;
  map.AllMapParntTransform = &tiles;
  map.MapItemTemplate = &tile;
  map.LoadMapPath = "Tiles/Map_{0:02}_{1:02}";
  map.Info().MapUIWidth = map.Info().MapUIHeight = 2048;
  const size_t held = Catalogue::HeldCount();
  // Starts the loads. No frame is stepped before the pan below, so the tiles are recycled while
  // their sprites are still on the way.
  map.CalculateMapNum(false);
  ASSERT_FALSE(map.MapsDic.empty());
  // Panned far away before any sprite came: every tile is free again, and none is made anew.
  picture.SetLocalPosition({1e5f, 1e5f, 0});
  map.CalculateMapNum(false);
  ASSERT_TRUE(map.MapsDic.empty());
  // Recycling does not call the loads off. They have to finish first, so that their late answers
  // reach tiles which no longer want them.
  ASSERT_TRUE(StepUntil([] { return ResourceManager::LoadsInFlight() == 0; }));
  Step(10);
  EXPECT_TRUE(MapResourceController::MiniMapUseSprites.empty());
  // Sprites that arrived too late are let go again, so the count is back where it started.
  EXPECT_EQ(Catalogue::HeldCount(), held);
  for (SceneObject* copy : tiles.Children()) EXPECT_FALSE(copy->IsActiveSelf()) << copy->Name();
}

TEST_F(BigMap, TilesOutOfRangeGoEvenWhenNoNewOneCanBeMade) {
  UseContent(TileFiles());
  SyncCatalog::s_Initialized = true;
  SceneObject& picture = SceneObject::Create("Picture");
  SceneObject& tiles = SceneObject::Create("Tiles", &picture);
  SceneObject& tile = SceneObject::Create("Tile", &tiles);
  SceneObject::Create("Image", &tile).AddComponent<UiImage>();
  auto& map = picture.AddComponent<MapIconController>();
  map.AllMapParent = &picture;
  map.AllMapParntTransform = &tiles;
  map.MapItemTemplate = &tile;
  map.LoadMapPath = "Tiles/Map_{0:02}_{1:02}";
  map.Info().MapUIWidth = map.Info().MapUIHeight = 16384;
  map.CalculateMapNum(false);
  // Copied before the pan, since the keys change with the tiles on show.
  const std::vector<int> before = map.GetLoadMapKeys();
  ASSERT_FALSE(before.empty());
  // Far across the picture, where every tile would be new, with no template to make them from.
  map.MapItemTemplate = nullptr;
  picture.SetLocalPosition({-6000, -6000, 0});
  map.CalculateMapNum(false);
  EXPECT_THAT(map.GetLoadMapKeys(), IsEmpty());
  // The old tiles have moved to the cache for reuse, none lost and none added.
  EXPECT_EQ(map.CacheMapItemList.size(), before.size());
  ASSERT_TRUE(StepUntil([] { return ResourceManager::LoadsInFlight() == 0; }));
  TakeErrors();  // Only the first four columns and rows of tiles are in the content.
}

TEST_F(BigMap, PlacesTilesByColumnAndRowWithThePictureCentredOnItsRoot) {
  SceneObject& root = SceneObject::Create("Picture");
  SceneObject& tile = SceneObject::Create("Tile", &root);
  MapIconItem item;
  item.MapItem = &tile;
  item.CalculateMapIndex(2048, 512, 1, 1, 0, 0, "Map_{0:02}_{1:02}", 1);
  EXPECT_EQ(item.SpritePath, "Map_01_01");
  // A tile's position is its centre: the picture starts at -1024 and half a tile is 256, which
  // gives -768. The fourth tile is three steps of 512 further, at 768.
  EXPECT_THAT(tile.LocalPosition(), IsNear(Vector3(-768, -768, 0)));
  item.CalculateMapIndex(2048, 512, 3, 12, 1, 8, "Map_{0:02}_{1:02}", 1);
  EXPECT_EQ(item.SpritePath, "Map_04_04");
  EXPECT_EQ(tile.Name(), "4_4");
  EXPECT_THAT(tile.LocalPosition(), IsNear(Vector3(768, 768, 0)));
}

TEST_F(BigMap, CountsFewerTilesAsThePictureGrows) {
  SceneObject& picture = SceneObject::Create("Picture");
  SceneObject& tiles = SceneObject::Create("Tiles", &picture);
  auto& map = picture.AddComponent<MapIconController>();
  map.AllMapParent = &picture;
  map.AllMapParntTransform = &tiles;
  map.Info().MapUIWidth = map.Info().MapUIHeight = 16384;
  picture.SetLocalScale({2, 2, 1});
  map.CalculateMapNum(false);
  // At scale 2 a tile of 512 covers 1024 on the screen, so 2 + 2 = 4 columns will do, where scale
  // 1 would need floor(2600 / 512) + 2 = 7.
  EXPECT_EQ(map.NeedMapY, 4);  // Columns: floor(2600 / 1024) + 2.
  EXPECT_EQ(map.NeedMapX, 3);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Lines

TEST_F(BigMap, DrawsTheGridLinesThatCrossTheWindowWithAMarginOf20) {
  Init();
  auto& controller = canvas_.Object().AddComponent<MapController>();
  controller.MaskFullWidth = 1570, controller.MaskFullHeight = 990;
  auto& lines = canvas_.Object().AddComponent<MapLineController>();
  SceneObject& root = SceneObject::Create("Lines", &Layer(3));
  lines.MapLineItem = &SceneObject::Create("Line", &root);
  SceneObject::Create("Image", lines.MapLineItem).AddComponent<UiRect>();
  lines.CurrentMapObj = &Layer(1);
  Step();
  // Layer 3 at scale 1, 4096 units for 24 cells: a boundary every 170.67 units from -2048.
  lines.OnMapSizeChange(&Layer(3), 3);
  Layer(3).SetLocalPosition({0, 0, 0});
  Step();
  // Within ±(495 + 20) of the middle: boundaries 9 to 15 across; within ±(785 + 20): 8 to 16 along.
  std::vector<int> horizontal, vertical;
  for (const auto& [index, line] : lines.MapLineXItems) horizontal.push_back(index);
  for (const auto& [index, line] : lines.MapLineYItems) vertical.push_back(index);
  EXPECT_THAT(horizontal, ElementsAre(9, 10, 11, 12, 13, 14, 15));
  EXPECT_THAT(vertical, ElementsAre(8, 9, 10, 11, 12, 13, 14, 15, 16));
  EXPECT_TRUE(lines.MapLineXItems[9]->IsActiveInHierarchy());
  // Lines across the window are the upright template turned by 90 degrees.
  EXPECT_NEAR(lines.MapLineXItems[12]->EulerAngles().z, 90, 1e-3f);

  // The bottom border comes in once the picture's edge is within the margin.
  Layer(3).SetLocalPosition({0, 2048 - 495 - 20, 0});
  Step();
  EXPECT_TRUE(lines.MapLineXItems.contains(0));
  Layer(3).SetLocalPosition({0, 2048 - 495 - 21, 0});
  Step();
  EXPECT_FALSE(lines.MapLineXItems.contains(0));
  EXPECT_FALSE(lines.CacheMapLineItems.empty());
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(BigMap, CellNamesGrowWithTheZoomAndTheLayerUpToTheirFullSize) {
  auto& names = canvas_.Object().AddComponent<MapSecondTextController>();
  const struct {
    int layer;
    float scale, size;
  } cases[] = {{1, 1, 0.6f}, {1, 2, 0.8f}, {3, 1.5f, 1}};
  for (const auto& [layer, scale, size] : cases) {
    Layer(layer).SetLocalScale(Vector3(scale));
    names.OnMapSizeChange(&Layer(layer), layer);
    // A name hangs under the scaled picture, so its own scale has to undo the picture's: to appear
    // at 0.8 on a layer at scale 2 it is given 0.4.
    EXPECT_NEAR(names.GetRealScale(1) * scale, size, 1e-5f);  // On the screen, whatever the picture's scale.
  }
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(BigMap, ARulerLabelShowsTheGlyphAskedForLastWhateverOrderTheAnswersComeIn) {
  const std::string png(AsText(Image(2, 2, Color32::From(kWhite)).EncodePng()));
  UseContent({{"Glyphs/A.png", png}, {"Glyphs/B.png", png}});
  SyncCatalog::s_Initialized = true;
  // Keeping this reference holds B loaded, so its request is answered at once while A's is still
  // open.
  const Ref<Sprite> b = ResourceManager::LoadResourceSync<Sprite>("Glyphs/B");
  ASSERT_TRUE(b);
  SceneObject& label = SceneObject::Create("Label");
  const UiImage& image = SceneObject::Create("Image", &label).AddComponent<UiImage>();
  MapTextData data(label);
  data.SetImage("Glyphs/A", false);  // Loads for a while.
  data.SetImage("Glyphs/B", false);  // Ready at once.
  ASSERT_TRUE(StepUntil([] { return ResourceManager::LoadsInFlight() == 0; }));
  Step(5);
  // A's answer came last but belongs to an older request, so it must not replace B.
  EXPECT_EQ(image.sprite, b);
}

TEST_F(BigMap, ARulerLetterKeepsItsLeastSpanWithinTheVisiblePartOfItsRow) {
  auto& controller = canvas_.Object().AddComponent<MapController>();
  controller.MaskFullWidth = 1300, controller.MaskFullHeight = 990;
  auto& letters = canvas_.Object().AddComponent<MapTextController>();
  letters.MapTextParent = &SceneObject::Create("Letters", canvas_.Object());
  SceneObject& picture = SceneObject::Create("Picture", canvas_.Object());
  picture.AddComponent<UiRect>().SetSize({2400, 2400});  // Rows of 100 units.
  Step();
  letters.OnMapSizeChange(&picture, 1);
  // Row 0 runs from 605 to 705 in the ruler's reckoning; 10 units of it show, at its one end or at its other.
  picture.SetLocalPosition({0, 1685, 0});
  // Row 0 reaches from -1200 to -1100 in the picture, and its label stays 20 inside the row's end,
  // at -1180. In the window that is 1685 - 1180 = 505, ten units beyond the edge at 495, because
  // the 10 visible units are less than the label's least span.
  EXPECT_NEAR(letters.LabelPosition(0, true).y, -(495 + 705 - 20), 1e-3f);
  picture.SetLocalPosition({0, 615, 0});
  // The mirrored case: the row's other end is at -1100, so the label stops at -1120.
  EXPECT_NEAR(letters.LabelPosition(0, true).y, -(495 + 605 + 20), 1e-3f);
  EXPECT_NEAR(letters.LabelPosition(0, true).x, -495, 1e-3f);

  // Labels made between two zooms come at the present one.
  letters.MapTextItem = &SceneObject::Create("Label", letters.MapTextParent);
  SceneObject::Create("Image", letters.MapTextItem).AddComponent<UiImage>();
  picture.SetLocalScale({2, 2, 1});
  Step();
  ASSERT_TRUE(letters.MapTextXItems.contains(0));
  // Half size undoes the picture's scale of 2, although OnMapSizeChange was not called for the new
  // zoom.
  EXPECT_EQ(letters.MapTextXItems[0]->Obj->LocalScale().x, 0.5f);
  EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(letters.MapTextXItems[0]->MyImage->sprite); }));
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(BigMap, ShowsItsFogThroughTheMaskMaterialWhileTheZoomIsPastItsThreshold) {
  UiRawImage& fog = SceneObject::Create("Fog", canvas_.Object()).AddComponent<UiRawImage>();
  // Given before Init, so the view has its fog image from the start.
  view_.FOWRawImage = &fog;
  view_.Init(nullptr, nullptr, nullptr, 0, 0, 0, 50);  // From a slider value of 1.5 on.
  Step();
  view_.OnSliderValueChange(1, false);
  EXPECT_FALSE(fog.material);
  view_.OnSliderValueChange(2.5f, false);
  EXPECT_EQ(fog.material, FOWManager::GetFOWUIMaskMaterial());
  EXPECT_EQ(ShaderGlobals().GetFloat("_FOWAlpha"), 1);
  // At 2.5 the third layer is on show, and the fog image is hung under it so that both move and
  // scale together.
  EXPECT_EQ(fog.Object().Parent().Get(), &Layer(3));
  view_.OnSliderValueChange(1, false);
  EXPECT_EQ(ShaderGlobals().GetFloat("_FOWAlpha"), 0);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(BigMap, MovesNothingWhileTheZoomSliderIsHeld) {
  SceneObject& zoom = SceneObject::Create("HeldZoom", canvas_.Object());
  auto& slider = zoom.AddComponent<SliderCommonExtend>();
  slider.max_value = 3;
  UiGroup& group = zoom.AddComponent<UiGroup>();
  // Replaces the fixture's slider before Init, so the view works with the one that knows when it
  // is held.
  view_.MapSizeSlider = &slider;
  Init();
  PointerEvent press;
  slider.OnBeginDrag(press);
  EXPECT_EQ(group.alpha, 1);
  const Vector3 before = Layer(3).LocalPosition();
  gestures_->OnInputMoveEvent(ScreenInputMoveOnEventType::InputMoveBegin, {}, {}, {});
  // The drag of 200 to the left is ignored because the slider is still held.
  gestures_->OnInputMoveEvent(ScreenInputMoveOnEventType::InputMoving, {}, {-200, 0, 0}, {});
  EXPECT_EQ(Layer(3).LocalPosition(), before);
  slider.OnEndDrag(press);
  // Letting go fades the slider's group to 0.4; while held it is at full strength.
  EXPECT_NEAR(group.alpha, 0.4f, 1e-6f);
  // A new gesture begins after the release, and the same drag now moves the layer by its full 200
  // units.
  gestures_->OnInputMoveEvent(ScreenInputMoveOnEventType::InputMoveBegin, {}, {}, {});
  gestures_->OnInputMoveEvent(ScreenInputMoveOnEventType::InputMoving, {}, {-200, 0, 0}, {});
  EXPECT_NEAR(Layer(3).LocalPosition().x, before.x - 200, 1e-3f);
}

}  // namespace
}  // namespace qx
