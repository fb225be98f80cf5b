/*
 * Turns script calls, which name a monster by guid, into orders for its visual, and throws severed
 * body parts. An order goes from MonsterAction through FindMonster to the component, which defers
 * it, so it reaches the visual that exists when it runs, if there is one. A severed part runs on
 * its own: BrokenBodyPart sets the timer, Throw gives the part a rigid body and a push, and Update
 * releases the model once its time is up.
 */
#include "units/kinds/monster_component.h"

#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflection/declare.h"
#include "units/kinds/world_unit.h"
#include "units/recycling.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

constexpr float kBrokenPartMass = 20;

MonsterUnitComponent* FindMonster(std::string_view guid, std::string_view action) {
  // The cast gives null for a missing unit and for a unit of another class alike, so one warning
  // covers both.
  const auto* unit = dynamic_cast<WorldUnit*>(UnitManager::Instance().GetUnit(guid));
  if (!unit) {
    LogSubsystem::LogWarning("Monster {} Error,GetUnit({}) is null", action, guid);
    return nullptr;
  }
  auto* monster = static_cast<MonsterUnitComponent*>(unit->GetUnitComponent(WorldUnitComponentType::Monster));
  if (!monster) LogSubsystem::LogWarning("Monster {} Error,GetMonsterUnitComponent() is null", action);
  return monster;
}

}  // namespace

void MonsterUnitComponentVisual::EnableCharacter() {
  if (BindedUnitVisual()) BindedUnitVisual()->InitCharacter();
}

// The flag turns at once, so CanStayOnTheAbove is false from here on, while grounding and the
// character set-up wait behind the unit's loads.
void MonsterUnitComponent::EnableAI() {
  support_ai_ = true;
  AsyncGetComponentVisual<MonsterUnitComponentVisual>([this](MonsterUnitComponentVisual* visual) {
    if (auto* unit = dynamic_cast<WorldUnit*>(BindedUnit())) unit->CheckAutoGround();
    if (visual) visual->EnableCharacter();
  });
}

void MonsterUnitComponent::Equip(int index) {
  AsyncGetComponentVisual<MonsterUnitComponentVisual>([=](MonsterUnitComponentVisual* visual) {
    if (visual) visual->Equip(index);
  });
}

void MonsterUnitComponent::Unequip() {
  AsyncGetComponentVisual<MonsterUnitComponentVisual>([](MonsterUnitComponentVisual* visual) {
    if (visual) visual->Unequip();
  });
}

void MonsterUnitComponent::UseItem(int skill_id, int cast_index) {
  AsyncGetComponentVisual<MonsterUnitComponentVisual>([=](MonsterUnitComponentVisual* visual) {
    if (visual) visual->UseItem(skill_id, cast_index);
  });
}

void MonsterAction::Equip(std::string_view guid, int index) {
  if (auto* monster = FindMonster(guid, "Equip")) monster->Equip(index);
}

void MonsterAction::Unequip(std::string_view guid) {
  if (auto* monster = FindMonster(guid, "Unequip")) monster->Unequip();
}

void MonsterAction::Attack(std::string_view guid, int skill_id, int cast_index) {
  if (auto* monster = FindMonster(guid, "UseItem")) monster->UseItem(skill_id, cast_index);
}

QX_TYPE(MonsterBodyPartBroken, Component) {}

void MonsterBodyPartBroken::BrokenBodyPart(UnitBase* unit, Handle<SceneObject> part, std::string bone_name,
                                           float life_seconds, float force_scale) {
  if (!unit || !part) return;
  LifeTimer = 0;
  MaxLifeDuration = life_seconds;
  unit->AsyncGetUnitVisual([=, self = Handle(this)](UnitVisualBase* visual) {
    if (!self) return;
    // Set even if there is no visual or the part is gone, so that Update still releases the model
    // in the end.
    self->IsBroken = true;
    if (visual && part) self->Throw(*part, *visual, bone_name, force_scale);
  });
}

void MonsterBodyPartBroken::Throw(SceneObject& part, UnitVisualBase& visual, std::string_view bone_name,
                                  float force_scale) {
  const Handle<SceneObject> bone = visual.GetAttachObjectParent(bone_name);
  if (!bone) return;
  for (const auto& collider : part.GetComponentsInChildren<Collider>(Inactive::Include))
    collider->Object().SetLayer(GameLayer::LAYER_VISUAL);
  part.SetPosition(bone->Position());
  part.SetLocalRotation(kIdentity);

  RigidBody& body = part.GetOrAddComponent<RigidBody>();
  CurrentRigidBody = body;
  // The mass divides the impulse below: a force_scale of 1000 over a fixed step of 0.02 s, for
  // example, gives 20, which changes the speed by 1 m/s.
  body.mass = kBrokenPartMass;
  body.SetKinematic(false);
  body.SetVelocity(kZero);
  body.SetAngularVelocity(kZero);
  // The force acts for one fixed step.
  body.AddImpulseAt(Normalized(visual.GetBoneMotionForce(bone_name)) * force_scale * Time::kFixedDelta,
                    bone->Position());
}

void MonsterBodyPartBroken::Update() {
  // The timer advances only while IsBroken holds, so waiting for the visual costs none of the
  // life. With a life of 1 s and frames of 0.4 s it reads 0.4, 0.8 and 1.2, and the third frame
  // goes on to the release.
  if (!IsBroken || (LifeTimer += Time::Delta()) < MaxLifeDuration) return;
  IsBroken = false;
  if (CurrentRigidBody) CurrentRigidBody->SetKinematic(true);
  ReleaseModel(Object());
}

}  // namespace qx
