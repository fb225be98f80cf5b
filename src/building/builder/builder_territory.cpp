// The territory line that a territory stone's preview draws on the ground around the player, and the halo
// values that the renderer draws the territory's extent from.

#include "building/builder/builder_behaviour.h"
#include "building/manager/builder_controller.h"
#include "core/scene_object_helper.h"
#include "engine/assets/template.h"
#include "engine/base/numbers.h"
#include "engine/graphics/ribbons.h"
#include "render/settings/engine_render_settings.h"
#include "resources/resource_manager.h"
#include "units/kinds/local_charactor.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx::Building::Builder {

namespace {

// Water, terrain, objects and bunkers: what the line lies on.
constexpr LayerMask kLineGroundMask = 0x04001210;
constexpr float kLineRayStart = 200;  // Metres above the territory's centre that the rays start.
// More points than any territory needs: a tiny interval in the scripts would otherwise make a vast line.
constexpr int kMostLinePoints = 4096;

}  // namespace

void BuilderBehaviour::LoadTerritoryLineRenderer() {
  const Handle<BuilderBehaviour> self(this);
  ResourceManager::LoadResource<Template>(TerritoryLineRendererPath, [self](const AnyRef& loaded) {
    const Template* asset = loaded.As<Template>();
    // The load may finish after the builder has gone, or after another load has already supplied
    // the line, so both are checked before anything is created.
    if (!self || !asset || self->TerritoryLineRenderer) return;
    SceneObject& clone = asset->Instantiate();
    self->TerritoryLineRenderer = clone.GetComponent<Line>();
    if (self->TerritoryLineRenderer) {
      // The clone stays hidden until UpdateTerritoryLineRenderer has a centre to draw around.
      clone.SetActive(false);
    } else {
      clone.Destroy();
    }
  });
}

void BuilderBehaviour::UpdateTerritoryLineRenderer(const Vector3& centerPos) {
  if (!TerritoryLineRenderer) return;
  SceneObject& line = TerritoryLineRenderer->Object();
  // A centre of exactly zero means that there is no territory to show, so the line is hidden.
  if (centerPos == kZero) return SceneObjectHelper::SetSceneObjectActive(&line, false);
  const Vector3 center = SubSceneManager::ServerToClientPosition(centerPos);
  SceneObjectHelper::SetSceneObjectActive(&line, true);
  // The object stays at height 0 because the points carry the ground height themselves, while
  // their x and z are relative to the centre.
  line.SetPosition({center.x, 0, center.z});
  SetTerritoryLineRendererPositons(center, BuilderController::TerritorySize,
                                   BuilderController::TerritoryLineRendererInterval);
}

void BuilderBehaviour::SetTerritoryLineRendererPositons(const Vector3& centerPos, float radius,
                                                        float intervalValue) {
  if (!TerritoryLineRenderer) return;
  // This is the number of points on one side of the square: a radius of 30 and an interval of 0.5
  // give 120, or 480 in all. An interval of 0 or less gives no points rather than a division by
  // zero.
  const float steps = intervalValue > 0 ? 2 * radius / intervalValue : 0;
  const int n = std::clamp(TruncateToInt(steps), 0, kMostLinePoints / 4);
  std::vector<Vector3>& points = TerritoryLineRenderer->points;
  points.resize(static_cast<size_t>(4 * n));
  const float r = radius, d = intervalValue;
  for (int i = 0; i < n; ++i) {
    const float step = static_cast<float>(i + 1) * d;
    // Each side begins one step past its corner and runs towards the next one, so no corner
    // appears twice. With the numbers above, the first side goes from (-29.5, -30) to (30, -30),
    // and the second starts at (30, -29.5).
    const Vector2 corners[4] = {{-r + step, -r}, {r, -r + step}, {r - step, r}, {-r, r - step}};
    for (int side = 0; side < 4; ++side) {
      const float x = corners[side].x, z = corners[side].y;
      // Each side fills its own block of n slots, so the four loops together form one continuous
      // walk around the square.
      points[static_cast<size_t>(side * n + i)] = Vector3(x, GetTerritoryYPos(x, z, centerPos), z);
    }
  }
}

float BuilderBehaviour::GetTerritoryYPos(float posX, float posZ, const Vector3& centerPos) const {
  const Vector3 from{centerPos.x + posX, centerPos.y + kLineRayStart, centerPos.z + posZ};
  // The ray's length equals its starting height, so it ends at height 0: a centre at 40 casts from
  // 240 down over 240 metres. Where no ground is met, the point takes the centre's height.
  const auto hit = Physics::Raycast(Ray(from, -kUp), centerPos.y + kLineRayStart, kLineGroundMask,
                                    Triggers::UseGlobalSetting);
  return hit ? hit->point.y : centerPos.y;
}

void BuilderBehaviour::UpdateTerritoryHalo() {
  EngineRenderSettings::GlobalGizmosColor = TerritoryHaloColor;
  EngineRenderSettings::GlobalGizmosRadius = TerritoryHaloRange;
  // A halo centre of zero stands for the player's own position, so the halo follows the player
  // until a centre is set.
  EngineRenderSettings::GlobalGizmosCenter =
      TerritoryHaloCenter == kZero && LocalPlayer ? LocalPlayer->ClientPosition() : TerritoryHaloCenter;
}

}  // namespace qx::Building::Builder
