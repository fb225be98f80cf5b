// What a unit's visual and animation tell it, and what it tells the interaction system.

#include "audio_fx/particle_player.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/time.h"
#include "movement/ground/lying_accord_terrain.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/world_unit_records.h"
#include "units/unit_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr int kUnitObjectType = 0;
// Returned when a record is missing anywhere on the way to the detection type. It is an ordinary
// int, so callers of InteractiveGetMonitorType have to expect it.
constexpr int kUnknownMonitorType = std::numeric_limits<int>::min();

// Follows three tables: the unit's record names its client record, which names the record that
// holds the detection type. Only a missing first record is logged; a gap further on gives the
// unknown type quietly.
int LookUpMonitorType(int meta_data_id) {
  using Data::GameTableManager;
  const auto unit = GameTableManager::GetData<Data::WorldUnit>(meta_data_id);
  if (!unit) {
    LogSubsystem::LogError("UnitBase InteractiveGetMonitorType worldUnitData is Null");
    return kUnknownMonitorType;
  }
  const auto client = GameTableManager::GetData<Data::WorldUnitClientData>(unit->_WorldObjectClientDataID);
  if (!client) return kUnknownMonitorType;
  const auto show = GameTableManager::GetData<Data::WorldUnitClientInteractiveShow>(client->_InteractiveShow);
  return show ? show->_DetectionType : kUnknownMonitorType;
}

}  // namespace

// True for the first call with an id in each frame. Id 7 asked twice in frame 100 gives true, then
// false; in frame 101 the exchange hands back 100, which differs, so it is true again.
bool UnitBase::IsFirstInFrame(std::unordered_map<int, int>& last_frames, int id) {
  const auto [entry, is_new] = last_frames.try_emplace(id, Time::FrameCount());
  return is_new || std::exchange(entry->second, Time::FrameCount()) != Time::FrameCount();
}

void UnitBase::ViewLODChanged(EViewLOD lod) {
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>())
    events->LODOnChanged(m_sGuid, static_cast<int>(lod));
}

void UnitBase::OnAnimSound(int sound_id) {
  if (!MainObj()) return;
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>())
    events->UnitOnPlayAnimationSound(m_iDigGuid, MainObj(), sound_id);
}

// Several clips may fire the same sound in one frame, and it is then reported once. The overload
// that takes an id does not filter.
void UnitBase::OnAnimSound(const ClipEvent& event) {
  if (IsFirstInFrame(PreviousSoundFrameCount, event.integer)) OnAnimSound(event.integer);
}

void UnitBase::OnLyingDown() {
  if (const auto body = MainObj() ? MainObj()->GetComponent<LyingAccordTerrain>() : nullptr)
    body->StartLyDown();
}

// An effect that follows is attached to the anchor and ignores the height offset. Any other is
// placed once in the world and stays clear of the ground.
void UnitBase::OnAnimParticle(const std::string& name, std::string_view attach_name, float duration,
                              bool use_object_direction, bool follow, float height_offset) {
  if (name.empty() || !MainObj() || IsOutOfSight()) return;
  Handle<SceneObject> anchor = SceneObjectHelper::GetSceneObject(MainObj(), attach_name);
  // An attach point that is not found does not cancel the effect; it plays at the model itself.
  if (!anchor) anchor = MainObj();
  const Vector3 direction = use_object_direction ? anchor->Forward() : kZero;
  const auto effect = ParticleProcessorParameter::Take();
  if (follow) {
    effect->FillByAttachObj(name, duration, anchor, direction);
    return ParticlePlayer::Play(effect);
  }

  // A foot may be a little below the ground, where its dust would not be seen.
  Vector3 position = anchor->Position();
  const GroundSample ground = SubSceneManagerExtension::SampleSubSceneHeightByRay(
      position, true, SubSceneManagerExtension::SampleGroundHeightLayerMask(), false);
  // With the ground at 2.0 and an offset of 0.1, an anchor at 1.95 gives 2.1, while one in the air
  // at 3.0 gives 3.1.
  position.y = std::max(position.y, ground.height) + height_offset;
  effect->FillByWorldPosition(name, position, direction, duration);
  ParticlePlayer::Play(effect);
}

void UnitBase::SetInteractiveState(int sign, bool shield) {
  SetSign(ShieldInteractiveSignValue, sign, shield);
}

int UnitBase::InteractiveGetObjectType() const { return kUnitObjectType; }

// FitPosHeight leaves this layer out of its ground cast. Without a model that is layer 0.
int UnitBase::InteractiveGetLayer() const {
  const Handle<SceneObject> model = MainObj();
  return model ? model->Layer() : 0;
}

int UnitBase::InteractiveGetMonitorType() {
  // Looked up on first use and then kept, the unknown type included, so a missing record is not
  // searched for and logged on every call.
  if (!InteractiveMonitorType) InteractiveMonitorType = LookUpMonitorType(m_iMetaDataID);
  return *InteractiveMonitorType;
}

}  // namespace qx
