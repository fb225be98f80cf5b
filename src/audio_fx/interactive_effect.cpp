/*
 * Keeps a list of highlighted units and renews their outlines in every frame. Units with a client
 * object id are outlined once through that id, and LateUpdate queues the model renderers of the
 * others. Entries remember the guid and id from the time of listing, which is how LateUpdate
 * notices that a pooled unit has become another.
 */
#include "audio_fx/interactive_effect.h"

#include "core/scene_object_helper.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/settings/object_outline.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

QX_TYPE(InteractiveEffect, Component) {}

InteractiveEffect& InteractiveEffect::Instance() {
  if (!instance) instance = SceneObject::Create("_InteractiveEffect_").AddComponent<InteractiveEffect>();
  return *instance;
}

void InteractiveEffect::AddOutLineWithUnit(UnitBase* unit) {
  if (!unit) return;
  const bool listed = std::ranges::any_of(
      CurrentUnitOutLineList, [&](const OutlinedUnit& entry) { return entry.unit.Get() == unit; });
  // A unit listed again gets no second entry, but its instance id is still registered again below.
  if (!listed) CurrentUnitOutLineList.push_back({unit, unit->Guid(), unit->ClientObjectId()});
  if (unit->ClientObjectId() != 0) AddOutlineByInstanceInfoID(unit->ClientObjectId());
}

void InteractiveEffect::RemoveOutLineWithUnit(UnitBase* unit) {
  if (!unit) return;
  // A unit that has been reset since it was listed has lost its guid, so its entry goes by the unit too.
  for (size_t i = CurrentUnitOutLineList.size(); i-- > 0;) {
    const OutlinedUnit& entry = CurrentUnitOutLineList[i];
    if (entry.guid == unit->Guid() || entry.unit.Get() == unit)
      CurrentUnitOutLineList.erase(CurrentUnitOutLineList.begin() + static_cast<ptrdiff_t>(i));
  }
  // Has to follow the loop: while an entry with this id is still listed, the call below leaves the
  // outline in place.
  if (unit->ClientObjectId() != 0) RemoveOutlineByInstanceInfoID(unit->ClientObjectId());
}

void InteractiveEffect::AddOutlineByInstanceInfoID(uint64_t id) {
  ObjectOutline::RegigstOutlineByInstanceInfoID(static_cast<int64_t>(id));
}

void InteractiveEffect::RemoveOutlineByInstanceInfoID(uint64_t id) {
  if (!CurrentUnitIsExistInstanceID(id))
    ObjectOutline::UnregistOutlineByInstanceInfoID(static_cast<int64_t>(id));
}

bool InteractiveEffect::CurrentUnitIsExistInstanceID(uint64_t id) {
  const InteractiveEffect* effect = Existing();
  return effect && std::ranges::any_of(effect->CurrentUnitOutLineList, [&](const OutlinedUnit& entry) {
           // Compares the id noted at listing, not the one the unit has now.
           return entry.client_object_id == id;
         });
}

void InteractiveEffect::LateUpdate() {
  const UnitManager* units = UnitManager::Existing();
  // Walks backwards, so erasing an entry does not make the loop skip the next one.
  for (size_t i = CurrentUnitOutLineList.size(); i-- > 0;) {
    const OutlinedUnit& entry = CurrentUnitOutLineList[i];
    // A unit that has left the registry, or whose guid now names another, is forgotten. The instance id that
    // it outlined stays outlined until the scripts remove it.
    UnitBase* unit = units ? units->GetUnit(entry.guid) : nullptr;
    if (!unit || unit != entry.unit.Get()) {
      CurrentUnitOutLineList.erase(CurrentUnitOutLineList.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    // Outlined through its id when it was added, so there is nothing to queue.
    if (unit->ClientObjectId() != 0) continue;
    const UnitVisualBase* visual = unit->GetUnitVisual();
    // A model that is not there yet is simply looked for again in the next frame.
    if (const Handle<SceneObject> model = visual ? visual->MainObj() : nullptr) OutlineModel(*model);
  }
}

void InteractiveEffect::OutlineModel(SceneObject& model) {
  // Emptied for each model, or the renderers of the previous one would be queued again.
  OutLineRenderList.clear();
  SceneObjectHelper::GetComponents(&model, OutLineRenderList, false, &TypeOf<ParticleEmitter>());
  for (const Handle<Renderer>& renderer : OutLineRenderList)
    ObjectOutlineStats::AddOutlineObject(renderer, nullptr);
}

}  // namespace qx
