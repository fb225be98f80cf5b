#pragma once

// Melee and bow combat: what weapons and arrows hit, in which order, and on which body part.

#include "interaction/combat/aim_point.h"
#include "interaction/combat/async_hit_scene_collider_calculater.h"
#include "interaction/combat/bow_aim_line_renderer.h"
#include "interaction/combat/bow_arrow.h"
#include "interaction/combat/bow_weapon_animation_controller.h"
#include "interaction/combat/delay_bind_object_mapping.h"
#include "interaction/combat/melee_weapon_detector.h"
#include "interaction/combat/part_description.h"
#include "interaction/combat/weapon_hitted_list_sort.h"
