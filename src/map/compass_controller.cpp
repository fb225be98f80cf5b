/*
 * Keeps the compass strip in step with the camera. Once a frame UpdateScale takes one heading,
 * lays out a pool of tick clones across the window around it, then passes the direction marks and
 * the signs to SetPosition with that same heading, so everything moves together. OnStart binds the
 * marks to each compass itself, while the signs sit in a static list that static methods fill and
 * that is emptied when a compass is destroyed. The tick and text lists grow together and share
 * their indices.
 */
#include "map/compass_controller.h"

#include <cmath>

#include "core/game_util.h"
#include "engine/base/numbers.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "map/map_items.h"
#include "movement/player/local_player_controller.h"

namespace qx {

QX_TYPE(CompassController, Component) {
  type.Field("Padding", &CompassController::Padding);
  type.Field("ScaleValue", &CompassController::ScaleValue);
  type.Field("FullAngleValue", &CompassController::FullAngleValue);
  type.Field("ScaleTemplate", &CompassController::ScaleTemplate);
  type.Field("EastObj", &CompassController::EastObj);
  type.Field("EastSouthObj", &CompassController::EastSouthObj);
  type.Field("SouthObj", &CompassController::SouthObj);
  type.Field("SouthWestObj", &CompassController::SouthWestObj);
  type.Field("WestObj", &CompassController::WestObj);
  type.Field("WestNorthObj", &CompassController::WestNorthObj);
  type.Field("NorthObj", &CompassController::NorthObj);
  type.Field("NorthEastObj", &CompassController::NorthEastObj);
  type.Field("CompassWidth", &CompassController::CompassWidth);
  type.Field("Angle", &CompassController::Angle);
  type.Field("BorderAngle", &CompassController::BorderAngle);
}

namespace {

void SetActive(SceneObject& object, bool active) { MapItemComponentBase::SetActive(&object, active); }

void SetLocalX(SceneObject& object, float x) {
  Vector3 position = object.LocalPosition();
  position.x = x;
  object.SetLocalPosition(position);
}

}  // namespace

float CompassController::CurrentAngle() const {
  const Handle<LocalPlayerController> player = LocalPlayerController::Instance();
  return NormalizeAngle(player ? player->GetMainCameraAngle() : Angle);
}

// fmod keeps the sign of its input, so a negative rest is lifted by one turn: -45 becomes 315, and
// 370 becomes 10.
float CompassController::NormalizeAngle(float angle) {
  const float rest = std::fmod(angle, 360.0f);
  return rest < 0 ? rest + 360 : rest;
}

// With a width of 797 and a padding of 10, x may run from -388.5 to 388.5, both ends included.
bool CompassController::IsVisible(float x) const {
  return Padding - CompassWidth / 2 <= x && x <= CompassWidth / 2 - Padding;
}

// The bearing is stored as given. UpdateScale adds at most one turn to the difference from the
// heading, so it should lie between 0 and 360.
void CompassController::AddSignItem(const std::string& guid, float angel, Handle<SceneObject> obj) {
  const auto [entry, added] = CompassSignSceneObjectList.try_emplace(guid);
  entry->second.Angle = angel;
  if (!added) return;
  entry->second.SceneObj = obj;
  entry->second.Guid = guid;
}

// Only the entry goes; the scene object is not hidden or moved here. An unknown id changes
// nothing.
void CompassController::RemoveSignItem(const std::string& guid) { CompassSignSceneObjectList.erase(guid); }

void CompassController::BindSceneObject(float angle, Handle<SceneObject> obj) {
  if (obj) BindSceneObjectList.push_back({angle, obj});
}

void CompassController::OnStart() {
  const std::pair<Handle<SceneObject>, float> marks[] = {
      {NorthObj, 0},   {NorthEastObj, 45},  {EastObj, 90},  {EastSouthObj, 135},
      {SouthObj, 180}, {SouthWestObj, 225}, {WestObj, 270}, {WestNorthObj, 315}};
  for (const auto& [object, angle] : marks) BindSceneObject(angle, object);
}

void CompassController::OnDestroy() { CompassSignSceneObjectList.clear(); }

void CompassController::UpdateScale() {
  // Width is divided by the full angle and angles are taken modulo the step, so neither may be
  // zero. Returning here also leaves the marks and signs where they were.
  if (!ScaleTemplate || ScaleValue <= 0 || FullAngleValue <= 0) return;
  SceneObject& templ = ScaleTemplate->Object();
  SetActive(templ, false);
  const float width = CompassWidth, full = FullAngleValue, k = width / full,
              step = static_cast<float>(ScaleValue);
  // At heading 100 with a 290 degree window and a step of 20, left is 315 and c is 15, so the
  // first tick stands for 300 and lies just outside the left end.
  const float heading = CurrentAngle(), left = NormalizeAngle(heading - full / 2), c = std::fmod(left, step);
  // The extra tick makes up for starting before the left end: 290 / 20 rounds up to 15, which
  // gives 16.
  const int count = CeilToInt(full / step) + 1;

  for (int i = 0; i < count; ++i) {
    // Ticks are cloned only when the pool is too short, and each clone adds one entry to both
    // lists, even when it has no text.
    if (static_cast<int>(ScaleList.size()) == i) {
      SceneObject& tick = templ.Clone(templ.Parent());
      tick.ResetLocalPose();
      ScaleList.emplace_back(&tick);
      TextInfo info;
      // The template was switched off above, so inactive objects must be searched too.
      info.text = tick.GetComponentInChildren<UiText>(Inactive::Include);
      if (info.text) info.obj = &info.text->Object();
      ScaleTextList.push_back(info);
    }
    if (!ScaleList[i]) continue;
    SceneObject& tick = *ScaleList[i];
    const float x = -width / 2 - k * c + k * (step * static_cast<float>(i));
    SetLocalX(tick, x);
    SetActive(tick, IsVisible(x));
    const int degree = FloorToInt(NormalizeAngle(left - c + step * static_cast<float>(i)));
    const TextInfo& info = ScaleTextList[i];
    if (!info.obj) continue;
    // Multiples of 45 are where the direction marks stand, so the tick at 180 shows no number
    // while the one at 160 does.
    const bool numbered = degree % 45 != 0;
    SetActive(*info.obj, numbered);
    if (numbered && info.text) {
      const std::string& text = GameUtil::GetDegreeStr(degree);
      if (info.text->text != text) info.text->text = text;
    }
  }
  // A larger step or a smaller window needs fewer ticks; the surplus is hidden and kept for reuse.
  for (size_t i = count; i < ScaleList.size(); ++i) {
    if (ScaleList[i]) SetActive(*ScaleList[i], false);
  }

  for (const CompassAngleBindInfo& mark : BindSceneObjectList)
    SetPosition(heading, mark.Angle, mark.SceneObj.Get(), false);
  for (const auto& [guid, sign] : CompassSignSceneObjectList) {
    // g is how far the sign lies anticlockwise from the heading. At heading 100 a sign at 300
    // gives 160, which is beyond a border of 90 and on the left, so it is held at 10.
    float g = heading - sign.Angle;
    if (g < 0) g += 360;
    float at = sign.Angle;
    if (BorderAngle < g && g < 360 - BorderAngle)
      at = g > 180 ? heading + BorderAngle : heading - BorderAngle;
    SetPosition(heading, at, sign.SceneObj.Get(), true);
  }
}

void CompassController::SetPosition(float CurAngle, float angle, SceneObject* obj, bool isOutShow) const {
  // The window may cross north. At heading 180 it runs plainly from 35 to 325; at heading 100 it
  // runs from 315 through 0 to 245, so bearings from 315 up are measured from the left end and
  // those up to 245 from the right end.
  if (!obj) return;
  const float full = FullAngleValue, width = CompassWidth, k = width / full;
  const float left = NormalizeAngle(CurAngle - full / 2), right = NormalizeAngle(CurAngle + full / 2);
  std::optional<float> x;
  if (left < right) {
    if (left <= angle && angle <= right) x = k * (angle - left) - width / 2;
  } else if (angle >= left) {
    x = k * (angle - left) - width / 2;
  } else if (angle <= right) {
    x = width / 2 + k * (angle - right);
  }
  // Without an x the object keeps its last position, and only its active state is set.
  if (!x) return SetActive(*obj, isOutShow);
  SetLocalX(*obj, *x);
  SetActive(*obj, isOutShow || IsVisible(*x));
}

}  // namespace qx
