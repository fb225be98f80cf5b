/*
 * Converts world positions into grid cells and picture offsets. Init fetches the player and the
 * four texts and places the picture; from then on Update moves the picture and passes cell indices
 * and remainders to SetTextContent, which writes only what changed. The grid functions are static
 * and need no Init, but the player is looked up only there, so without one Update leaves picture
 * and texts alone.
 */
#include "map/map_controller.h"

#include <cmath>

#include "engine/base/numbers.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx {

QX_TYPE(MapController, Component) {
  type.Field("PosTextItems", &MapController::PosTextItems);
  type.Field("AllMapParent", &MapController::AllMapParent);
  type.Field("MapIconWidth", &MapController::MapIconWidth);
  type.Field("MapIconHeight", &MapController::MapIconHeight);
  type.Field("MapOneIconWidth", &MapController::MapOneIconWidth);
  type.Field("MapOneIconHeight", &MapController::MapOneIconHeight);
  type.Field("MaskImageWidth", &MapController::MaskImageWidth);
  type.Field("MaskImageHeight", &MapController::MaskImageHeight);
  type.Field("MaskFullWidth", &MapController::MaskFullWidth);
  type.Field("MaskFullHeight", &MapController::MaskFullHeight);
  type.Field("IsBigMap", &MapController::IsBigMap);
  type.Field("TestTime", &MapController::TestTime);
}

namespace {

template <class Name>
std::array<std::string, MapController::kNameCount> Names(Name name) {
  std::array<std::string, MapController::kNameCount> names;
  for (int i = 0; i < MapController::kNameCount; ++i) names[i] = name(i);
  return names;
}

// Whole metres into a cell; a position left of the world gives a negative remainder, as it stands.
int Into(float position, float cell) { return TruncateToInt(std::fmod(position, cell)); }
// Rounds down rather than towards zero, so -10 falls in cell -1 and not in cell 0.
int CellOf(float position, float cell) { return FloorToInt(position / cell); }

}  // namespace

// There are 26 names for 24 cells, so a position slightly past the far edge still gets a name of
// its own.
const std::array<std::string, MapController::kNameCount> MapController::Xnum =
    Names([](int i) { return std::string(1, static_cast<char>('A' + i)); });
const std::array<std::string, MapController::kNameCount> MapController::Ynum =
    Names([](int i) { return std::to_string(i + 1); });

void MapController::Init() {
  MainUnitBase = UnitManager::Instance().GetLocalPlayer();
  if (PosTextItems) {
    for (int i = 0; i < 4; ++i) {
      // A missing child leaves an empty handle, which SetTextContent later passes over.
      PosTexts[i] =
          i < PosTextItems->ChildCount() ? PosTextItems->Child(i).GetComponent<UiText>() : Handle<UiText>();
    }
  }
  for (auto& formatter : NoGcStringCompents) formatter.emplace();
  // At once, so that the picture's first tiles are those around the player.
  FollowPlayer();
}

void MapController::FollowPlayer() {
  if (IsBigMap || !AllMapParent || !MainUnitBase) return;
  const Vector3& scale = AllMapParent->LocalScale();
  // The picture's size is multiplied by the root's scale, because the offset is applied outside
  // that scale and must grow with the zoom.
  const Vector2 offset = GetMainActorPosByMapSize(MapIconWidth * scale.x, MapIconHeight * scale.y);
  AllMapParent->SetLocalPosition({offset, 0});
}

void MapController::Update() {
  // Copied to the static value even when there is no player.
  TestLoadTime = TestTime;
  if (!MainUnitBase) return;
  const Vector3& position = MainUnitBase->Position();
  FollowPlayer();
  SetTextContent(0, CellOf(position.z, CellDepth()));
  SetTextContent(1, CellOf(position.x, CellWidth()));
  SetTextContent(2, Into(position.z, CellDepth()));
  SetTextContent(3, Into(position.x, CellWidth()));
}

// With cells of 1250 m, x = 3850 and z = 1300 give column 3 and row 1, with 100 m and 50 m left
// over: "B - 4 (50,100)".
std::string MapController::GetMapAreaDes(const Vector3& map_pos) {
  return fmt::format("{} - {} ({},{})", GetMapAreaX(CellOf(map_pos.z, CellDepth())),
                     GetMapAreaY(CellOf(map_pos.x, CellWidth())), Into(map_pos.z, CellDepth()),
                     Into(map_pos.x, CellWidth()));
}

const std::string& MapController::GetMapAreaX(int x) { return Xnum[std::clamp(x, 0, kNameCount - 1)]; }
const std::string& MapController::GetMapAreaY(int y) { return Ynum[std::clamp(y, 0, kNameCount - 1)]; }

Vector2 MapController::GetMainActorPosByMapSize(float map_width, float map_height) const {
  if (!MainUnitBase) return {};
  const Vector3& position = MainUnitBase->Position();
  // For a width of 16384 and x = 7500, a quarter of the world, this gives 8192 - 4096 = 4096: the
  // picture moves right to bring the player to the middle.
  return {map_width / 2 - position.x / MapWidth * map_width,
          map_height / 2 - position.z / MapHeight * map_height};
}

void MapController::SetTextContent(int index, int value) {
  // LastPos starts at -1, so the first value from zero up is written. The index is tested before
  // it is used to read LastPos.
  if (index < 0 || index >= 4 || value < 0 || value == LastPos[index]) return;
  std::string_view text;
  if (index == 0) text = GetMapAreaX(value);
  if (index == 1) text = GetMapAreaY(value);
  if (index >= 2) {
    auto& formatter = NoGcStringCompents[index - 2];
    // Covers a call made before Init has created the formatters.
    if (!formatter) formatter.emplace();
    text = formatter->ToString(value);
  }
  // The value is remembered even when there is no text to write to.
  LastPos[index] = value;
  if (PosTexts[index]) PosTexts[index]->text = text;
}

}  // namespace qx
