/*
 * Describes the rows of the skill, buff and hit feedback tables, with no behaviour of its own.
 * Tables derive from Record, and the SubRecord types above them are the elements of their List and
 * ById columns. Effects are mostly stored as a type number followed by general parameters, so the
 * type must be read before the parameters mean anything. Times, angles and flags are often ints,
 * and no column states its unit, so check the reading code before mixing them.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of skills, buffs and hit feedback.
namespace qx::Data {

// EffectType decides what the three parameters mean, so a new effect type needs its own reading of
// them.
struct _PreCastSkill_info : SubRecord {
  QX_COLUMN(int, EffectType);
  QX_COLUMN(int, Param1);
  QX_COLUMN(int, Param2);
  QX_COLUMN(int, Param3);
};

// The five phases' effect types have the same columns but are unrelated in C++, so code shared
// between them has to be a template or copy the values out.
struct _ChargeEffectDefineSkill_info : SubRecord {
  QX_COLUMN(int, EffectType);
  QX_COLUMN(int, Param1);
  QX_COLUMN(int, Param2);
  QX_COLUMN(int, Param3);
};

struct _CastEffectDefineSkill_info : SubRecord {
  QX_COLUMN(int, EffectType);
  QX_COLUMN(int, Param1);
  QX_COLUMN(int, Param2);
  QX_COLUMN(int, Param3);
};

struct _BackSwingEffectDefineSkill_info : SubRecord {
  QX_COLUMN(int, EffectType);
  QX_COLUMN(int, Param1);
  QX_COLUMN(int, Param2);
  QX_COLUMN(int, Param3);
};

struct _CancelEffectDefineSkill_info : SubRecord {
  QX_COLUMN(int, EffectType);
  QX_COLUMN(int, Param1);
  QX_COLUMN(int, Param2);
  QX_COLUMN(int, Param3);
};

// A skill is laid out in phases: precast, charge, cast, back swing and cancel. Each has its own
// effect list, so an effect meant for two phases must be entered in both.
struct Skill_info : Record<Skill_info> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _name);
  QX_COLUMN(Text, _icon);
  QX_COLUMN(int, _CD);
  QX_COLUMN(int, _CD_group);
  QX_COLUMN(int, _AutoAttack);
  QX_COLUMN(int, _OperationType);
  QX_COLUMN(int, _IfHudShow);
  QX_COLUMN(int, _NeedHit);
  QX_COLUMN(int, _HitMaxNum);
  // An int, so dividing it by another int drops the fraction: 50 / 100 is 0. Convert to float
  // first if a ratio is wanted.
  QX_COLUMN(int, _HitBackAnimPer);
  QX_COLUMN(int, _HitBackAnim);
  QX_COLUMN(int, _PreCastA);
  QX_COLUMN(int, _precasting_time);
  QX_COLUMN(int, _static_precasting);
  QX_COLUMN(int, _IfStopPreCast);
  QX_COLUMN(int, _IfInterruptPreCast);
  QX_COLUMN(List<_PreCastSkill_info>, _PreCastEffect);
  QX_COLUMN(int, _ChargeA);
  QX_COLUMN(int, _CameraParma);
  QX_COLUMN(int, _MaxChargeTime);
  // The storage values are floats while the charge time is an int, so a sum that mixes them should
  // stay in float until its end.
  QX_COLUMN(float, _MaxStorageIndex);
  QX_COLUMN(float, _StorageScatteringIndex);
  QX_COLUMN(float, _StorageSpeed);
  QX_COLUMN(int, _static_charge);
  QX_COLUMN(List<_ChargeEffectDefineSkill_info>, _ChargeEffect);
  QX_COLUMN(int, _CastA);
  QX_COLUMN(int, _HitTime);
  QX_COLUMN(int, _JumpCastA);
  QX_COLUMN(int, _static_casttime);
  QX_COLUMN(List<_CastEffectDefineSkill_info>, _CastEffect);
  QX_COLUMN(int, _BackSwingA);
  QX_COLUMN(int, _finishingtime);
  QX_COLUMN(List<_BackSwingEffectDefineSkill_info>, _BackSwingEffect);
  QX_COLUMN(int, _CancelA);
  QX_COLUMN(List<_CancelEffectDefineSkill_info>, _CancelEffect);
  QX_COLUMN(int, _BehaviorRule);
  QX_COLUMN(int, _attack_type);
  QX_COLUMN(int, _CampFilter);
  QX_COLUMN(int, _IsCombo);
  QX_COLUMN(int, _CastScreenShake);
  QX_COLUMN(int, _HitScreenShake);
};

struct _ComboCombo_Param : SubRecord {
  QX_COLUMN(int, Button);
  QX_COLUMN(int, NextStartTime);
  QX_COLUMN(int, ComboAvailable);
  QX_COLUMN(int, Skill);
};

// _Skill is a list of steps, and each step has a Skill of its own, which is a single number.
struct Combo_Param : Record<Combo_Param> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<_ComboCombo_Param>, _Skill);
};

struct AnimationSkillGroup : Record<AnimationSkillGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<int>, _ComboInfo);
  QX_COLUMN(int, _ItemType);
  QX_COLUMN(int, _SkillType);
};

// Has no _Edition column, like HitBehaviorGroup and Cause_of_Death.
struct AnimationParam : Record<AnimationParam> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _StartID);
  QX_COLUMN(int, _EndID);
  QX_COLUMN(int, _Duration);
  QX_COLUMN(int, _ReIKTime);
};

// The id is spelled _id here, not _Id as in most of these tables, and the difference matters to
// code that names it.
struct Buff : Record<Buff> {
  QX_COLUMN(int, _id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _buffer_name);
  QX_COLUMN(Text, _buffer_desc);
  QX_COLUMN(Text, _icon);
  QX_COLUMN(int, _bad);
  QX_COLUMN(int, _IfBattleBuff);
  QX_COLUMN(int, _buff_display_digit);
  QX_COLUMN(int, _GroupID);
  QX_COLUMN(int, _InBattle);
  QX_COLUMN(int, _GainEffect);
  QX_COLUMN(int, _RemoveEffect);
  QX_COLUMN(int, _RTimeBase);
};

struct _BehaviorHitBehaviorGroup : SubRecord {
  QX_COLUMN(int, HitType);
  QX_COLUMN(int, HitAnimID);
};

// The hit animations are in a ById, not a List. Its element has no column called Id; the first one
// is HitType.
struct HitBehaviorGroup : Record<HitBehaviorGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(ById<_BehaviorHitBehaviorGroup>, _HitAnim);
};

struct Hitted_Effect_Group : Record<Hitted_Effect_Group> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Effect);
};

// Where the neighbouring tables have an id, this one starts with _HittedHP.
struct HittedVoice : Record<HittedVoice> {
  QX_COLUMN(int, _HittedHP);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _HittedVoice);
};

struct Effect_info : Record<Effect_info> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _animation_type);
  // The five parameters depend on _animation_type, just as Param1 to Param3 depend on EffectType
  // in the skill tables, but these can hold fractions.
  QX_COLUMN(float, _animation_param1);
  QX_COLUMN(float, _animation_param2);
  QX_COLUMN(float, _animation_param3);
  QX_COLUMN(float, _animation_param4);
  QX_COLUMN(float, _animation_param5);
  // Text, although the other columns that start with _If are ints, so testing it against 0 or 1
  // won't do.
  QX_COLUMN(Text, _IfTips);
  QX_COLUMN(int, _sound_file);
  QX_COLUMN(Text, _fx_file);
  QX_COLUMN(int, _fx_play_param);
  QX_COLUMN(Text, _fx_link_slot);
  QX_COLUMN(int, _fx_trace_type);
  QX_COLUMN(float, _y_offset);
};

struct Camera_Shake : Record<Camera_Shake> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(float, _Magnitude);
  QX_COLUMN(float, _Roughness);
  QX_COLUMN(float, _FadeIn);
  QX_COLUMN(float, _FadeOut);
  // An int between float fade times, so make sure that the units agree before adding them up.
  QX_COLUMN(int, _delay);
  QX_COLUMN(float, _PosX);
  QX_COLUMN(float, _PosY);
  QX_COLUMN(float, _PosZ);
  QX_COLUMN(float, _RotX);
  QX_COLUMN(float, _RotY);
  QX_COLUMN(float, _RotZ);
  QX_COLUMN(int, _IfRandomSeed);
  QX_COLUMN(float, _SeedValue);
};

struct AnnularDirection : Record<AnnularDirection> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _DirectionAngleRadius);
  QX_COLUMN(int, _AnnularAngleStart);
  QX_COLUMN(int, _AnnularAngle);
  QX_COLUMN(int, _AnnularTime);
  QX_COLUMN(int, _AnnularNum);
  QX_COLUMN(List<int>, _DeathID);
};

struct AnnularHPWarning : Record<AnnularHPWarning> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _AnnularHP);
  QX_COLUMN(int, _HypovolemiaMixer);
};

struct _AttackAnnularHitBlood : SubRecord {
  QX_COLUMN(int, AttackType);
  QX_COLUMN(OptionalText, BloodEffect);
};

struct AnnularHitBlood : Record<AnnularHitBlood> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _AnnularAngleStart);
  QX_COLUMN(int, _AnnularAngle);
  QX_COLUMN(ById<_AttackAnnularHitBlood>, _SkillIfo);
};

// The sector is given by its start and end, where AnnularHitBlood has a start and an angle: 30 and
// 60 here cover 30 degrees. If a sector can cross zero, plain subtraction fails: from 330 to 30 it
// gives -300, not 60.
struct AnnularHitBloodArea : Record<AnnularHitBloodArea> {
  QX_COLUMN(int, _ModularID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _BloodAngleInRadius);
  QX_COLUMN(int, _BloodAngleOutRadius);
  QX_COLUMN(int, _ModularAngleStart);
  QX_COLUMN(int, _ModularAngleEnd);
  QX_COLUMN(int, _HittedBloodNum);
};

struct AnnularVoice : Record<AnnularVoice> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _VoiceAngleRadius);
  QX_COLUMN(Text, _AnnularIcon);
  QX_COLUMN(int, _AudioType);
  QX_COLUMN(int, _Audio);
  QX_COLUMN(int, _AnnularAngleStart);
  QX_COLUMN(int, _AnnularAngle);
  QX_COLUMN(int, _AnnularTime);
};

// _EffectToModular and _ScaleAssociationID are lists, so one row can refer to several modules,
// while _HittedEffectID holds a single effect.
struct Preform : Record<Preform> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<int>, _EffectToModular);
  QX_COLUMN(int, _HittedEffectID);
  QX_COLUMN(int, _TemplateSign);
  QX_COLUMN(int, _SiteType);
  QX_COLUMN(List<int>, _ScaleAssociationID);
  QX_COLUMN(float, _Zoom);
  QX_COLUMN(Text, _MutexType);
  QX_COLUMN(int, _CuttingType);
  QX_COLUMN(Text, _PreformFileMan);
  QX_COLUMN(Text, _CuttingPreformFileMan);
};

struct _SurfaceEffectInfoPreformEffect : SubRecord {
  QX_COLUMN(int, SurfaceID);
  QX_COLUMN(OptionalText, EffectName);
};

// _DefaultEffectName gives readers something to fall back on when a surface has no element, or has
// one without an EffectName.
struct PreformEffect : Record<PreformEffect> {
  QX_COLUMN(int, _BodyEquipID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _DefaultEffectName);
  QX_COLUMN(ById<_SurfaceEffectInfoPreformEffect>, _SurfaceEffect);
};

struct Cause_of_Death : Record<Cause_of_Death> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _IsDying);
  QX_COLUMN(Text, _DeathTipsTitle);
  QX_COLUMN(Text, _DeathTipsSuffix);
  QX_COLUMN(Text, _DeathTipsIcon);
  QX_COLUMN(Text, _HeadOfKiller);
  QX_COLUMN(int, _Group);
};

// _SubTaskId is a list in spite of its singular name, so one piece of advice can belong to several
// subtasks.
struct DeathAdvice : Record<DeathAdvice> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(List<int>, _SubTaskId);
  QX_COLUMN(Text, _Tittle);
  QX_COLUMN(Text, _Desc);
  QX_COLUMN(Text, _Icon);
  QX_COLUMN(int, _Priority);
  QX_COLUMN(int, _LikeSwitch);
  QX_COLUMN(int, _LikeSystemParam);
};

}  // namespace qx::Data
