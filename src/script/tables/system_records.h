/*
 * Declares typed rows for settings, system switches, triggers, talks, tasks and related texts,
 * read from the scripts by the same column initializers as the other record headers. Records hold
 * a row's flat values, and the SubRecord types describe the entries of their lists. A bad number
 * costs little in a flat int or float column, where it becomes 0, but inside a list it throws and
 * the whole row is dropped. Some keys recur with another type in another table, so check the
 * declaration before sharing code between records.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of settings, systems, tasks and texts.
namespace qx::Data {

struct SystemSettings_Audio : Record<SystemSettings_Audio> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _FunctionName);
  QX_COLUMN(int, _AudioType);
  QX_COLUMN(int, _FunctionAdjustment);
  QX_COLUMN(int, _MasterControl);
  QX_COLUMN(Text, _VolumeRTPCName);
  // A float beside the int _MaxValue and _Value. Comparing them converts the ints to float, which
  // is exact up to 16777216.
  QX_COLUMN(float, _MinValue);
  QX_COLUMN(int, _MaxValue);
  QX_COLUMN(int, _Value);
  QX_COLUMN(List<int>, _Sublevel);
};

// Has the columns of SystemSettings_Audio except _Sublevel, but reads a table of its own. A change
// to one struct does not carry over to the other.
struct SystemSettings_AudioLabel : Record<SystemSettings_AudioLabel> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _FunctionName);
  QX_COLUMN(int, _AudioType);
  QX_COLUMN(int, _FunctionAdjustment);
  QX_COLUMN(int, _MasterControl);
  QX_COLUMN(Text, _VolumeRTPCName);
  QX_COLUMN(float, _MinValue);
  QX_COLUMN(int, _MaxValue);
  QX_COLUMN(int, _Value);
};

struct SystemSettings_AudioType : Record<SystemSettings_AudioType> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _MasterAudioBus);
  QX_COLUMN(int, _BackgroundMusic);
  QX_COLUMN(int, _Mixer);
  QX_COLUMN(int, _UI);
  QX_COLUMN(int, _AmbientSound);
  QX_COLUMN(int, _Shot);
};

struct SystemSettings_Feedback : Record<SystemSettings_Feedback> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _FeedbackType);
};

struct SystemSettings_Rules : Record<SystemSettings_Rules> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  // A list without gaps is expected: a nil within the table's length throws instead of being
  // skipped.
  QX_COLUMN(List<int>, _Order);
  QX_COLUMN(int, _ShowBg);
  QX_COLUMN(float, _Alpha);
};

// Here the keys are lower case, while _MachineSetLabelSystemSettingsLabel uses ID. The wrong case
// would not throw, since sub-rows may lack keys; the member would just be 0.
struct _FunctionSystemSettings_ShowGroup : SubRecord {
  QX_COLUMN(int, id);
  QX_COLUMN(int, value);
};

struct SystemSettings_ShowGroup : Record<SystemSettings_ShowGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _Pattern);
  QX_COLUMN(Text, _Icon);
  // The elements are _FunctionSystemSettings_ShowGroup, not _MachineSetLabelSystemSettingsLabel,
  // which belongs to SystemSettingsLabel.
  QX_COLUMN(List<_FunctionSystemSettings_ShowGroup>, _MachineSetLabel);
};

struct SystemSettings_Value : Record<SystemSettings_Value> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  // As text it can carry different kinds of setting: 0.5 arrives as "0.5" and true as "True".
  // Converting it is left to the caller.
  QX_COLUMN(Text, _Value);
};

struct _MachineSetLabelSystemSettingsLabel : SubRecord {
  QX_COLUMN(int, ID);
  QX_COLUMN(OptionalText, OptionName);
};

// Unlike the SystemSettings_ records above, this name has no underscore, and the path
// TableData.SystemSettingsLabel follows it exactly.
struct SystemSettingsLabel : Record<SystemSettingsLabel> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _FunctionName);
  QX_COLUMN(Text, _description);
  QX_COLUMN(int, _FunctionAdjustment);
  QX_COLUMN(Text, _Effective);
  QX_COLUMN(List<_MachineSetLabelSystemSettingsLabel>, _Option);
};

struct SystemOpen : Record<SystemOpen> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _UniqueId);
  QX_COLUMN(int, _SystemParamID);
  QX_COLUMN(int, _OpenEffectType);
};

struct SystemParam : Record<SystemParam> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _SysLockStyle);
};

struct SystemMail : Record<SystemMail> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Value);
};

// Parameters that a result does not use can be left out and read as 0. { Type = 4, Parma1 = 20 }
// gives DelayExecution, Parma2 and Parma3 as 0.
struct _ResultTypeSysTrigger : SubRecord {
  QX_COLUMN(int, Type);
  QX_COLUMN(int, DelayExecution);
  QX_COLUMN(int, Parma1);
  QX_COLUMN(int, Parma2);
  QX_COLUMN(int, Parma3);
};

struct SysTrigger : Record<SysTrigger> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _UniqueId);
  QX_COLUMN(int, _UniqueIdSaveType);
  QX_COLUMN(int, _ApplicationType);
  QX_COLUMN(int, _JudgmentRole);
  QX_COLUMN(int, _TriggerCD);
  QX_COLUMN(int, _TriggerType);
  QX_COLUMN(List<int>, _TriggerParam);
  // One entry with a malformed number drops the whole trigger, not just that result.
  QX_COLUMN(List<_ResultTypeSysTrigger>, _Trigger);
};

// Id may be nullopt and has to be tested before use, while a missing AudioId shows as 0.
struct _TalkLanguageTalk : SubRecord {
  QX_COLUMN(OptionalText, Id);
  QX_COLUMN(int, AudioId);
  QX_COLUMN(int, DisplayTime);
  QX_COLUMN(int, IntervalTime);
};

struct Talk : Record<Talk> {
  QX_COLUMN(int, _ID);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Skip);
  QX_COLUMN(int, _Break);
  QX_COLUMN(int, _UIStyle);
  QX_COLUMN(int, _UIEffect);
  QX_COLUMN(Text, _Image);
  QX_COLUMN(Text, _Sound);
  QX_COLUMN(int, _LanguageControl);
  QX_COLUMN(List<_TalkLanguageTalk>, _Desc);
};

struct Narration : Record<Narration> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
};

struct NarrationControl : Record<NarrationControl> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
};

// Like _GroupDescListTaskGroup but with its text under MainDesc in place of GroupDesc. Using the
// other's key would leave the text nullopt without an error.
struct _MainDescListTask : SubRecord {
  QX_COLUMN(int, DisplayType);
  QX_COLUMN(int, Param);
  QX_COLUMN(OptionalText, MainDesc);
};

struct Task : Record<Task> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _TaskType);
  QX_COLUMN(int, _GroupID);
  QX_COLUMN(int, _DisplayCollation);
  QX_COLUMN(int, _SubTaskDisplayType);
  // TaskSub has a reference the other way, _MainTaskId. The two tables are read separately, and
  // nothing checks that they agree.
  QX_COLUMN(List<int>, _SubTaskId);
  QX_COLUMN(int, _SubComType);
  QX_COLUMN(int, _SubComParam);
  QX_COLUMN(List<int>, _RewardId);
  QX_COLUMN(int, _GeneraTemplateID);
  QX_COLUMN(int, _TrackPointSwitch);
  QX_COLUMN(int, _TrackPointID);
  QX_COLUMN(int, _Navigation);
  QX_COLUMN(Text, _TaskTittle);
  QX_COLUMN(Text, _TaskImage);
  QX_COLUMN(List<_MainDescListTask>, _Desc);
};

struct _TaskListTaskGroup : SubRecord {
  QX_COLUMN(int, TaskId);
  QX_COLUMN(int, DisplayType);
};

struct _GroupDescListTaskGroup : SubRecord {
  QX_COLUMN(int, DisplayType);
  QX_COLUMN(int, Param);
  QX_COLUMN(OptionalText, GroupDesc);
};

struct TaskGroup : Record<TaskGroup> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _GroupType);
  QX_COLUMN(int, _GroupCollation);
  QX_COLUMN(int, _TaskCatalog);
  QX_COLUMN(int, _SideTaskDisplayType);
  QX_COLUMN(List<_TaskListTaskGroup>, _List);
  QX_COLUMN(Text, _PictureFront);
  QX_COLUMN(Text, _PictureBack);
  QX_COLUMN(Text, _PreformFile);
  QX_COLUMN(int, _PictureFog);
  QX_COLUMN(int, _PreformFog);
  // Text here, but List<int> in Task and TaskSub, so code that handles rewards cannot treat the
  // three alike.
  QX_COLUMN(Text, _RewardId);
  QX_COLUMN(Text, _GroupTittle);
  QX_COLUMN(List<_GroupDescListTaskGroup>, _Desc);
};

struct TaskReward : Record<TaskReward> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _ClueFragment);
  QX_COLUMN(int, _RewardType);
  QX_COLUMN(List<int>, _RewardParam);
};

struct TaskSending : Record<TaskSending> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  // Text, whereas TaskId in _TaskListTaskGroup is an int; matching the two needs a conversion.
  QX_COLUMN(Text, _TaskId);
  QX_COLUMN(int, _SendingType);
  QX_COLUMN(List<int>, _SendingParam);
};

struct TaskSub : Record<TaskSub> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _SubDescType);
  QX_COLUMN(Text, _SubTaskDesc);
  QX_COLUMN(int, _SubTrackPointSwitch);
  QX_COLUMN(int, _SubTrackPointID);
  QX_COLUMN(int, _MainTaskId);
  QX_COLUMN(List<int>, _RewardId);
  QX_COLUMN(int, _CompletionType);
  QX_COLUMN(List<int>, _CompletionParam);
};

// A flat row whose keys must all be present, even those of a notice or a range that is not used.
// Numbers can be given as 0 and texts as empty strings.
struct PlayRules : Record<PlayRules> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _InitType);
  QX_COLUMN(int, _InitTime);
  QX_COLUMN(int, _NoticeType);
  QX_COLUMN(int, _NoticeTime);
  QX_COLUMN(int, _NoticeRange);
  QX_COLUMN(Text, _NoticeTextID);
  QX_COLUMN(int, _CloseType);
  QX_COLUMN(int, _CloseNoticeControl);
  QX_COLUMN(Text, _CloseNoticeTextID);
  QX_COLUMN(int, _LimitTime);
  QX_COLUMN(int, _CDTime);
  QX_COLUMN(Text, _TittleID);
  QX_COLUMN(Text, _DescID);
  // Stored as the scripts wrote it; parsing does not look inside or check its form.
  QX_COLUMN(Text, _CoordinatePoint);
  QX_COLUMN(int, _PlayRangeType);
  QX_COLUMN(int, _PlayRangeValue);
  QX_COLUMN(int, _CompletionType);
};

struct ResourceLanguage : Record<ResourceLanguage> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _ChinesePath);
  QX_COLUMN(Text, _EnglishPath);
};

struct SceneResources : Record<SceneResources> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _WorldUnitID);
  QX_COLUMN(int, _ServerUsing);
};

struct SlotmachineRefresh : Record<SlotmachineRefresh> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  // Only the id is stored. The template is fetched separately, and may turn out to be null.
  QX_COLUMN(int, _SlotmachineTemplateID);
  QX_COLUMN(int, _SlotTime);
  QX_COLUMN(int, _SlotCondition);
  QX_COLUMN(int, _SlotNum);
  QX_COLUMN(int, _DropID);
  QX_COLUMN(int, _SlotCD);
  QX_COLUMN(int, _PotinRefresTime);
  QX_COLUMN(float, _RefreshRange);
  QX_COLUMN(int, _IsMap);
};

struct SlotmachineTemplate : Record<SlotmachineTemplate> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Type);
  QX_COLUMN(Text, _Model);
  QX_COLUMN(int, _Slotsound);
  QX_COLUMN(int, _IfCollider);
};

// _Id comes third here, which does no harm: columns are found by name, and their order decides
// only which missing key throws first.
struct RunParam : Record<RunParam> {
  QX_COLUMN(Text, _Class);
  QX_COLUMN(Text, _Name);
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _Declare);
  QX_COLUMN(Text, _Value);
};

}  // namespace qx::Data
