/*
 * Declares the row layouts for the world unit tables and holds no logic of its own. A table's row
 * type derives from Record, passing itself as the template argument, while entries nested inside a
 * row derive from SubRecord. Such an entry type is declared just ahead of the record that holds
 * it, since the List or ById column names it. No column has another table's record as its type, so
 * a link between tables is a bare number that the compiler cannot check.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of world units and their AI.
namespace qx::Data {

// Entry type of the _Type column in WorldUnit. Its members have no leading underscore, unlike the
// columns of the records, so the two naming styles must not be mixed when a column is read.
struct _UnitTypeWorldUnit : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, DateId);
};

// _TaskShow and _Interactive are lists of plain numbers, but _Type holds whole entries through
// ById. Swapping ById for List would change the type that each reader of the column gets.
struct WorldUnit : Record<WorldUnit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Group);
  QX_COLUMN(int, _WorldObjectClientDataID);
  QX_COLUMN(int, _IfClientDown);
  QX_COLUMN(int, _AIUnitID);
  QX_COLUMN(int, _TaskControl);
  QX_COLUMN(List<int>, _TaskShow);
  QX_COLUMN(List<int>, _Interactive);
  QX_COLUMN(ById<_UnitTypeWorldUnit>, _Type);
};

// Explicit is optional text, so test it before use. Explain is a plain int and has no absent
// state.
struct _UnitPropWorldUnitClientData : SubRecord {
  QX_COLUMN(OptionalText, Explicit);
  QX_COLUMN(int, Explain);
};

// _UnitDeathEffect and _DeathEffect are two separate columns, and MonsterUnit and CollectionUnit
// have a _DeathEffect as well. Check which record and which column a reader means before changing
// it.
struct WorldUnitClientData : Record<WorldUnitClientData> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Name);
  QX_COLUMN(int, _ModelPathType);
  QX_COLUMN(Text, _Model);
  QX_COLUMN(int, _UnitDeathEffect);
  QX_COLUMN(int, _CollisionDetection);
  QX_COLUMN(int, _IfCollider);
  QX_COLUMN(int, _IfPunchPain);
  QX_COLUMN(float, _Scale);
  QX_COLUMN(int, _InteractiveShow);
  QX_COLUMN(int, _HittedEffectID);
  QX_COLUMN(int, _DeathEffect);
  QX_COLUMN(List<_UnitPropWorldUnitClientData>, _Prop);
  QX_COLUMN(float, _HeightOffset);
  QX_COLUMN(float, _JumpSpeed);
  QX_COLUMN(float, _FallingSpeed);
};

// The name bar and the HP bar each take an int position and two float offsets, _V and _H.
// BonfireDisplay repeats the three name bar columns under the same names, but the types share no
// base, so a change here does not reach it.
struct WorldUnitClientInteractiveShow : Record<WorldUnitClientInteractiveShow> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _DetectionType);
  QX_COLUMN(int, _DetectionPosition);
  QX_COLUMN(float, _DetectOffset);
  QX_COLUMN(int, _IsMap);
  QX_COLUMN(int, _IsBigMap);
  QX_COLUMN(int, _MapID);
  QX_COLUMN(int, _NameBarPosition);
  QX_COLUMN(float, _NameBarOffset_V);
  QX_COLUMN(float, _NameBarOffset_H);
  QX_COLUMN(int, _NameSize);
  QX_COLUMN(int, _AshTime);
  QX_COLUMN(int, _HPBarStyle);
  QX_COLUMN(int, _HPBarPosition);
  QX_COLUMN(float, _HPBarOffset_V);
  QX_COLUMN(float, _HPBarOffset_H);
  QX_COLUMN(int, _SpecialAnimType);
  QX_COLUMN(Text, _MonsterTypeIcon);
  QX_COLUMN(int, _DistanceBloodStrip);
};

// _DisplayNum, _PositionParma and _RotationParma are text, so a reader that wants numbers from
// them has to parse them first. The name bar offsets and the scale are already floats.
struct BonfireDisplay : Record<BonfireDisplay> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _NameBarPosition);
  QX_COLUMN(float, _NameBarOffset_V);
  QX_COLUMN(float, _NameBarOffset_H);
  QX_COLUMN(Text, _DisplayNum);
  QX_COLUMN(Text, _PositionParma);
  QX_COLUMN(Text, _RotationParma);
  QX_COLUMN(float, _ScalePercentage);
};

// Entry type of the _List column in BonfireUnit. All four members are plain ints, so the type
// cannot tell an unset value from a zero.
struct _DrawingListBonfireUnit : SubRecord {
  QX_COLUMN(int, DrawingId);
  QX_COLUMN(int, DisplayType);
  QX_COLUMN(int, Jobid);
  QX_COLUMN(int, Param);
};

struct BonfireUnit : Record<BonfireUnit> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(int, _WorkType);
  QX_COLUMN(int, _QueueCount);
  QX_COLUMN(int, _LifeType);
  QX_COLUMN(int, _WorkTime);
  QX_COLUMN(int, _AddWorkTime);
  QX_COLUMN(int, _LegacyTime);
  QX_COLUMN(List<_DrawingListBonfireUnit>, _List);
};

// _Move, _CollectTime and _TreeBehavior also appear in CollectionUnit with the same types. Neither
// record derives from the other, so shared handling needs a template or two copies.
struct BoxUnit : Record<BoxUnit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(int, _PutFunctionSwitch);
  QX_COLUMN(int, _Move);
  QX_COLUMN(int, _CaptureAnimation);
  QX_COLUMN(int, _CollectTime);
  QX_COLUMN(int, _Audioopen);
  QX_COLUMN(int, _Audioclose);
  QX_COLUMN(int, _Disappear);
  QX_COLUMN(int, _TreeBehavior);
  QX_COLUMN(Text, _PointName);
  QX_COLUMN(int, _PointShow);
};

struct CollectionUnit : Record<CollectionUnit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Move);
  QX_COLUMN(int, _CollectTime);
  QX_COLUMN(int, _DeathEffect);
  QX_COLUMN(int, _TreeBehavior);
  QX_COLUMN(int, _CollectCondition);
};

// ID is optional text here, whereas the ID in _UnitTypeWorldUnit is an int. An entry may therefore
// come without one.
struct _PointNameDoorUnit : SubRecord {
  QX_COLUMN(OptionalText, ID);
  QX_COLUMN(int, PointPosition);
  QX_COLUMN(int, PointType);
};

// _Item is a List and not a ById, and its entries' ID may be absent, so code must not count on
// finding each entry by ID.
struct DoorUnit : Record<DoorUnit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _DefaultState);
  QX_COLUMN(List<_PointNameDoorUnit>, _Item);
};

// _Id and _ItemID are separate ints. The compiler accepts either where the other is meant.
struct ItemUnit : Record<ItemUnit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _ModelPickupSound);
  QX_COLUMN(int, _UsingAudioType);
  QX_COLUMN(int, _ItemID);
};

// The two switches differ in type: _UIswitch is text and _PourWaterSwitch is an int, so they
// cannot be tested in the same way.
struct LiquidCollectionUnit : Record<LiquidCollectionUnit> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(Text, _UIswitch);
  QX_COLUMN(int, _LiquidId);
  QX_COLUMN(int, _Productivity);
  QX_COLUMN(int, _OutputValue);
  QX_COLUMN(int, _Volume);
  QX_COLUMN(int, _PourWaterSwitch);
  QX_COLUMN(int, _GetType);
  QX_COLUMN(int, _GetTime);
  QX_COLUMN(int, _GetCount);
  QX_COLUMN(int, _GetValue);
};

struct SleepBag : Record<SleepBag> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(int, _PlaceArea);
  QX_COLUMN(int, _PlaceTerrain);
  QX_COLUMN(int, _IfRecycl);
  QX_COLUMN(int, _RecoverExtraHp);
  QX_COLUMN(int, _RecoverExtraSatiety);
  QX_COLUMN(int, _RecoverExtraThirst);
  QX_COLUMN(int, _WorldLimitedTime);
  QX_COLUMN(int, _ReviveTime);
  QX_COLUMN(int, _SleepBagUnit);
};

// ModularID recurs in _MonsterMonsterUnit, and Collision has a _ModularID. All three are plain
// ints with no typed link between them.
struct _MonsterColliderInfoDefineMonsterUnit : SubRecord {
  QX_COLUMN(int, ColliderID);
  QX_COLUMN(int, ModularID);
};

// The four text members are optional one by one, so having a WoundBone does not mean that there is
// a WoundModel. Test each before use.
struct _MonsterMonsterUnit : SubRecord {
  QX_COLUMN(int, ModularID);
  QX_COLUMN(int, ModularColliderID);
  QX_COLUMN(int, ModularType);
  QX_COLUMN(int, HitBehaviorGroupID);
  QX_COLUMN(int, ActionHp);
  QX_COLUMN(OptionalText, BrokenBone);
  QX_COLUMN(OptionalText, WoundBone);
  QX_COLUMN(OptionalText, WoundModel);
  QX_COLUMN(int, WoundEffect);
  QX_COLUMN(OptionalText, Fallenlimbs);
};

struct MonsterUnit : Record<MonsterUnit> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _ThreatValue);
  QX_COLUMN(int, _DeathEffect);
  QX_COLUMN(int, _DeathAddType);
  QX_COLUMN(int, _DeathAddValue);
  QX_COLUMN(int, _InteractiveShow);
  QX_COLUMN(ById<_MonsterColliderInfoDefineMonsterUnit>, _MonsterColliderInfo);
  QX_COLUMN(ById<_MonsterMonsterUnit>, _Unit);
  QX_COLUMN(Text, _HeadPic);
};

struct MonsterAIProps : Record<MonsterAIProps> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
};

// This record spells its first column _id, where others have _Id or _ID. Generic code that names
// the column must allow for all these spellings.
struct AiNatureCycle : Record<AiNatureCycle> {
  QX_COLUMN(int, _id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _buffer_name);
};

struct ThreatParam : Record<ThreatParam> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ThreatMin);
  QX_COLUMN(int, _ThreatMax);
  QX_COLUMN(Text, _ThreatIocn);
};

struct BehaviorRule : Record<BehaviorRule> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(List<int>, _RuleNotAllow);
  QX_COLUMN(List<int>, _RuleInterrupt);
};

// The _ScopeParam columns are numbered rather than named, so the type does not tell what each one
// measures. _GroupID is a list here, but a single int in CollisionTriggerData.
struct Detection : Record<Detection> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _DetectionType);
  QX_COLUMN(int, _Priority);
  QX_COLUMN(int, _IsShieldFilter);
  QX_COLUMN(List<int>, _GroupID);
  QX_COLUMN(int, _ScopeType);
  QX_COLUMN(float, _ScopeParam1);
  QX_COLUMN(float, _ScopeParam2);
  QX_COLUMN(float, _ScopeParam3);
  QX_COLUMN(float, _ScopeParam4);
  QX_COLUMN(float, _StandHeight);
  QX_COLUMN(float, _SquatHeight);
  QX_COLUMN(float, _GrovelHeight);
  QX_COLUMN(float, _DownwardHeight);
  QX_COLUMN(int, _MiniDistanceSwitch);
  QX_COLUMN(int, _MiniAngelSwitch);
  QX_COLUMN(int, _CrosshairsSwitch);
  QX_COLUMN(List<int>, _DetectionBlocking);
  QX_COLUMN(List<int>, _CheckedCharacteristic);
  QX_COLUMN(List<int>, _PreMissSelectEffect);
  QX_COLUMN(List<int>, _ConfineCharacteristic);
};

struct Collision : Record<Collision> {
  QX_COLUMN(int, _CollisionID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ModularID);
};

struct CollisionTriggerData : Record<CollisionTriggerData> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _UniqueId);
  QX_COLUMN(int, _GroupID);
};

// _ID and _TrackPointID are separate columns, and TrackPointParam has both too. Code that pairs
// the two tables must pick the column on purpose.
struct TrackPoint : Record<TrackPoint> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _TrackPointID);
  QX_COLUMN(int, _UpSkewing);
  QX_COLUMN(int, _ShowStyle);
  QX_COLUMN(int, _MutexValue);
  QX_COLUMN(int, _Priority);
  QX_COLUMN(int, _RangeDisplayType);
  QX_COLUMN(float, _HideRange);
  QX_COLUMN(int, _WorldUnitID);
  QX_COLUMN(int, _WorldUnitGroupID);
  QX_COLUMN(int, _SwitchType);
  QX_COLUMN(int, _CameraControl);
  QX_COLUMN(int, _ActivateMap);
  QX_COLUMN(int, _MapListID);
};

// The position is three floats, ready for use, unlike the text position in BonfireDisplay.
struct TrackPointParam : Record<TrackPointParam> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _TrackPointID);
  QX_COLUMN(float, _PosX);
  QX_COLUMN(float, _PosY);
  QX_COLUMN(float, _PosZ);
};

struct Status_Flag : Record<Status_Flag> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _BehaviorID);
  QX_COLUMN(Text, _ParticleName);
  QX_COLUMN(Text, _ParticleSlot);
  QX_COLUMN(int, _EffectGain);
};

}  // namespace qx::Data
