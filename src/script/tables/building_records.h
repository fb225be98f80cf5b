/*
 * Describes the rows of the building and crafting tables as typed columns, with no logic of its
 * own. Types derived from Record are tables, and types derived from SubRecord are the elements of
 * a table's List columns. An element type stands above its table because C++ needs the name
 * declared before it is used. Links between tables are bare ints, and nothing here checks that the
 * row they point to exists. Yes-or-no columns are ints too, so they can hold values other than 0
 * and 1.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of building and crafting.
namespace qx::Data {

// _PieceInfoID and _SocketArr hold plain numbers, not nested rows, so a piece's geometry and
// sockets have to be looked up separately.
struct Build : Record<Build> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(Text, _PreformFile);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _SystemType);
  QX_COLUMN(int, _IfInTerritory);
  QX_COLUMN(int, _IfPutInWater);
  QX_COLUMN(int, _IfItemOn);
  QX_COLUMN(int, _IfNeedAgeing);
  QX_COLUMN(int, _ModularNum);
  QX_COLUMN(int, _LineType);
  QX_COLUMN(int, _OpenDoor);
  QX_COLUMN(int, _CloseDoor);
  QX_COLUMN(int, _PieceInfoID);
  QX_COLUMN(List<int>, _SocketArr);
};

// Offsets, rotations, scales and bounds are each split into three floats, so readers must put them
// together in X, Y, Z order.
struct BuildPieceInfo : Record<BuildPieceInfo> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _RequireSocket);
  QX_COLUMN(float, _GroundUpperHeight);
  // Whole numbers only: a distance of 2.5 put into an int becomes 2. The height above is a float
  // and keeps its fraction.
  QX_COLUMN(int, _BuildDistance);
  QX_COLUMN(int, _Accurate);
  QX_COLUMN(int, _DoorProperties);
  QX_COLUMN(float, _PreviewOffsetX);
  QX_COLUMN(float, _PreviewOffsetY);
  QX_COLUMN(float, _PreviewOffsetZ);
  QX_COLUMN(float, _PreviewRotateX);
  QX_COLUMN(float, _PreviewRotateY);
  QX_COLUMN(float, _PreviewRotateZ);
  // The box is stored as centre and extent, not as two corners, so a larger extent grows it on
  // both sides of the centre.
  QX_COLUMN(float, _BoundCenterX);
  QX_COLUMN(float, _BoundCenterY);
  QX_COLUMN(float, _BoundCenterZ);
  QX_COLUMN(float, _BoundExtentX);
  QX_COLUMN(float, _BoundExtentY);
  QX_COLUMN(float, _BoundExtentZ);
  QX_COLUMN(float, _CollisionClippingX);
  QX_COLUMN(float, _CollisionClippingY);
  QX_COLUMN(float, _CollisionClippingZ);
  QX_COLUMN(float, _RotationAxisX);
  QX_COLUMN(float, _RotationAxisY);
  QX_COLUMN(float, _RotationAxisZ);
  QX_COLUMN(float, _EditorScaleX);
  QX_COLUMN(float, _EditorScaleY);
  QX_COLUMN(float, _EditorScaleZ);
  QX_COLUMN(int, _BuildSubLayer);
  QX_COLUMN(int, _DefaultForce);
  QX_COLUMN(int, _InheritParentForce);
  QX_COLUMN(int, _VerticalForceOverlay);
  // Multiplying the int force by a float attenuation gives a float, and storing that in an int
  // drops the fraction: 10 * 0.75 is 7.5, kept as 7. Over several steps such losses add up, so
  // keep the running value in a float.
  QX_COLUMN(float, _VerticalForceAttenuation);
  QX_COLUMN(float, _HorizontalForceAttenuation);
  QX_COLUMN(int, _HorizontalForceTransmitMaxStep);
  QX_COLUMN(float, _PlacementForceLowerLimit);
  QX_COLUMN(int, _IfDisplay);
  QX_COLUMN(List<int>, _UpType);
};

// PieceType travels with the offsets, so one socket can place different kinds of pieces
// differently.
struct _BuildSocketInfoBuildSocketInfo : SubRecord {
  QX_COLUMN(int, PieceType);
  QX_COLUMN(float, OffsetPosX);
  QX_COLUMN(float, OffsetPosY);
  QX_COLUMN(float, OffsetPosZ);
  QX_COLUMN(float, OffsetRotationX);
  QX_COLUMN(float, OffsetRotationY);
  QX_COLUMN(float, OffsetRotationZ);
};

// The socket's own position and rotation are in the columns here. Those in _OffsetArr are further
// values for each piece type and don't replace them.
struct BuildSocketInfo : Record<BuildSocketInfo> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Direction);
  QX_COLUMN(int, _Adsorbable);
  QX_COLUMN(int, _IncreaseLayer);
  QX_COLUMN(float, _SocketPosX);
  QX_COLUMN(float, _SocketPosY);
  QX_COLUMN(float, _SocketPosZ);
  QX_COLUMN(float, _SocketRotationX);
  QX_COLUMN(float, _SocketRotationY);
  QX_COLUMN(float, _SocketRotationZ);
  QX_COLUMN(int, _IfRotationPreviewOffset);
  QX_COLUMN(List<_BuildSocketInfoBuildSocketInfo>, _OffsetArr);
};

// The id column is _TypeID, not _Id. _BuildType is a list of numbers, not of rows of this table.
struct BuildType : Record<BuildType> {
  QX_COLUMN(int, _TypeID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(Text, _Name);
  QX_COLUMN(List<int>, _BuildType);
};

// Effects, costs and repair times belong to the level rather than to Build, so they can change as
// a piece is upgraded.
struct _BuildBuildLevel : SubRecord {
  QX_COLUMN(int, Num);
  QX_COLUMN(int, BuildSucceedEffect);
  QX_COLUMN(int, BuildFailedEffect);
  QX_COLUMN(int, CostID);
  QX_COLUMN(int, AgeingCostID);
  QX_COLUMN(int, RepairTime);
  QX_COLUMN(int, RepairIntervalTime);
  QX_COLUMN(int, RepairCostID);
  QX_COLUMN(int, HittedEffectID);
  // Optional, unlike Build's _PreformFile, so readers must allow for a level without one.
  QX_COLUMN(OptionalText, PreformFile);
  QX_COLUMN(int, MonsterPropsID);
};

// Levels are nested: a piece with three levels has one row with three elements in _Level, not
// three rows.
struct BuildLevel : Record<BuildLevel> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<_BuildBuildLevel>, _Level);
};

// The level, ageing and repair costs have the same two columns but three distinct types, so a
// function written for one list won't take another unless it is a template.
struct _BuildBuildLevelCost : SubRecord {
  QX_COLUMN(int, ItemID);
  QX_COLUMN(int, ItemNum);
};

// Here _Level lists items, not levels: the elements {5, 10} and {8, 2} ask for ten of item 5 and
// two of item 8.
struct BuildLevelCost : Record<BuildLevelCost> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(List<_BuildBuildLevelCost>, _Level);
};

struct _BuildBuildAgeingCost : SubRecord {
  QX_COLUMN(int, ItemID);
  QX_COLUMN(int, ItemNum);
};

// The three cost tables have no _Edition column, so code that handles tables in general can't
// count on it.
struct BuildAgeingCost : Record<BuildAgeingCost> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(List<_BuildBuildAgeingCost>, _Ageing);
};

struct _BuildBuildRepairCost : SubRecord {
  QX_COLUMN(int, ItemID);
  QX_COLUMN(int, ItemNum);
};

struct BuildRepairCost : Record<BuildRepairCost> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(List<_BuildBuildRepairCost>, _Repair);
};

// Column names are case-sensitive in C++, and _interactiveid has no capitals, unlike its
// neighbours.
struct Structure : Record<Structure> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _Model);
  QX_COLUMN(int, _interactiveid);
  QX_COLUMN(int, _SlotSound);
  QX_COLUMN(int, _ResetRule);
  QX_COLUMN(int, _IfCollider);
  QX_COLUMN(int, _IsMap);
};

struct _UpgradeItemTypeTerritorystone : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, UpgradeItemNum);
};

// The two radii are independent columns. Nothing here keeps one within the other, so a change to
// either should be checked against both.
struct Territorystone : Record<Territorystone> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(int, _Level);
  QX_COLUMN(int, _TerritoryRadius);
  QX_COLUMN(int, _BuildRadius);
  QX_COLUMN(int, _BuildMax);
  QX_COLUMN(List<_UpgradeItemTypeTerritorystone>, _Cost);
};

struct _FurnitureFurniture : SubRecord {
  QX_COLUMN(int, PropID);
  QX_COLUMN(int, PropType);
  QX_COLUMN(int, Param);
};

// _ItemId is a list in this table but a single number in Drawing, so code can't be moved between
// the two unchanged.
struct Furniture : Record<Furniture> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _SceneType);
  QX_COLUMN(int, _PlaceType);
  QX_COLUMN(Text, _ModelBody1);
  QX_COLUMN(Text, _ModelBody2);
  QX_COLUMN(Text, _Modelbody3);
  QX_COLUMN(Text, _UseEffect);
  QX_COLUMN(Text, _UseSound);
  QX_COLUMN(Text, _PlaceEffect);
  QX_COLUMN(Text, _PlaceSound);
  QX_COLUMN(int, _CellNum);
  QX_COLUMN(List<int>, _ItemId);
  QX_COLUMN(int, _LifeTime);
  // Stored as text, so it has to be parsed before it can be used in arithmetic.
  QX_COLUMN(Text, _AreaCovered);
  QX_COLUMN(List<int>, _BuffId);
  QX_COLUMN(List<_FurnitureFurniture>, _Property);
};

struct _BuildNeedDrawing : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, Num);
};

struct _SpecialNeedDrawing : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, Num);
};

// Type says what LimitValue limits, so a value can't be compared with another of a different Type.
struct _MakeLimitDrawing : SubRecord {
  QX_COLUMN(int, Type);
  QX_COLUMN(int, LimitValue);
};

// Ordinary and special ingredients are in separate lists. A check that the player has enough must
// go through both _Item and _SpecialItem.
struct Drawing : Record<Drawing> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _DrawingName);
  QX_COLUMN(Text, _DrawingDesc);
  QX_COLUMN(int, _GeneralParmaId);
  QX_COLUMN(int, _DrawingDisplayType);
  QX_COLUMN(int, _DrawingQuality);
  QX_COLUMN(Text, _MakingDisplayModel);
  QX_COLUMN(int, _ItemId);
  QX_COLUMN(int, _ItemType);
  QX_COLUMN(int, _BuildCount);
  QX_COLUMN(int, _BuildTime);
  QX_COLUMN(int, _BuildMax);
  QX_COLUMN(int, _LimitQuantity);
  QX_COLUMN(List<_BuildNeedDrawing>, _Item);
  QX_COLUMN(List<_SpecialNeedDrawing>, _SpecialItem);
  QX_COLUMN(Text, _LargeMap);
  QX_COLUMN(Text, _LittleMap);
  QX_COLUMN(List<int>, _Workbench);
  QX_COLUMN(List<_MakeLimitDrawing>, _Limit);
  QX_COLUMN(List<int>, _TestingRange);
};

// An ID has to be read together with its Type: two elements with the same ID but different Types
// need not mean the same thing.
struct _DrawingGroupDrawingGroup : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, Type);
  QX_COLUMN(int, DisplayControl);
};

struct DrawingGroup : Record<DrawingGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<_DrawingGroupDrawingGroup>, _DG);
};

struct _DrawingSetDrawingSet : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(int, Type);
};

// Its elements lack the DisplayControl that those of DrawingGroup have, so the two lists are not
// interchangeable.
struct DrawingSet : Record<DrawingSet> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<_DrawingSetDrawingSet>, _DS);
};

struct _MakeLimitHandmade : SubRecord {
  QX_COLUMN(int, Type);
  QX_COLUMN(int, LimitValue);
};

struct Handmade : Record<Handmade> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Makeitemid);
  QX_COLUMN(int, _GeneralParmaId);
  QX_COLUMN(Text, _ShowImage);
  QX_COLUMN(Text, _MaterialImage);
  QX_COLUMN(Text, _Picturedescription);
  QX_COLUMN(int, _MakeCount);
  QX_COLUMN(int, _Ordercap);
  QX_COLUMN(Text, _Makedescribe);
  QX_COLUMN(int, _Maketime);
  QX_COLUMN(int, _TreeBehavior);
  QX_COLUMN(int, _Topdisplay);
  QX_COLUMN(int, _TopRanking);
  QX_COLUMN(int, _MakeHidden);
  QX_COLUMN(int, _MakeitemGroup);
  QX_COLUMN(int, _MakeitemLv);
  QX_COLUMN(int, _BuffGroup);
  QX_COLUMN(Text, _TipIcon);
  // Materials are five fixed pairs, not a list as in Drawing, so readers must name each pair. A
  // recipe with two materials still has all five, and a sixth would need two new columns and a
  // change in every such reader.
  QX_COLUMN(int, _Material1id);
  QX_COLUMN(int, _Material1number);
  QX_COLUMN(int, _Material2id);
  QX_COLUMN(int, _Material2number);
  QX_COLUMN(int, _Material3id);
  QX_COLUMN(int, _Material3number);
  QX_COLUMN(int, _Material4id);
  QX_COLUMN(int, _Material4number);
  QX_COLUMN(int, _Material5id);
  QX_COLUMN(int, _Material5number);
  QX_COLUMN(int, _DisplayType);
  QX_COLUMN(int, _UnlockType);
  QX_COLUMN(int, _Jobid);
  QX_COLUMN(int, _Param);
  QX_COLUMN(List<_MakeLimitHandmade>, _Limit);
  QX_COLUMN(List<int>, _TestingRange);
};

// The _HandmadeGroup column holds plain numbers, not nested rows of this table.
struct HandmadeGroup : Record<HandmadeGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _GroupIcon);
  QX_COLUMN(List<int>, _HandmadeGroup);
};

struct HandmadeLabel : Record<HandmadeLabel> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _description);
  QX_COLUMN(List<int>, _HandmadeLabel);
};

struct _AwardBoxStateWorkBenchUnit : SubRecord {
  QX_COLUMN(int, Num);
  QX_COLUMN(OptionalText, Nodename);
};

// Queues and work threads have parallel sets of columns for the initial count, the payment and the
// unlocking. A change to how one is bought probably has to be considered for the other.
struct WorkBenchUnit : Record<WorkBenchUnit> {
  QX_COLUMN(int, _id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ItemID);
  QX_COLUMN(int, _WorkType);
  QX_COLUMN(int, _OpenOrderPanel);
  QX_COLUMN(int, _CloseOrderPanel);
  QX_COLUMN(int, _DrawingDisplayType);
  QX_COLUMN(int, _BenchType);
  QX_COLUMN(int, _PlunderControl);
  QX_COLUMN(int, _CarmeraId);
  QX_COLUMN(int, _UISize);
  QX_COLUMN(int, _Level);
  QX_COLUMN(int, _NextID);
  // Text, where the other item and link ids of this table are ints, so it can't be compared with
  // them directly.
  QX_COLUMN(Text, _UpgradeItemID);
  QX_COLUMN(int, _BlueDesignLevel);
  QX_COLUMN(int, _InitQueueCount);
  QX_COLUMN(int, _QueuePayType);
  QX_COLUMN(int, _QueuePayID);
  QX_COLUMN(int, _UnlockQueueCount);
  QX_COLUMN(int, _InitWorkThreadCount);
  QX_COLUMN(int, _ThreadPayType);
  QX_COLUMN(int, _ThreadPayID);
  QX_COLUMN(int, _UnlockThread);
  QX_COLUMN(int, _LifeType);
  QX_COLUMN(int, _WorkTime);
  QX_COLUMN(int, _LegacyTime);
  QX_COLUMN(int, _WordLimit);
  QX_COLUMN(int, _FuelType);
  QX_COLUMN(int, _FuelID);
  QX_COLUMN(int, _FuelConsume);
  QX_COLUMN(Text, _DrawingBookRoot);
  QX_COLUMN(Text, _AwardboxRoot);
  QX_COLUMN(Text, _ExitUIRoot);
  QX_COLUMN(Text, _OrderUIRoot);
  QX_COLUMN(List<_AwardBoxStateWorkBenchUnit>, _BoxState);
  QX_COLUMN(int, _AwarBoxClickRange);
  QX_COLUMN(List<int>, _DrawingLabelID);
};

// The four direction ids are one-way links. If this row's _RightID names another row, the way back
// exists only if that row's _LeftID names this one, so edit both together.
struct WorkBenchCarmera : Record<WorkBenchCarmera> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _SystemType);
  QX_COLUMN(int, _ResetSysName);
  QX_COLUMN(Text, _SystemName);
  QX_COLUMN(int, _AnimiID);
  QX_COLUMN(int, _EndID);
  QX_COLUMN(int, _UpID);
  QX_COLUMN(int, _DownID);
  QX_COLUMN(int, _LeftID);
  QX_COLUMN(int, _RightID);
};

// OptionIcon may be missing, so a label must be able to show without one.
struct _WBDrawingLabelWorkBenchDrawingLabel : SubRecord {
  QX_COLUMN(int, Id);
  QX_COLUMN(OptionalText, OptionIcon);
  QX_COLUMN(int, DisplayType);
  QX_COLUMN(int, Jobid);
  QX_COLUMN(int, Param);
  QX_COLUMN(int, PlunderTimeCof);
  QX_COLUMN(int, PlunderMaterialLoss);
};

struct WorkBenchDrawingLabel : Record<WorkBenchDrawingLabel> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _DrawingLabelName);
  QX_COLUMN(Text, _DrawingListIcon);
  QX_COLUMN(int, _DrawinglistlQuality);
  QX_COLUMN(int, _DrawinglistType);
  QX_COLUMN(List<_WBDrawingLabelWorkBenchDrawingLabel>, _Label);
};

}  // namespace qx::Data
