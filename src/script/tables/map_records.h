/*
 * Turns the script rows for map icons, areas and audio into typed records, whose columns fill
 * themselves while the object is being built. Only MapIconFileter and Music hold lists; the other
 * records are flat rows of numbers and text.
 */
#pragma once

#include "script/tables/record.h"

// The game tables of the map, areas, sound and presentation.
namespace qx::Data {

// Both members are text, so a numeric Id of 12 arrives as "12", and a missing one as nullopt.
struct _IconGroupMapIconFileter : SubRecord {
  QX_COLUMN(OptionalText, Id);
  QX_COLUMN(OptionalText, TitleIcon);
};

// The class name is part of the table's path, TableData.MapIconFileter, so its spelling must stay
// that of the scripts.
struct MapIconFileter : Record<MapIconFileter> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _GroupName);
  QX_COLUMN(List<_IconGroupMapIconFileter>, _Group);
};

struct MapItemEffect : Record<MapItemEffect> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _effect_template);
  QX_COLUMN(int, _duration);
  QX_COLUMN(int, _delay);
  QX_COLUMN(Text, _sound);
  QX_COLUMN(Text, _special_effect);
};

struct MapList : Record<MapList> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _Icon_name);
  QX_COLUMN(Text, _2nd_Icon_name);
  QX_COLUMN(Text, _Text_id);
  QX_COLUMN(int, _IconType);
  QX_COLUMN(int, _Removable);
  QX_COLUMN(int, _Postion_X);
  QX_COLUMN(int, _Postion_Y);
  // The bounds are stored as read; nothing checks that the minimum is below the maximum.
  QX_COLUMN(float, _Show_zoom_min);
  QX_COLUMN(float, _Show_zoom_max);
  QX_COLUMN(int, _Hide_in_fog);
  QX_COLUMN(int, _OnMiniMap);
  QX_COLUMN(int, _OnCompass);
  QX_COLUMN(float, _CompassScale);
  QX_COLUMN(int, _Out_show_distance);
  QX_COLUMN(float, _Scale);
  QX_COLUMN(float, _BigMapScaleMin);
  QX_COLUMN(float, _BigMapScaleMax);
  QX_COLUMN(int, _MarkLimiit);
};

struct FogUnlock : Record<FogUnlock> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _UnlockType);
  QX_COLUMN(int, _UnitValue);
  QX_COLUMN(int, _OpenMap);
  QX_COLUMN(int, _MapZoomScale);
};

struct Area1 : Record<Area1> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(int, _Pvp);
  QX_COLUMN(Text, _LndformsIcon);
  QX_COLUMN(Text, _LndformsName);
  QX_COLUMN(Text, _AreaName);
  QX_COLUMN(Text, _DayBgm);
  QX_COLUMN(Text, _NightBgm);
};

struct Area2 : Record<Area2> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _ProhibitHomeTips);
  QX_COLUMN(Text, _ProhibitSleepingbagTips);
  QX_COLUMN(Text, _ProhibitBonfireTips);
};

// Other keys that a row may hold are ignored.
struct Area3 : Record<Area3> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
};

struct Area4 : Record<Area4> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
};

struct Audio : Record<Audio> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _AudioEventName);
  QX_COLUMN(Text, _AudioBank);
};

struct AudioSwitch : Record<AudioSwitch> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(Text, _Edition);
  QX_COLUMN(Text, _SwitchGroup);
  QX_COLUMN(Text, _SwitchEvent);
};

struct Music : Record<Music> {
  QX_COLUMN(int, _Id);
  QX_COLUMN(int, _PlayMode);
  // Numbers among the elements become text, but a nil within the table's length throws and fails
  // the row.
  QX_COLUMN(List<Text>, _Bgm);
};

}  // namespace qx::Data
