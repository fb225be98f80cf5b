/*
 * Hands water renderers to the list that the reflection pass draws from, and moves water objects
 * as the conversion from server to client coordinates shifts. The two components share no state:
 * one edits the list on enable and disable, the other writes its transform only when the converted
 * position changes.
 */
#include "render/settings/water_render_visible.h"

#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(WaterRenderVisible, Component) {}
QX_TYPE(WaterRenderOffset, Component) {
  type.Field("WorldPosition", &WaterRenderOffset::WorldPosition);
  type.Field("GamePosition", &WaterRenderOffset::GamePosition);
}

namespace {

auto& Listed() { return EngineRenderSettings::ReflectionPassAddtionRenders; }

bool IsListed(const WaterRenderVisible& water) {
  return std::ranges::any_of(
      Listed(), [&](const RenderVisibleInfo& info) { return info.Render == water.RenderInfo.Render; });
}

}  // namespace

// Can be called repeatedly, since IsListed keeps a renderer from entering the list twice. Without
// a renderer or shared material it returns before disabling or listing anything.
void WaterRenderVisible::ResetVisible() {
  RenderInfo.Render = Object().GetComponent<Renderer>();
  if (!RenderInfo.Render || !RenderInfo.Render->SharedMaterial()) return;
  RenderInfo.Render->SetEnabled(false);
  if (!IsListed(*this)) Listed().push_back(RenderInfo);
}

void WaterRenderVisible::OnDisable() {
  std::erase_if(Listed(), [&](const RenderVisibleInfo& info) { return info.Render == RenderInfo.Render; });
}

// Taken before Update begins to move the object; read later, it would be a client position
// converted a second time.
void WaterRenderOffset::OnStart() { WorldPosition = Object().Position(); }

void WaterRenderOffset::OnEnable() { WaterTransform = &Object(); }

void WaterRenderOffset::Update() {
  if (!WaterTransform) return;
  const Vector3 position = SubSceneManager::ServerToClientPosition(WorldPosition);
  if (position == GamePosition) return;
  GamePosition = position;
  WaterTransform->SetPosition(position);
}

}  // namespace qx
