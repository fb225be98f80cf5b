/*
 * Maps the script rows for character creation, roles, cameras and display templates to typed
 * records, which GameTableManager builds on request and keeps until Clear. Tables nested in a row
 * use the SubRecord types, which have to be declared before the record that names them. Nothing
 * here links one record to another: a column that refers to another row stays a number or a text,
 * and following it takes a further GetData call.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of character creation, roles and cameras.
namespace qx::Data {

// An entry without ActionInterval gets 0 for it, and one without Action gets nullopt, not an empty
// text. Numbers that are present must parse: ActionLeadTime = "soon" fails the whole
// CreatCharacter_Action row that holds the entry.
struct _CharacterActionCreatCharacter_Action : SubRecord {
  QX_COLUMN(OptionalText, Action);
  QX_COLUMN(float, ActionLeadTime);
  QX_COLUMN(int, ActionStop);
  QX_COLUMN(int, ActionWeight);
  QX_COLUMN(float, ActionInterval);
};

// Only "::" is replaced when the path is made, so the underscore stays and the table is
// TableData.CreatCharacter_Action.
struct CreatCharacter_Action : Record<CreatCharacter_Action> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _ClickRoleSwitch);
  QX_COLUMN(int, _GroupPlayBackMode);
  QX_COLUMN(List<_CharacterActionCreatCharacter_Action>, _Actions);
};

// The three adjustments are flat, numbered columns and not a list, so a row must carry all fifteen
// keys even if it uses one adjustment. A missing _3TuneParameter3 makes GetData return null for
// the row.
struct CreatCharacter_Adjustment : Record<CreatCharacter_Adjustment> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Largegroup);
  QX_COLUMN(int, _group);
  QX_COLUMN(Text, _groupIcon);
  QX_COLUMN(Text, _PartsIcon);
  // Text here and in CreatCharacter_HairstyleGroup, but an int in CreatCharacter_Equipment,
  // CreatCharacter_Role and CreatCharacter_Tattoo. In an int column a name would read as 0 without
  // an error.
  QX_COLUMN(Text, _Camera);
  QX_COLUMN(int, _Action);
  QX_COLUMN(Text, _SelectEffect);
  QX_COLUMN(List<int>, _Preforms);
  // The leading digit tells the adjustment and the trailing one the parameter within it:
  // _2TuneParameter3 is the third parameter of the second adjustment. The underscore in front
  // makes the key a valid C++ name.
  QX_COLUMN(Text, _1AdjustmentItem);
  QX_COLUMN(int, _1AdjustmentMode);
  QX_COLUMN(int, _1TuneParameter1);
  QX_COLUMN(int, _1TuneParameter2);
  QX_COLUMN(int, _1TuneParameter3);
  QX_COLUMN(Text, _2AdjustmentItem);
  QX_COLUMN(int, _2AdjustmentMode);
  QX_COLUMN(int, _2TuneParameter1);
  QX_COLUMN(int, _2TuneParameter2);
  QX_COLUMN(int, _2TuneParameter3);
  QX_COLUMN(Text, _3AdjustmentItem);
  QX_COLUMN(int, _3AdjustmentMode);
  QX_COLUMN(int, _3TuneParameter1);
  QX_COLUMN(int, _3TuneParameter2);
  QX_COLUMN(int, _3TuneParameter3);
};

struct CreatCharacter_Colour : Record<CreatCharacter_Colour> {
  QX_COLUMN(int, _Id);
  // Must be a table of texts; a single string in its place throws. In the palette entries below,
  // Rgb is one optional text instead.
  QX_COLUMN(List<Text>, _Rgb);
};

struct CreatCharacter_Equipment : Record<CreatCharacter_Equipment> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Camera);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(List<int>, _Equipment);
};

struct CreatCharacter_EquipmentGroup : Record<CreatCharacter_EquipmentGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(List<int>, _EquipmentGroup);
};

// Has two tune parameters where CreatCharacter_Adjustment has three. A TuneParameter3 in an entry
// would be ignored, as no column names it.
struct _CreatCharacterHairstyleCreatCharacter_Hairstyle : SubRecord {
  QX_COLUMN(OptionalText, AdjustmentItem);
  QX_COLUMN(int, AdjustmentMode);
  QX_COLUMN(int, TuneParameter1);
  QX_COLUMN(int, TuneParameter2);
};

struct CreatCharacter_Hairstyle : Record<CreatCharacter_Hairstyle> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _HairstyleIcon);
  QX_COLUMN(Text, _HairstyleName);
  QX_COLUMN(int, _HairstyleResources);
  QX_COLUMN(List<_CreatCharacterHairstyleCreatCharacter_Hairstyle>, _Hairstyle);
};

struct CreatCharacter_HairstyleGroup : Record<CreatCharacter_HairstyleGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Camera);
  QX_COLUMN(int, _Action);
  // Holds ids only. The hairstyles themselves are separate rows, and an id without a row goes
  // unnoticed until someone asks for it.
  QX_COLUMN(List<int>, _HairstyleId);
  QX_COLUMN(List<int>, _Preforms);
};

// The bounds are not compared with each other, and a missing one reads as 0. The entry {
// LuminosityMin = 0.2 } therefore gives a minimum of 0.2 and a maximum of 0.
struct _CreatCharacterPaletteCreatCharacter_Palette : SubRecord {
  QX_COLUMN(OptionalText, Rgb);
  QX_COLUMN(float, SaturabilityMin);
  QX_COLUMN(float, SaturabilityMax);
  QX_COLUMN(float, LuminosityMin);
  QX_COLUMN(float, LuminosityMax);
};

struct CreatCharacter_Palette : Record<CreatCharacter_Palette> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _AngleDefault);
  // Not checked against the ranges in _Palettes, so a default may lie outside them.
  QX_COLUMN(float, _SaturabilityDefault);
  QX_COLUMN(float, _LuminosityDefault);
  QX_COLUMN(List<_CreatCharacterPaletteCreatCharacter_Palette>, _Palettes);
};

struct CreatCharacter_Role : Record<CreatCharacter_Role> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Gender);
  QX_COLUMN(Text, _MasterBoneFile);
  QX_COLUMN(Text, _Fsm);
  QX_COLUMN(Text, _PresetheadImage);
  QX_COLUMN(Text, _PresetheadImageUnchecked);
  QX_COLUMN(float, _Photoangle);
  QX_COLUMN(Text, _PreseCharacter);
  QX_COLUMN(int, _Action);
  QX_COLUMN(int, _Camera);
  // The three coordinates are read one by one. If X is present but no number, it becomes 0 while Y
  // and Z keep their values.
  QX_COLUMN(float, _PreseCharacterpositionX);
  QX_COLUMN(float, _PreseCharacterpositionY);
  QX_COLUMN(float, _PreseCharacterpositionZ);
  QX_COLUMN(float, _Weight);
  QX_COLUMN(int, _HairstyleGroup);
  QX_COLUMN(List<int>, _TattooGroupRole);
  QX_COLUMN(int, _Clothing);
  QX_COLUMN(Text, _PreformID);
  // This key and _lockTip are in lower case, unlike their neighbours, and have to match the
  // scripts that way.
  QX_COLUMN(int, _lock);
  QX_COLUMN(Text, _lockTip);
  QX_COLUMN(Text, _Lamplight);
  QX_COLUMN(float, _LamplightX);
  QX_COLUMN(float, _LamplightY);
  QX_COLUMN(float, _LamplightZ);
  QX_COLUMN(int, _AudioSwitchID);
  QX_COLUMN(int, _HittedEffectID);
};

struct CreatCharacter_Rules : Record<CreatCharacter_Rules> {
  QX_COLUMN(int, _Id);
  // Elements keep the order of the script's table, its entry 1 coming first.
  QX_COLUMN(List<int>, _Order);
};

struct CreatCharacter_Tattoo : Record<CreatCharacter_Tattoo> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Action);
  QX_COLUMN(int, _Camera);
  QX_COLUMN(Text, _TattooIcon);
  QX_COLUMN(Text, _TattooResources);
};

struct CreatCharacter_TattooGroup : Record<CreatCharacter_TattooGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _PartType);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(Text, _IconSelect);
  QX_COLUMN(Text, _Title);
  QX_COLUMN(int, _Presupposition);
  // An id that is no number fails the whole group, whereas a bad _PartType only reads as 0.
  QX_COLUMN(List<int>, _TattooIds);
  QX_COLUMN(List<int>, _Preforms);
};

struct CreatCharacter_TattooGroupRole : Record<CreatCharacter_TattooGroupRole> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(List<int>, _TattooRole);
};

// With int columns throughout, a row that has all its keys parses even if some values are no
// numbers; those become 0. Code that divides by one of them, or relies on a Min being below its
// Max, has to check for itself.
struct Role : Record<Role> {
  QX_COLUMN(int, _RoleID);
  QX_COLUMN(int, _Bztz);
  QX_COLUMN(int, _Cswq);
  QX_COLUMN(int, _Csll);
  QX_COLUMN(int, _Csnl);
  QX_COLUMN(int, _Csmj);
  QX_COLUMN(int, _Csjr);
  QX_COLUMN(int, _Csxl);
  QX_COLUMN(int, _Csbsd);
  QX_COLUMN(int, _Csnkd);
  QX_COLUMN(int, _Csrl);
  QX_COLUMN(int, _Csxld);
  QX_COLUMN(int, _WeightMin);
  QX_COLUMN(int, _WeightMax);
  QX_COLUMN(int, _MuscleMin);
  QX_COLUMN(int, _MuscleMax);
  QX_COLUMN(int, _HeatMin);
  QX_COLUMN(int, _HeatMax);
  QX_COLUMN(int, _TrainingIntervalMin);
  QX_COLUMN(int, _TrainingIntervalMax);
  QX_COLUMN(int, _TrainingMin);
  QX_COLUMN(int, _TrainingMax);
  QX_COLUMN(int, _DyingHp);
};

struct RoleCamera : Record<RoleCamera> {
  QX_COLUMN(int, _Id);
  // Being text, a numeric id of 3 arrives as "3", and comparing it with an int id needs a
  // conversion.
  QX_COLUMN(Text, _CameraId);
  QX_COLUMN(float, _MinDistance);
  QX_COLUMN(float, _MaxDistance);
  QX_COLUMN(float, _PitcAngleUp);
  QX_COLUMN(float, _PitcAngleDown);
  QX_COLUMN(float, _CameraMoveSpeed);
  QX_COLUMN(float, _CameraRotaSpeed);
  QX_COLUMN(float, _CameraScaleSpeed);
  QX_COLUMN(float, _HeightOffset);
  QX_COLUMN(float, _LowerLimitHeightOffset);
  QX_COLUMN(float, _UpperLimitHeightOffset);
  QX_COLUMN(float, _MinShadowDistance);
  QX_COLUMN(float, _MaxShadowDistance);
  QX_COLUMN(float, _DefaultShadowDistance);
  QX_COLUMN(float, _ShadowCascades);
  QX_COLUMN(float, _CharacterLookatYOffset);
};

// The scripts' table has to carry this same spelling, as does the one for CarmeraParma. A rename
// on one side leaves the lookup without a table: GetData then remembers null for the id, and
// GetDataList throws.
struct CarmeraAnimition : Record<CarmeraAnimition> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _TargetName);
  QX_COLUMN(Text, _LookAtName);
  QX_COLUMN(int, _StartSpeed);
  QX_COLUMN(int, _AccelerateSpeed);
  QX_COLUMN(int, _ElapsedTime);
  QX_COLUMN(int, _DelayTime);
  QX_COLUMN(int, _CameraRotateMaxSpeed);
  QX_COLUMN(int, _NextStepID);
};

struct CarmeraParma : Record<CarmeraParma> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  // A value that parses to 0 and one that fails to parse look alike here, as in the other float
  // columns of this record.
  QX_COLUMN(float, _CamOffX);
  QX_COLUMN(float, _CamOffY);
  QX_COLUMN(float, _CamOffZ);
  QX_COLUMN(float, _CamLookAtOffX);
  QX_COLUMN(float, _CamLookAtOffY);
  QX_COLUMN(float, _CamLookAtForwardDist);
  QX_COLUMN(float, _SensitivityCoefficient);
  QX_COLUMN(float, _CameraOffsetLerpSpeed);
  QX_COLUMN(float, _ColliderJoinedLerpSpeed);
  QX_COLUMN(float, _ColliderLeaveLerpSpeed);
  QX_COLUMN(float, _CamSpeed);
  QX_COLUMN(float, _SwitchCameraPosLerpSpeed);
  QX_COLUMN(float, _FadeInSpeed);
  QX_COLUMN(float, _PitchAngleUp);
  QX_COLUMN(float, _PitchAngleDown);
  QX_COLUMN(float, _ViewportAngleLerpSpeed);
  QX_COLUMN(float, _PushDistance);
  QX_COLUMN(float, _PushSpeed);
  QX_COLUMN(float, _FOV);
};

struct DisplayGeneralParma : Record<DisplayGeneralParma> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _ControlType);
  QX_COLUMN(Text, _TemplateFile);
  // An int in spite of its name: a path written as text would read as 0.
  QX_COLUMN(int, _FilePath);
  // Kept as text, like _RotationParma and _TurnPosition. A malformed value passes through parsing
  // and shows up only where the text is taken apart.
  QX_COLUMN(Text, _PositionParma);
  QX_COLUMN(Text, _RotationParma);
  QX_COLUMN(float, _ScalePercentage);
  QX_COLUMN(Text, _TurnPosition);
  QX_COLUMN(float, _MaxScale);
  QX_COLUMN(float, _MinScale);
};

// Serves both _Template and _BackTemplate, so a column added here is read for both lists.
struct _GeneraListDisplayGeneralTemplate : SubRecord {
  QX_COLUMN(int, FontType);
  QX_COLUMN(OptionalText, FontPosition);
  QX_COLUMN(OptionalText, FontSize);
  QX_COLUMN(int, FontSelection);
  QX_COLUMN(int, DisplayType);
  QX_COLUMN(int, DisplayParam);
  QX_COLUMN(OptionalText, Desc);
};

struct DisplayGeneralTemplate : Record<DisplayGeneralTemplate> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _UniqueId);
  QX_COLUMN(Text, _DisplayName);
  QX_COLUMN(int, _NameBarPosition);
  QX_COLUMN(float, _NameBarOffset_V);
  QX_COLUMN(float, _NameBarOffset_H);
  QX_COLUMN(int, _FileType);
  QX_COLUMN(Text, _Image);
  QX_COLUMN(Text, _BackImage);
  QX_COLUMN(int, _DisplayParmaId);
  QX_COLUMN(int, _ShowControl);
  QX_COLUMN(int, _ScalingType);
  QX_COLUMN(List<_GeneraListDisplayGeneralTemplate>, _Template);
  // Must be in the row even when there is nothing to list; an empty table then gives an empty
  // list.
  QX_COLUMN(List<_GeneraListDisplayGeneralTemplate>, _BackTemplate);
};

struct Country : Record<Country> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _Sort);
  QX_COLUMN(int, _Switch);
  QX_COLUMN(Text, _language);
  QX_COLUMN(int, _Default);
  QX_COLUMN(Text, _Flag);
  QX_COLUMN(Text, _CountryForAudio);
  QX_COLUMN(Text, _ResourceLanguage);
};

struct Customized_Button : Record<Customized_Button> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(int, _Function);
  QX_COLUMN(Text, _Icon_Name);
  // The underscore keeps this member apart from the type Text. A member called Text would hide the
  // type from the columns that follow.
  QX_COLUMN(Text, _Text);
  QX_COLUMN(Text, _NotUseTextIcon);
  QX_COLUMN(Text, _NotUseText);
};

}  // namespace qx::Data
