/*
 * Gives typed form to the scripts' rows for items, equipment, properties and drops, so that
 * GetData with one of these types and an id yields a shared, read-only record. Record types stand
 * for whole rows and find their table through their own class name; SubRecord types describe
 * tables nested in a row and are reached through a List or ById column. Building a record runs its
 * column initializers in declaration order, each taking one key from the row pointer that the base
 * holds for that time. A column that throws loses the whole row, and GetData then answers null.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of items, equipment, properties and drops.
namespace qx::Data {

// An element of Item's _PoseTypes. The type's own name plays no part in reading, but the member
// names do, as QX_COLUMN turns them into keys. The entry { PoseType = 2 } gives PoseType 2 and
// PoseValue 0, so a 0 can mean a written 0 or a key left out.
struct _PoseTypeDefineItem : SubRecord {
  QX_COLUMN(int, PoseType);
  QX_COLUMN(int, PoseValue);
};

// A row that lacks one of these keys, say _GroupCD, throws while it is being read. GetData turns
// that into null and stores nothing, so the next request for the same id parses the row again.
struct Item : Record<Item> {
  // An ordinary column. Rows are found and cached by the key passed to GetData, and nothing
  // compares that key with this value.
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _UniqueId);
  QX_COLUMN(Text, _Name);
  QX_COLUMN(int, _Quality);
  QX_COLUMN(int, _Limit);
  QX_COLUMN(int, _CabinetLimit);
  QX_COLUMN(int, _MaximumQuantity);
  QX_COLUMN(int, _ItemTemplateId);
  QX_COLUMN(int, _TakeOutSound);
  QX_COLUMN(int, _RecoverSound);
  QX_COLUMN(Text, _GoldDesc);
  QX_COLUMN(Text, _Desc);
  QX_COLUMN(Text, _Source);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(int, _TypeShowID);
  // Read from index 1 up to the table's length, so the scripts' entry 1 becomes _Screen[0]. The
  // fallback to 0 does not reach into lists: an element that is no number throws and fails the
  // row. An empty table gives an empty list.
  QX_COLUMN(List<int>, _Screen);
  QX_COLUMN(int, _SurfaceType);
  QX_COLUMN(int, _SurfaceId);
  QX_COLUMN(int, _Binding);
  // An int column cannot tell Lua's true from false: TextOf makes them "True" and "False", neither
  // is a number, and both read as 0. The scripts have to write 1 and 0.
  QX_COLUMN(int, _Lock);
  QX_COLUMN(int, _Traded);
  QX_COLUMN(int, _Throw);
  QX_COLUMN(int, _Delete);
  QX_COLUMN(int, _AutoDelete);
  QX_COLUMN(int, _AutoDeleteDrop);
  QX_COLUMN(int, _Contrast);
  QX_COLUMN(int, _HideBag);
  QX_COLUMN(int, _Actionbar);
  QX_COLUMN(int, _UsedItem);
  QX_COLUMN(int, _EquipItem);
  QX_COLUMN(int, _Repair);
  QX_COLUMN(int, _Holding);
  QX_COLUMN(int, _GetAutomaticUse);
  QX_COLUMN(int, _GetEffectControl);
  QX_COLUMN(int, _CloseInterface);
  // The spelling is the key itself. Correcting it on this side alone would make the column ask for
  // another key, and rows without that key would throw.
  QX_COLUMN(int, _UniqueContorl);
  QX_COLUMN(int, _UserItemChangeNpc);
  QX_COLUMN(int, _BuildId);
  QX_COLUMN(int, _DepositContorl);
  // The key must hold a table, though it may be empty, and each element must be a table too. A
  // bare number among them throws.
  QX_COLUMN(List<_PoseTypeDefineItem>, _PoseTypes);
  QX_COLUMN(int, _PublicCDWay);
  QX_COLUMN(int, _UseCD);
  QX_COLUMN(int, _ItemCD);
  QX_COLUMN(int, _GroupID);
  QX_COLUMN(int, _GroupCD);
};

// OptionalText keeps a missing key apart from an empty text: without WaveEffect the member is
// nullopt. The int members have no such mark and read as 0 when their key is missing.
struct _WeaponWaveEffectInfoWeapon : SubRecord {
  QX_COLUMN(int, EffectID);
  QX_COLUMN(int, Index);
  QX_COLUMN(OptionalText, WaveEffect);
  QX_COLUMN(OptionalText, WeaponEffectpoint);
  QX_COLUMN(int, WeaponEffecttime);
};

// Index is a value from the entry like the others, and is not checked against the entry's position
// in _ModelConfig.
struct _WeaponModelDefineWeapon : SubRecord {
  QX_COLUMN(int, Index);
  QX_COLUMN(OptionalText, ModelName);
  QX_COLUMN(int, DurabilityDeleteEffect);
  QX_COLUMN(OptionalText, AttachBoneName);
};

// Has the same three keys as _AmmoAmmo and _ClothingClothing but is a distinct C++ type, so code
// that is to handle all three lists has to be a template or convert them.
struct _WeaponWeapon : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, PropType);
  QX_COLUMN(int, PropValue);
};

// Two rules for bad numbers meet here. _Type = "x" reads as 0 and the weapon survives, but
// PropType = "x" inside _Prop throws and the whole weapon is lost.
struct Weapon : Record<Weapon> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _CloseScore);
  QX_COLUMN(int, _FarScore);
  QX_COLUMN(int, _AlertLevel);
  QX_COLUMN(int, _CloseCombatIcon);
  QX_COLUMN(int, _RangedCombatIcon);
  QX_COLUMN(int, _ThrowCombatIcon);
  QX_COLUMN(Text, _Collimatorstyle);
  QX_COLUMN(Text, _Hit_Effect);
  QX_COLUMN(int, _Hit_VoiceID);
  QX_COLUMN(int, _DamageFontSize);
  QX_COLUMN(Text, _HudIcon);
  QX_COLUMN(int, _EquipDelay);
  QX_COLUMN(int, _EquipDuration);
  QX_COLUMN(int, _UnEquipDelay);
  QX_COLUMN(int, _UnEquipDuration);
  QX_COLUMN(int, _EquipAnimID);
  QX_COLUMN(int, _UnEquipAnimID);
  QX_COLUMN(int, _BrokenAnimID);
  QX_COLUMN(int, _EquipPoseID);
  QX_COLUMN(int, _DefaultPose);
  // Float columns drop commas before parsing, so the text "1,250.5" reads as 1250.5. A comma is
  // thus no decimal point: "1,5" reads as 15.
  QX_COLUMN(float, _IKOffsetX);
  // Keyed by the scripts' own integer keys, which need not start at 1 or be contiguous, and
  // iterated in ascending order. Two keys with the same text, such as the number 5 and the string
  // "5", count as a duplicate and throw. EffectID is not compared with the key.
  QX_COLUMN(ById<_WeaponWaveEffectInfoWeapon>, _WeaponWaveEffect);
  QX_COLUMN(int, _WaveSound);
  QX_COLUMN(List<_WeaponModelDefineWeapon>, _ModelConfig);
  QX_COLUMN(int, _TargetCorrection);
  QX_COLUMN(int, _ModelStyle);
  // Spelled differently from _ModelSkinList in Firearms and Clothing. Each name has to follow its
  // own table, so they cannot be unified here alone. The value is kept as one text and is not
  // split.
  QX_COLUMN(Text, _ModelSkinlist);
  QX_COLUMN(Text, _SwitchSound);
  QX_COLUMN(Text, _FireEffect);
  QX_COLUMN(Text, _FireSound);
  QX_COLUMN(Text, _LoadingEffect);
  QX_COLUMN(Text, _LoadingSound);
  QX_COLUMN(Text, _HitAction);
  QX_COLUMN(Text, _HitSound);
  QX_COLUMN(int, _IfAutoShoot);
  QX_COLUMN(Text, _AccumulatorLineModel);
  QX_COLUMN(int, _AmmoFlightSpeed);
  QX_COLUMN(float, _Gravity);
  QX_COLUMN(float, _RangeWeaponOffset);
  QX_COLUMN(float, _ShootCollimationReduce);
  QX_COLUMN(int, _DurabilityInitial);
  QX_COLUMN(int, _ShotType);
  QX_COLUMN(int, _ShotNumber);
  QX_COLUMN(int, _ReloadAnimID);
  QX_COLUMN(int, _ReadyReloadTime);
  QX_COLUMN(int, _ReloadTime);
  QX_COLUMN(int, _LoadDelay);
  QX_COLUMN(int, _ReloadDelay);
  // A bare number. Parsing a weapon neither loads nor checks rows of other tables, so code that
  // follows an id has to expect null from GetData.
  QX_COLUMN(int, _AmmoId);
  QX_COLUMN(List<int>, _ArrowList);
  QX_COLUMN(List<int>, _Parts);
  QX_COLUMN(int, _Weight);
  QX_COLUMN(List<_WeaponWeapon>, _Prop);
  QX_COLUMN(List<int>, _ASkillGroupID);
};

struct _AmmoAmmo : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, PropType);
  QX_COLUMN(int, PropValue);
};

struct Ammo : Record<Ammo> {
  QX_COLUMN(int, _Id);
  // Text columns take numbers as well: 2 in the row arrives as "2".
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _MaxFlightTime);
  QX_COLUMN(int, _HitRetentionTime);
  // If the value is there but is no number, or is too large for a float, this reads as 0.
  QX_COLUMN(float, _ArrowLength);
  QX_COLUMN(Text, _Tail);
  QX_COLUMN(int, _BrokenPer);
  QX_COLUMN(int, _BrokenEffect);
  QX_COLUMN(Text, _ModelName);
  QX_COLUMN(Text, _AttachBoneName);
  QX_COLUMN(List<_AmmoAmmo>, _Prop);
};

// The keys are PropID and Param, not the ID and PropValue of _WeaponWeapon. Mixing them up would
// not throw, as a sub-row may lack keys; the members would quietly read 0.
struct _FirearmsFirearms : SubRecord {
  QX_COLUMN(int, PropID);
  QX_COLUMN(int, PropType);
  QX_COLUMN(int, Param);
};

struct Firearms : Record<Firearms> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _ModelStyle);
  QX_COLUMN(Text, _ModelSkinList);
  QX_COLUMN(Text, _FightAction);
  QX_COLUMN(Text, _FireEffect);
  QX_COLUMN(Text, _FireSound);
  QX_COLUMN(int, _DurabilityInitial);
  QX_COLUMN(int, _DurabilityConsume);
  QX_COLUMN(int, _DurabilityAttack);
  QX_COLUMN(int, _AmmoSize);
  // This list and the two after it must be present in the row even when there is nothing to put in
  // them; an empty table does.
  QX_COLUMN(List<int>, _Applyrange);
  QX_COLUMN(List<int>, _Extraweapon);
  QX_COLUMN(List<int>, _Buffid);
  QX_COLUMN(List<_FirearmsFirearms>, _Property);
};

struct Bomb : Record<Bomb> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _TriggerMode);
  QX_COLUMN(List<int>, _Buffid);
};

struct _ClothingClothing : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, PropType);
  QX_COLUMN(int, PropValue);
};

struct Clothing : Record<Clothing> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _SlotType);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _ThreatContrastValue);
  QX_COLUMN(int, _Defense);
  QX_COLUMN(int, _ObjectType);
  QX_COLUMN(int, _PreformID);
  QX_COLUMN(int, _DurabilityDeleteEffect);
  QX_COLUMN(int, _ModelFashion);
  QX_COLUMN(int, _ModelStyle);
  QX_COLUMN(Text, _ModelSkinList);
  QX_COLUMN(Text, _SwitchSound);
  QX_COLUMN(int, _Volume);
  QX_COLUMN(int, _DurabilityInitial);
  QX_COLUMN(List<_ClothingClothing>, _Prop);
};

// An entry that needs two parameters can leave out the other four, which then read as 0. A
// parameter set to 0 looks the same as one left out.
struct _ConsumablesConsumables : SubRecord {
  QX_COLUMN(int, ResumeType);
  QX_COLUMN(int, ResumeParam1);
  QX_COLUMN(int, ResumeParam2);
  QX_COLUMN(int, ResumeParam3);
  QX_COLUMN(int, ResumeParam4);
  QX_COLUMN(int, ResumeParam5);
  QX_COLUMN(int, ResumeParam6);
};

struct Consumables : Record<Consumables> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _TargetType);
  QX_COLUMN(int, _ObjectType);
  QX_COLUMN(int, _UsingSoundEffects);
  // The columns from here to _DefaultPose also occur in Weapon and LiquidContainer. The tables are
  // read separately, so each struct follows the keys of its own table.
  QX_COLUMN(int, _EquipDelay);
  QX_COLUMN(int, _EquipDuration);
  QX_COLUMN(int, _UnEquipDelay);
  QX_COLUMN(int, _UnEquipDuration);
  QX_COLUMN(int, _EquipAnimID);
  QX_COLUMN(int, _UnEquipAnimID);
  QX_COLUMN(int, _EquipPoseID);
  QX_COLUMN(int, _DefaultPose);
  QX_COLUMN(Text, _PreformFile);
  QX_COLUMN(Text, _AttachBoneName);
  QX_COLUMN(Text, _EquipmentIcon);
  QX_COLUMN(int, _LeadTime);
  QX_COLUMN(int, _LeadingTime);
  QX_COLUMN(int, _UseTime);
  QX_COLUMN(int, _UsingTime);
  QX_COLUMN(int, _UserTimePets);
  QX_COLUMN(int, _MaxUseTime);
  QX_COLUMN(int, _MinUseTime);
  QX_COLUMN(int, _BreakType);
  QX_COLUMN(int, _ActionId);
  QX_COLUMN(int, _TreeBehavior);
  QX_COLUMN(int, _UseChanceItemID);
  QX_COLUMN(int, _ChanceItemNum);
  QX_COLUMN(int, _ConsumeType);
  QX_COLUMN(List<_ConsumablesConsumables>, _Resume);
};

struct Tool : Record<Tool> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(List<int>, _Param);
  QX_COLUMN(int, _UnlockCell);
  // Written _BuffId here but _Buffid in Firearms and Bomb; Lua keys are case-sensitive.
  QX_COLUMN(List<int>, _BuffId);
};

struct LiquidContainer : Record<LiquidContainer> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _EquipmentIcon);
  QX_COLUMN(Text, _SecEquipmentIcon);
  QX_COLUMN(int, _LiquidUseAudio);
  QX_COLUMN(int, _Volume);
  QX_COLUMN(int, _GetType);
  QX_COLUMN(int, _GetTime);
  QX_COLUMN(int, _GetCount);
  QX_COLUMN(int, _GetValue);
  QX_COLUMN(int, _UseTime);
  QX_COLUMN(int, _UseMLConsumables);
  // Liquid has a list in the other direction, _LiquidContainerID. Nothing in parsing checks that
  // the two agree.
  QX_COLUMN(List<int>, _LiquidID);
  QX_COLUMN(int, _AnimationParamID);
  QX_COLUMN(Text, _PreformFile);
  QX_COLUMN(Text, _AttachBoneName);
  QX_COLUMN(int, _UsingSoundEffects);
  QX_COLUMN(int, _EquipDelay);
  QX_COLUMN(int, _EquipDuration);
  QX_COLUMN(int, _UnEquipDelay);
  QX_COLUMN(int, _UnEquipDuration);
  QX_COLUMN(int, _EquipAnimID);
  QX_COLUMN(int, _UnEquipAnimID);
  QX_COLUMN(int, _EquipPoseID);
  QX_COLUMN(int, _DefaultPose);
};

struct Fuel : Record<Fuel> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _FuelValue);
};

struct EquipSuit : Record<EquipSuit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _ObjectType);
  // Order and duplicates are kept: { 7, 7, 9 } gives three elements.
  QX_COLUMN(List<int>, _EquipId);
};

struct _ModularModular : SubRecord {
  QX_COLUMN(int, PropertyID);
  QX_COLUMN(int, PropType);
  QX_COLUMN(int, Param);
};

// The id column is _ModularID instead of _Id. Lookup is unaffected, since it goes by the row's key
// in the table.
struct Modular : Record<Modular> {
  QX_COLUMN(int, _ModularID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _IfCore);
  QX_COLUMN(int, _BodyRelate);
  QX_COLUMN(List<_ModularModular>, _Property);
};

struct PropShow : Record<PropShow> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _Name);
  QX_COLUMN(Text, _PropDesc);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _TypeMax);
  QX_COLUMN(int, _ShowRank);
  QX_COLUMN(float, _Conversion);
  QX_COLUMN(Text, _Unit);
  QX_COLUMN(int, _DecimalPlaces);
  QX_COLUMN(Text, _AttrIcon);
  QX_COLUMN(Text, _SpareParam);
  QX_COLUMN(int, _DisplayExplicit);
  QX_COLUMN(int, _DisplaySimple);
  QX_COLUMN(List<int>, _SuitItemType);
};

// Inside this struct PropMax means the int column, which hides the record of that name declared
// below.
struct _PropMaxPropMax : SubRecord {
  QX_COLUMN(int, PropID);
  QX_COLUMN(int, PropMax);
};

// Has no _Edition column. Keys in a row that no column names are ignored, so a row that carries
// one parses all the same.
struct PropMax : Record<PropMax> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Type);
  QX_COLUMN(List<_PropMaxPropMax>, _MaxList);
};

struct _CounsumptionConsumption : SubRecord {
  QX_COLUMN(int, PropID);
  QX_COLUMN(int, ChangeRatio);
};

struct Consumption : Record<Consumption> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _BehaviorType);
  QX_COLUMN(int, _BehaviorItemID);
  QX_COLUMN(int, _Base);
  QX_COLUMN(List<_CounsumptionConsumption>, _Change);
};

struct Liquid : Record<Liquid> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _LiquidType);
  QX_COLUMN(int, _LiquidParam);
  QX_COLUMN(List<int>, _LiquidContainerID);
};

struct BagScreen : Record<BagScreen> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ItemType);
  QX_COLUMN(int, _SubType);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(Text, _IconByChange);
  QX_COLUMN(Text, _Desc);
};

// These keys are in lower case. Asking for _Edition instead of _edition would find nothing and
// fail the row.
struct StdDropGroup : Record<StdDropGroup> {
  QX_COLUMN(int, _dropid);
  QX_COLUMN(Text, _edition);
  QX_COLUMN(Text, _dropgroupdes);
};

struct StdDropItem : Record<StdDropItem> {
  QX_COLUMN(int, _drop);
  QX_COLUMN(Text, _edition);
};

}  // namespace qx::Data
