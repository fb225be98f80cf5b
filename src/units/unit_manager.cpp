#include "units/unit_manager.h"

#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "script/unit_monitors.h"
#include "units/kinds/local_charactor.h"
#include "units/kinds/world_unit.h"
#include "units/recycling.h"
#include "units/visual/unit_maps.h"
#include "units/visual/unit_visual_base.h"
#include "world/terrain/terrain_manager.h"

namespace qx {
namespace {

// A local player this near to a solid unit that vanishes may have been standing on it.
constexpr float kVanishRadius = 4;

std::string NameOf(UnitTypeDefine type) {
  constexpr const char* kNames[] = {"None", "LocalCharacter", "RemoteCharacter", "WorldUnit"};
  const int number = static_cast<int>(type);
  return HasIndex(kNames, number) ? kNames[number] : std::to_string(number);
}

Handle<SceneObject> unit_root, unit_ik_root;

Handle<SceneObject> RootNode(Handle<SceneObject>& node, const char* name) {
  if (!node && RuntimeRootTransformHelper::UseRootTransform()) node = SceneObject::Create(name);
  return node;
}

}  // namespace

UnitManager& UnitManager::CreateInstance() {
  s_rInstance = new UnitManager;
  ++s_local_player_version;
  LuaAroundUnitMonitor::Clear();
  return *s_rInstance;
}

void UnitManager::DestroyUnitManager() {
  if (!s_rInstance) return;
  s_rInstance->Reset();
  // A script may have asked for this from inside a pass.
  KeepUntilFrameEnds(std::shared_ptr<UnitManager>(std::exchange(s_rInstance, nullptr)));
  ++s_local_player_version;
}

std::shared_ptr<UnitBase> UnitManager::GetValidUnit(UnitTypeDefine type) {
  switch (type) {
    case UnitTypeDefine::LocalCharacter:
      return GameUtil::GetValidPoolObject<LocalCharactor>();
    case UnitTypeDefine::RemoteCharacter:
      return GameUtil::GetValidPoolObject<Charactor>();
    case UnitTypeDefine::WorldUnit:
      return GameUtil::GetValidPoolObject<WorldUnit>();
    default:
      LogSubsystem::LogError("ERROR Get Valid Unit Error there is not valid Unit type to create  _eType = {}",
                             NameOf(type));
      return nullptr;
  }
}

UnitBase* UnitManager::FindDuplicate(const std::string& guid, std::string_view operation) const {
  UnitBase* unit = GetUnit(guid);
  if (unit) LogSubsystem::LogError("ERROR {} failed guid {} has already existed", operation, guid);
  return unit;
}

UnitBase* UnitManager::CreateUnit(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type) {
  if (GetUnitByDig(dig_guid) || GetUnit(guid)) {
    Log::Error("ERROR CreateUnit failed guid {}: dig guid {} has already existed", guid, dig_guid);
    return nullptr;
  }
  const std::shared_ptr<UnitBase> unit = GetValidUnit(type);
  if (!unit) {
    Log::Error(" ERROR CreateUnit failed _eType = {} guid = {}", NameOf(type), guid);
    return nullptr;
  }
  unit->SetUnitType(type);
  m_mrUnits[guid] = m_mrUnitsByDigGuid[dig_guid] = unit.get();
  m_lrUnits.push_back(unit);
  late_idle_.push_back(false);
  return unit.get();
}

UnitBase* UnitManager::CreateUnit(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                                  const Vector3& position, const Vector3& euler_angles, int meta_data_id,
                                  const CreateUnitModelInfoCollection* models, bool auto_gravity) {
  if (UnitBase* existing = FindDuplicate(guid, "CreateUnit")) return existing;
  UnitBase* unit = CreateUnit(guid, dig_guid, type);
  if (!unit) return nullptr;
  unit->Init(guid, dig_guid, position, euler_angles, auto_gravity);
  unit->SetMetaDataID(meta_data_id);
  unit->InitWithMetaData(meta_data_id, models);
  return unit;
}

UnitBase* UnitManager::CreateUnit(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                                  const Vector3& position, const Vector3& euler_angles, int meta_data_id,
                                  Handle<SceneObject> base_model,
                                  std::span<const Handle<SceneObject>> part_models, bool auto_gravity) {
  if (UnitBase* existing = FindDuplicate(guid, "CreateUnitByTemplate")) return existing;
  UnitBase* unit = CreateUnit(guid, dig_guid, type);
  if (!unit) return nullptr;
  unit->Init(guid, dig_guid, position, euler_angles, auto_gravity);
  unit->SetMetaDataID(meta_data_id);
  unit->InitWithTemplate(meta_data_id, base_model, part_models);
  return unit;
}

UnitBase* UnitManager::CreateUnitByTemplate(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                                            const Vector3& position, const Vector3& euler_angles,
                                            int meta_data_id, const std::string& template_id,
                                            bool auto_gravity) {
  if (UnitBase* existing = FindDuplicate(guid, "CreateUnitByTemplate")) return existing;
  UnitBase* unit = CreateUnit(guid, dig_guid, type);
  if (!unit) return nullptr;
  unit->Init(guid, dig_guid, position, euler_angles, template_id, auto_gravity);
  unit->SetMetaDataID(meta_data_id);
  unit->InitWithTemplate(template_id);
  return unit;
}

UnitBase* UnitManager::CreateUnitByClientObject(const std::string& guid, uint64_t dig_guid,
                                                UnitTypeDefine type, const Vector3& position,
                                                const Vector3& euler_angles, int meta_data_id,
                                                uint64_t client_object_id, bool auto_gravity) {
  if (UnitBase* existing = FindDuplicate(guid, "CreateUnitByClientObject")) return existing;
  // An object stays with its first unit for as long as that is registered.
  const bool is_taken = GetUnit(GetUnitGuidByClientObjectId(client_object_id));
  UnitBase* unit = CreateUnit(guid, dig_guid, type);
  if (!unit) return nullptr;
  unit->Init(guid, dig_guid, position, euler_angles, client_object_id, auto_gravity);
  unit->SetMetaDataID(meta_data_id);
  unit->InitWithClientObjectId(client_object_id);
  if (client_object_id != 0 && !is_taken) units_by_client_object_[client_object_id] = {guid, dig_guid};
  return unit;
}

UnitBase* UnitManager::ConvertUnit(uint64_t dig_guid, int meta_data_id, UnitTypeDefine type) {
  if (type == UnitTypeDefine::None) {
    LogSubsystem::LogWarning("{} Convert UnitType Error,_eType is None", dig_guid);
    return nullptr;
  }
  UnitBase* old_unit = GetUnitByDig(dig_guid);
  if (!old_unit) {
    LogSubsystem::LogWarning("{} Convert UnitType to {} Error,not found unit", dig_guid, NameOf(type));
    return nullptr;
  }
  const std::string guid = old_unit->Guid();
  const Vector3 position = old_unit->Position(), direction = old_unit->Direction();
  const bool auto_gravity = old_unit->AutoGravityState();
  std::shared_ptr<UnitVisualBase> visual = old_unit->UnbindUnitVisual();
  RecycleUnit(old_unit);

  UnitBase* unit = CreateUnit(guid, dig_guid, type);
  if (!unit) {
    UnitVisualManager::Instance().RecycleVisual(std::move(visual));
    return nullptr;
  }
  unit->Init(guid, dig_guid, position, kZero, auto_gravity);
  unit->SetDirection(direction);
  unit->SetMetaDataID(meta_data_id);
  unit->InitWithVisual(std::move(visual));
  return unit;
}

std::shared_ptr<UnitBase> UnitManager::Unregister(UnitBase& unit) {
  const auto place = std::ranges::find(m_lrUnits, &unit, &std::shared_ptr<UnitBase>::get);
  if (place == m_lrUnits.end()) return nullptr;
  if (static_cast<size_t>(place - m_lrUnits.begin()) < next_in_pass_) --next_in_pass_;
  std::shared_ptr<UnitBase> owned = std::move(*place);
  late_idle_.erase(late_idle_.begin() + (place - m_lrUnits.begin()));
  m_lrUnits.erase(place);

  if (CurrentLocalCharacter == &unit) CurrentLocalCharacter = nullptr;
  if (GetUnit(unit.Guid()) == &unit && GetUnitByDig(unit.GetDigGuid()) == &unit) {
    m_mrUnits.erase(unit.Guid());
    m_mrUnitsByDigGuid.erase(unit.GetDigGuid());
  } else {
    // A script has initialised it again under other guids.
    const auto names_it = [&](const auto& entry) { return entry.second == &unit; };
    std::erase_if(m_mrUnits, names_it);
    std::erase_if(m_mrUnitsByDigGuid, names_it);
  }
  return owned;
}

void UnitManager::RecycleUnit(UnitBase* unit, const UnitCallback& callback) {
  std::shared_ptr<UnitBase> owned = unit ? Unregister(*unit) : nullptr;
  if (!owned) return;

  const auto* world_unit = dynamic_cast<const WorldUnit*>(unit);
  if (world_unit && world_unit->IsContainCollider() && GetLocalPlayer())
    GetLocalPlayer()->ObjectDisappear(unit->ClientPosition(), kVanishRadius);
  unit->Reset();
  NotifyMonitors(*unit, UnitMonitorNotifyType::RecycleUnit);
  Guarded([&] { callback(unit); });
  // Last, so that a unit which a listener creates is not this very one.
  Recycle(owned);
}

void UnitManager::RecycleUnitByGuid(std::string_view guid, const UnitCallback& callback) {
  UnitBase* unit = GetUnit(guid);
  if (!unit) return;
  if (GetUnitGuidByClientObjectId(unit->ClientObjectId()) == guid)
    units_by_client_object_.erase(unit->ClientObjectId());
  RecycleUnit(unit, callback);
}

void UnitManager::Reset() {
  for (const auto& unit : std::vector(m_lrUnits)) RecycleUnit(unit.get());
  // What listeners have created meanwhile goes without being announced.
  while (!m_lrUnits.empty()) {
    std::shared_ptr<UnitBase> unit = Unregister(*m_lrUnits.back());
    unit->Reset();
    Recycle(unit);
  }
  units_by_client_object_.clear();
  m_iLocalPlayerDigGuid = 0;
  for (const Handle<SceneObject>& root : {unit_root, unit_ik_root}) {
    if (root) root->DestroyNow();
  }
  UnitColliderMap::Instance().Clear();
  UnitAnimatorMap::Clear();
}

UnitBase* UnitManager::GetUnit(std::string_view guid) const {
  UnitBase* const* unit = FindValue(m_mrUnits, guid);
  return unit ? *unit : nullptr;
}

UnitBase* UnitManager::GetUnitByDig(uint64_t dig_guid) const {
  UnitBase* const* unit = FindValue(m_mrUnitsByDigGuid, dig_guid);
  return unit ? *unit : nullptr;
}

std::string UnitManager::GetUnitGuidByClientObjectId(uint64_t client_object_id) const {
  const UnitIds* ids = FindValue(units_by_client_object_, client_object_id);
  return ids ? ids->guid : "";
}

uint64_t UnitManager::GetUnitDigGuidByClientObjectId(uint64_t client_object_id) const {
  const UnitIds* ids = FindValue(units_by_client_object_, client_object_id);
  return ids ? ids->dig_guid : 0;
}

void UnitManager::SetLocalPlayerGuid(std::string guid, uint64_t dig_guid) {
  m_iLocalPlayerGuid = std::move(guid);
  m_iLocalPlayerDigGuid = dig_guid;
  ++s_local_player_version;
  // A character remembered under another guid is not the local player any more.
  if (CurrentLocalCharacter && CurrentLocalCharacter->Guid() != m_iLocalPlayerGuid)
    CurrentLocalCharacter = nullptr;
  GetLocalPlayer();
}

LocalCharactor* UnitManager::GetLocalPlayer() {
  if (!CurrentLocalCharacter)
    CurrentLocalCharacter = dynamic_cast<LocalCharactor*>(GetUnit(m_iLocalPlayerGuid));
  return CurrentLocalCharacter;
}

LocalCharactor* UnitManager::GetLocalPlayerByStatic() {
  return s_rInstance ? s_rInstance->GetLocalPlayer() : nullptr;
}

// Units that are created during the pass take part in it.
template <class Step>
void UnitManager::ForEachUnit(Step step) {
  // Units lie all over the heap, and so do their visuals and controllers, which only the unit leads to, and
  // the lifelines that those lead to in turn. Each is asked for some steps ahead, the parts that it leads to
  // when it has had time to arrive, and what those lead to a step later still. A pass over thousands of units
  // is bound by how many lines are on their way at once, so each stage asks for what the step reads only.
  constexpr size_t kUnitsAhead = 4, kPartsAhead = 2, kLinksAhead = 1;
  const size_t at_start = m_lrUnits.size();
  for (size_t i = 0; i < std::min(kUnitsAhead, at_start); ++i) m_lrUnits[i]->PrefetchStep();
  for (size_t i = 0; i < std::min(kPartsAhead, at_start); ++i) m_lrUnits[i]->PrefetchParts();
  for (size_t i = 0; i < std::min(kLinksAhead, at_start); ++i) m_lrUnits[i]->PrefetchLinks();
  for (next_in_pass_ = 0; next_in_pass_ < m_lrUnits.size();) {
    const size_t i = next_in_pass_;
    if (i + kUnitsAhead < m_lrUnits.size()) m_lrUnits[i + kUnitsAhead]->PrefetchStep();
    if (i + kPartsAhead < m_lrUnits.size()) m_lrUnits[i + kPartsAhead]->PrefetchParts();
    if (i + kLinksAhead < m_lrUnits.size()) m_lrUnits[i + kLinksAhead]->PrefetchLinks();
    UnitBase& unit = *m_lrUnits[next_in_pass_++];
    Guarded([&] { step(unit); });
  }
}

void UnitManager::Update(int delta) {
  ForEachUnit([&](UnitBase& unit) {
    if (unit.IsValid()) return unit.Update(delta);
    m_lrInvalidUnits.push_back(unit.shared_from_this());
  });
  for (size_t i = 0; i < m_lrInvalidUnits.size(); ++i) {
    // A script may have recycled it since, and been handed it anew.
    if (!m_lrInvalidUnits[i]->IsValid()) RecycleUnit(m_lrInvalidUnits[i].get());
  }
  m_lrInvalidUnits.clear();
}

// Most units have nothing to do in their late step, and in a large crowd the frame's other passes have long
// left each unit's cache line behind. A unit whose last late step left it with nothing to do is passed by
// without reading it, for as long as nothing has happened since that could give any unit late work: it would
// call nothing, so nothing observable depends on its step.
void UnitManager::LateUpdate(int delta) {
  const auto versions = [] { return std::pair(UnitBase::LateWorkVersion(), LocalPlayerVersion()); };
  const auto at_start = versions();
  const auto cards_hold = [&] { return late_cards_version_ == at_start && versions() == at_start; };
  const auto next_with_work = [&](size_t from) {
    if (cards_hold()) {
      while (from < late_idle_.size() && late_idle_[from]) ++from;
    }
    return from;
  };
  for (next_in_pass_ = next_with_work(0); next_in_pass_ < m_lrUnits.size();
       next_in_pass_ = next_with_work(next_in_pass_)) {
    const size_t ahead = next_with_work(next_in_pass_ + 1);
    if (ahead < m_lrUnits.size()) m_lrUnits[ahead]->PrefetchLateStep();
    UnitBase& unit = *m_lrUnits[next_in_pass_++];
    Guarded([&] {
      if (unit.IsValid()) unit.LateUpdate(delta);
    });
    // It may have left the list meanwhile, or others before it.
    const size_t place = next_in_pass_ - 1;
    if (next_in_pass_ > 0 && place < m_lrUnits.size() && m_lrUnits[place].get() == &unit)
      late_idle_[place] = !unit.HasLateWork();
  }
  // A card made before a change may be wrong, and the next pass looks at every unit again.
  late_cards_version_ = versions() == at_start ? at_start : std::pair<uint64_t, uint32_t>();
}

void UnitManager::OnTerrainSyncOver(int tile_x, int tile_z) {
  ForEachUnit([&](UnitBase& unit) {
    if (unit.IsValid() && TerrainManager::GetPosRowAndCol(unit.Position()) == Vector2Int(tile_x, tile_z))
      unit.LandOnGround(true, 1);
  });
}

void UnitManager::MoveModelsWithWorldCenter(const Vector3& shift) {
  if (!s_rInstance || shift == kZero) return;
  for (const auto& unit : s_rInstance->m_lrUnits) {
    // A unit made from a tile's object moves with its tile, and a model that is carried moves with its
    // bearer.
    if (unit->UseTemplate()) continue;
    const Handle<SceneObject> model = unit->MainObj();
    if (!model || (model->Parent() && model->Parent() != unit_root)) continue;
    model->SetPosition(model->Position() + shift);
  }
}

void UnitManager::NotifyMonitors(UnitBase& unit, UnitMonitorNotifyType type) {
  for (const auto& monitor : std::vector(UnitOnChangeMonitors)) {
    if (monitor->UnitTypeFilter(unit.UnitType())) Guarded([&] { monitor->Notify(unit, type); });
  }
}

void UnitManager::NotifyMonitorNewUnitMessage(UnitBase* unit) {
  if (unit) NotifyMonitors(*unit, UnitMonitorNotifyType::NewUnit);
}

void UnitManager::AddUnitOnChangedMonitor(std::shared_ptr<IUnitOnChangeMonitor> monitor) {
  if (!monitor || std::ranges::count(UnitOnChangeMonitors, monitor) > 0) return;
  UnitOnChangeMonitors.push_back(monitor);
  for (const auto& unit : std::vector(m_lrUnits)) {
    if (monitor->UnitTypeFilter(unit->UnitType())) monitor->Notify(*unit, UnitMonitorNotifyType::NewUnit);
  }
}

void UnitManager::RemoveUnitOnChangeMonitor(const IUnitOnChangeMonitor* monitor) {
  std::erase_if(UnitOnChangeMonitors, [&](const auto& entry) { return entry.get() == monitor; });
}

Handle<SceneObject> UnitManager::GetUnitRootNode() { return RootNode(unit_root, "_UnitRoot_"); }

Handle<SceneObject> UnitManager::GetUnitIKRootNode() {
  return RootNode(unit_ik_root, "_UnitFullBodyIKRoot_");
}

}  // namespace qx
