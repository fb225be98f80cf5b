/*
 * Passes hits and explosions on to the AssetInstanceInfo found for a scene object, and does
 * nothing where there is none. The unit versions first get the unit's visual, then go through the
 * object versions with its main object.
 */
#include "audio_fx/scene_object_broken.h"

#include "engine/physics/collider.h"
#include "render/instances/asset_instance_info.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

void SceneObjectBroken::BrokenObj(Handle<SceneObject> sceneObj, Handle<Collider> collider,
                                  const Vector3& position, const Vector3& normal, float amplitude,
                                  float fractureAmplitude) {
  if (!sceneObj || !collider) return;
  const Handle<AssetInstanceInfo> instance = AssetInstanceInfo::GetAssetInstanceInfo(sceneObj);
  if (!instance) return;
  // Only the position is converted from server to client coordinates; the normal is passed on
  // unchanged.
  instance->SetDestoryAmplitude(amplitude, collider, SubSceneManager::ServerToClientPosition(position),
                                normal, fractureAmplitude);
}

void SceneObjectBroken::ExplodeObj(Handle<SceneObject> sceneObj, bool immediate) {
  const Handle<AssetInstanceInfo> instance = AssetInstanceInfo::GetAssetInstanceInfo(sceneObj);
  if (!instance) return;
  // An explosion has no point of impact, so collider, position and normal are empty, and the
  // amplitude alone tells the two kinds apart.
  instance->SetDestoryAmplitude(immediate ? 2 : 1, nullptr, kZero, kZero, 0);
}

void SceneObjectBroken::BrokenUnit(UnitBase* unit, const Vector3& position, const Vector3& normal,
                                   float amplitude, float fractureAmplitude) {
  if (!unit) return;
  // Captures by value, because the visual may arrive after this call has returned. The position
  // stays in server coordinates until BrokenObj converts it; converting it here as well would
  // shift it twice.
  unit->AsyncGetUnitVisual([=](UnitVisualBase* visual) {
    const Handle<SceneObject> main = visual ? visual->MainObj() : nullptr;
    if (!main) return;
    // A model without a collider yields an empty handle, at which BrokenObj returns.
    BrokenObj(main, main->GetComponentInChildren<Collider>(), position, normal, amplitude, fractureAmplitude);
  });
}

void SceneObjectBroken::ExplodeUnit(UnitBase* unit) {
  if (!unit) return;
  unit->AsyncGetUnitVisual([](UnitVisualBase* visual) {
    if (const Handle<SceneObject> main = visual ? visual->MainObj() : nullptr) ExplodeObj(main, false);
  });
}

}  // namespace qx
