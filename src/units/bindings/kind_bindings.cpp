/*
 * Puts the characters and the world units in reach of Lua, together with the enumerations they
 * work with. A lua::Class that names a second type extends it, so Charactor and WorldUnit build on
 * UnitRunable, which BindUnitBase has registered by then, and LocalCharactor builds on Charactor.
 * A class therefore lists just its own additions. World units are bound along with their
 * components, from UnitComponentBase down to the single kinds.
 */
#include "engine/animation/animation_clip.h"
#include "engine/lua/binder.h"
#include "movement/climb/ladder.h"
#include "units/bindings/bindings.h"
#include "units/kinds/item_component.h"
#include "units/kinds/local_charactor.h"
#include "units/kinds/monster_component.h"
#include "units/kinds/world_unit.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// The using enum stays inside this function because UnitStateCounterType and
// WorldUnitComponentType both have a Max, and the two can't be brought into one scope. The bare
// DisableIK is the enumerator, while &Charactor::DisableIK is the method.
void BindCharacters() {
  using enum UnitStateCounterType;
  // Each entry pairs a name with the C++ enumerator itself, so the number follows the enum if that
  // is reordered. A new enumerator needs an entry here before scripts can use it.
  lua::Enum<UnitStateCounterType>("UnitStateCounterType",
                                  {{"DisableMoveStateCounter", DisableMoveStateCounter},
                                   {"DisableFastMoveStateCounter", DisableFastMoveStateCounter},
                                   {"DisableIK", DisableIK},
                                   {"Max", Max}});
  lua::Enum<PersistentFlagType>("PersistentFlagType",
                                {{"PersistentFlagPVP", PersistentFlagType::PersistentFlagPVP}});

  // The two empty functions at the end take the arguments that scripts pass and drop them, so
  // those calls succeed without any effect.
  lua::Class<Charactor, UnitRunable>("Charactor")
      .Method("GetMoveBehaviorType", &Charactor::GetMoveBehaviorType)
      .Method("GetStateCounter", &Charactor::GetStateCounter)
      .Method("DisableIK", &Charactor::DisableIK)
      .Method("SetPersistentFlag", &Charactor::SetPersistentFlag)
      .Method("CheckPersistentFlag", &Charactor::CheckPersistentFlag)
      .Method("OnWeaponTail", &Charactor::OnWeaponTail)
      .Method("AddBodyPartPreformMapping", &Charactor::AddBodyPartPreformMapping)
      .Method("RemoveBodyPartPreformMapping", &Charactor::RemoveBodyPartPreformMapping)
      .Method("SpawnFootprint", &Charactor::SpawnFootprint)
      // Scripts still call these two. Die and Revive play the animations.
      .Method("PlayDieAnimation", [](Charactor&, bool) {})
      .Method("PlayReviveAnimation", [](Charactor&) {});

  using Local = LocalCharactor;
  // ObjectDisappear has two forms, one with a position and a number and one with a Bounds. A bare
  // &Local::ObjectDisappear would be ambiguous, so Overloaded names the wanted signature, which
  // must match exactly, const included. Local is an alias of LocalCharactor, so both spellings
  // bind the same class.
  lua::Class<Local, Charactor>("LocalCharactor")
      .Method("SetInWaterChangeCallBack", &Local::SetInWaterChangeCallBack)
      .Method("SetOnLadderStateChangeCallBack", &Local::SetOnLadderStateChangeCallBack)
      .Method("SetLadderOnTriggerChangeCallBack", &Local::SetLadderOnTriggerChangeCallBack)
      .Method("SetLadderOffTriggerChangeCallBack", &Local::SetLadderOffTriggerChangeCallBack)
      .Method("OnLadderOnTriggerChange", &LocalCharactor::OnLadderOnTriggerChange)
      .Method("OnLadderOffTriggerChange", &LocalCharactor::OnLadderOffTriggerChange)
      .Method("StartToClimb", &Local::StartToClimb)
      .Method("EndClimbing", &Local::EndClimbing)
      .Method("ClimbBreakBegin", &Local::ClimbBreakBegin)
      .Method("ObjectDisappear", Overloaded<void(const Vector3&, float)>(&Local::ObjectDisappear))
      .Method("ObjectDisappear", Overloaded<void(const Bounds&)>(&Local::ObjectDisappear))
      .Method("UpdatePVPFlag", &Local::UpdatePVPFlag)
      .Method("IsEnabeldPVP", &Local::IsEnabeldPVP);
}

void BindWorldUnits() {
  using enum WorldUnitComponentType;
  // The enumeration names more kinds of component than have a class below. Monster, Item and
  // WaterCollector have one, while Box or Bonfire, for instance, has just its enumerator here.
  lua::Enum<WorldUnitComponentType>("WorldUnitComponentType", {{"Monster", Monster},
                                                               {"CollectResource", CollectResource},
                                                               {"Box", Box},
                                                               {"Bonfire", Bonfire},
                                                               {"WorkBench", WorkBench},
                                                               {"Item", Item},
                                                               {"WaterCollector", WaterCollector},
                                                               {"SleepBag", SleepBag},
                                                               {"Max", Max}});

  lua::Class<WorldUnit, UnitRunable>("WorldUnit")
      .Method("AddUnitComponent", &WorldUnit::AddUnitComponent)
      .Method("GetUnitComponent", &WorldUnit::GetUnitComponent)
      .Method("BindUnitComponentVisual", &WorldUnit::BindUnitComponentVisual)
      .Method("BindUnitComponentVisualObj", &WorldUnit::BindUnitComponentVisualObj)
      .Method("UnintUnitComponentVisual", &WorldUnit::UnintUnitComponentVisual)
      .Method("EnabledAutoGround", &WorldUnit::EnabledAutoGround)
      .Method("IsContainCollider", &WorldUnit::IsContainCollider)
      .Method("AddLockMixLowerWeightState", &WorldUnit::AddLockMixLowerWeightState);

  // Neither property is given a setter, and the three component classes below take both from this
  // base.
  lua::Class<UnitComponentBase>("UnitComponentBase")
      .Property("BindedUnit", &UnitComponentBase::BindedUnit)
      .Property("ComponentType", &UnitComponentBase::ComponentType);
  // It adds no methods of its own. Registering it still makes the type known, with the properties
  // of UnitComponentBase.
  lua::Class<WaterCollectorComponent, UnitComponentBase>("WaterCollectorComponent");
  lua::Class<ItemUnitComponent, UnitComponentBase>("ItemUnitComponent")
      .Method("SetItemStackCount", &ItemUnitComponent::SetItemStackCount);
  lua::Class<MonsterUnitComponent, UnitComponentBase>("MonsterUnitComponent")
      .Method("Equip", &MonsterUnitComponent::Equip)
      .Method("Unequip", &MonsterUnitComponent::Unequip)
      .Method("UseItem", &MonsterUnitComponent::UseItem)
      .Method("EnableAI", &MonsterUnitComponent::EnableAI)
      .Property("SupportAI", &MonsterUnitComponent::SupportAI);
  // This is a module, as its functions are called without an object. Equip and Unequip here are
  // separate from the methods of the same names on MonsterUnitComponent.
  lua::Module("MonsterAction")
      .Static("Equip", &MonsterAction::Equip)
      .Static("Unequip", &MonsterAction::Unequip)
      .Static("Attack", &MonsterAction::Attack);
  lua::Class<MonsterBodyPartBroken>("MonsterBodyPartBroken")
      .Method("BrokenBodyPart", &MonsterBodyPartBroken::BrokenBodyPart);
}

}  // namespace

// Both functions name UnitRunable as a base, and RegisterUnits calls BindUnitBase, which registers
// it, before this. Neither uses a class that the other registers, so the order of the two is free.
void BindUnitKinds() {
  BindCharacters();
  BindWorldUnits();
}

}  // namespace qx
