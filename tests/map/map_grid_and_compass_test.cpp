/*
 * Checks how positions on the map turn into labels and marker scales, and how bearings turn into
 * places on the compass strip. The grid tests mostly call static functions with fixed numbers. The
 * compass tests build a strip by hand, let a step lay it out and then read the local positions.
 * The strip shows 290 degrees on 797 units, about 2.748 units a degree, with the current heading
 * at 0.
 */
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "map/compass_controller.h"
#include "map/map_controller.h"
#include "map/map_items.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using MapGrid = EngineTest;

TEST_F(MapGrid, NamesACellByRowLetterColumnNumberAndMetresInside) {
  // The letter comes from z, the number from x, and the metres are given z first. For x = 2600 and
  // z = 1300 with cells of 1250, x is 100 into the third column and z is 50 into row B. The height
  // plays no part.
  const struct {
    Vector3 position;
    const char* description;
  } cases[] = {{{2600, 7, 1300}, "B - 3 (50,100)"},
               {{0, 0, 0}, "A - 1 (0,0)"},
               {{29999, 0, 29999}, "X - 24 (1249,1249)"}};
  for (const auto& [position, description] : cases)
    EXPECT_EQ(MapController::GetMapAreaDes(position), description);
  // Indices count from zero, and letters are held between A and Z when the index lies outside.
  EXPECT_EQ(MapController::GetMapAreaX(-3), "A");
  EXPECT_EQ(MapController::GetMapAreaX(30), "Z");
  EXPECT_EQ(MapController::GetMapAreaY(25), "26");
}

TEST_F(MapGrid, PositionTextsAreRewrittenOnlyWhenTheirValueChanges) {
  SceneObject& map = SceneObject::Create("Map");
  SceneObject& texts = SceneObject::Create("Texts", &map);
  for (int i = 0; i < 4; ++i) SceneObject::Create("Text", &texts).AddComponent<UiText>();
  auto& controller = map.AddComponent<MapController>();
  controller.PosTextItems = &texts;
  controller.Init();
  controller.SetTextContent(0, 1);
  controller.SetTextContent(3, 75);
  controller.SetTextContent(2, -1);  // Left out.
  EXPECT_EQ(texts.Child(0).GetComponent<UiText>()->text, "B");
  EXPECT_EQ(texts.Child(3).GetComponent<UiText>()->text, "75");
  EXPECT_EQ(texts.Child(2).GetComponent<UiText>()->text, "");
  // A foreign text shows whether the label is written: setting the same value again must leave it
  // alone, where a rewrite would bring back "B".
  texts.Child(0).GetComponent<UiText>()->text = "mine";
  controller.SetTextContent(0, 1);
  EXPECT_EQ(texts.Child(0).GetComponent<UiText>()->text, "mine");
}

TEST_F(MapGrid, MarkersGrowWithTheZoomOnlyInsideTheirWindow) {
  // Bounds 100 to 300 on three layers: below the window on the first layer, never above it.
  EXPECT_EQ(MapItemComponentBase::GetScale(0, 1.5f, 3, 0.5f, 2, 100, 300, E_MapItemType::BigMapUnit), 0.5f);
  // The expected value is 0.5 + 150 * 0.0075 = 1.625, between the two scales 0.5 and 2.
  EXPECT_NEAR(MapItemComponentBase::GetScale(2, 1.5f, 3, 0.5f, 2, 100, 300, E_MapItemType::BigMapUnit),
              0.5f + 1.5f * 100 * (1.5f / 2 * 0.01f), 1e-5f);
  // The formula is not held within the two scales.
  EXPECT_NEAR(MapItemComponentBase::GetScale(1, 3, 3, 0.5f, 1, 0, 100, E_MapItemType::BigMapUnit), 1.5f,
              1e-5f);
}

// A strip of the default size, with a tick template and the eight marks.
class Compass : public EngineTest {
 protected:
  Compass() : strip_(SceneObject::Create("Compass")) {
    SceneObject& tick = SceneObject::Create("Tick", &strip_);
    SceneObject::Create("Degrees", &tick).AddComponent<UiText>();
    compass_.ScaleTemplate = &tick.AddComponent<UiImage>();
    for (Handle<SceneObject>* mark :
         {&compass_.NorthObj, &compass_.NorthEastObj, &compass_.EastObj, &compass_.EastSouthObj,
          &compass_.SouthObj, &compass_.SouthWestObj, &compass_.WestObj, &compass_.WestNorthObj})
      *mark = &SceneObject::Create("Mark", &strip_);
  }
  SceneObject& strip_;
  // Must be declared after strip_, because members are initialised in that order and this one is
  // added to the strip.
  CompassController& compass_ = strip_.AddComponent<CompassController>();
};

TEST_F(Compass, AtNorthShowsTheWindowFrom215To145) {
  Step();
  // 90 degrees * 797 / 290 = 247.34.
  EXPECT_NEAR(compass_.EastObj->LocalPosition().x, 247.34f, 0.01f);
  EXPECT_NEAR(compass_.WestObj->LocalPosition().x, -247.34f, 0.01f);
  // Ticks stand 20 degrees apart with number 8 in the middle. Number 0 is at -160 degrees, beyond
  // the half window of 145, and so is switched off; number 1 is at -140, which reads as 220.
  ASSERT_EQ(compass_.ScaleList.size(), 16u);
  EXPECT_NEAR(compass_.ScaleList[8]->LocalPosition().x, 0, 1e-3f);
  EXPECT_FALSE(compass_.ScaleTextList[8].obj->IsActiveSelf());  // 0°: the north mark stands there.
  EXPECT_FALSE(compass_.ScaleList[0]->IsActiveSelf());
  EXPECT_NEAR(compass_.ScaleList[0]->LocalPosition().x, -439.72f, 0.01f);
  EXPECT_TRUE(compass_.ScaleList[1]->IsActiveSelf());
  EXPECT_EQ(compass_.ScaleTextList[1].text->text, "220°");
  EXPECT_FALSE(compass_.SouthObj->IsActiveSelf());  // Behind, off the strip.
}

TEST_F(Compass, HoldsMarkersThatLieFarRoundAtItsBorderAngle) {
  SceneObject &behind = SceneObject::Create("Behind", &strip_),
              &right = SceneObject::Create("Right", &strip_);
  SceneObject &near = SceneObject::Create("Near", &strip_), &other = SceneObject::Create("Other", &strip_);
  CompassController::AddSignItem("behind", 180, &behind);
  CompassController::AddSignItem("right", 91, &right);
  CompassController::AddSignItem("near", 10, &near);
  CompassController::AddSignItem("near", 89, &other);  // Keeps the first object, takes the new bearing.
  Step();
  // Markers are held at 90 degrees to either side, less than the 145 that the strip shows. One
  // exactly behind goes to the left, and 91 is already drawn as 90.
  EXPECT_NEAR(behind.LocalPosition().x, -247.34f, 0.01f);
  EXPECT_NEAR(right.LocalPosition().x, 247.34f, 0.01f);
  EXPECT_NEAR(near.LocalPosition().x, 89 * 797.0f / 290, 0.01f);
  EXPECT_EQ(other.LocalPosition().x, 0);
  EXPECT_TRUE(behind.IsActiveSelf());

  compass_.Angle =
      300;  // Without a local player it turns with its own angle: 89° now lies 149° to the right.
  Step();
  EXPECT_NEAR(near.LocalPosition().x, 247.34f, 0.01f);
  EXPECT_NEAR(behind.LocalPosition().x, -247.34f, 0.01f);  // 120° to the left.
  strip_.Destroy();
  Step();
  // The list is static and does not go away with the component, so the strip's end has to empty
  // it.
  EXPECT_TRUE(CompassController::CompassSignSceneObjectList.empty());
}

}  // namespace
}  // namespace qx
