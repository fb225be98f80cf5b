#include "units/unit_base.h"

#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "movement/common/common_move_controller.h"
#include "resources/ordinal_resource_loader.h"
#include "units/controllers/controller_manager.h"
#include "units/recycling.h"
#include "units/sync/frame_clock.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_manager.h"
#include "units/visual/unit_maps.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

using enum ControllerType;

constexpr ControllerType kPlainSlots[] = {CT_CharactorPlayerCtrl, CT_Anim, CT_UnitSync};
// Bytes of a controller that its step reads first.
constexpr size_t kControllerLead = 128;

constexpr bool IsSyncSlot(ControllerType type) { return type >= CT_SyncCommonMove && type <= CT_SyncAimPos; }

constexpr float WholeDegrees(int thousandths) { return static_cast<float>(thousandths / 1000); }
constexpr size_t SlotOf(ControllerType type) { return static_cast<size_t>(type); }
constexpr uint16_t BitOf(size_t slot) { return static_cast<uint16_t>(1u << slot); }
constexpr uint16_t BitOf(ControllerType type) { return BitOf(SlotOf(type)); }

}  // namespace

UnitBase::UnitBase() = default;
UnitBase::~UnitBase() {
  for (const auto& record : m_arUnitStateMap) {
    if (record) record->MirrorInto(nullptr);
  }
}

void UnitBase::Init(std::string guid, uint64_t dig_guid, const Vector3& position, const Vector3& euler_angles,
                    bool auto_gravity) {
  m_sGuid = std::move(guid);
  local_player_version_ = 0;
  visual_late_step_ = true;
  m_iDigGuid = dig_guid;
  InitPosition = position;
  m_bAutoGravityState = auto_gravity;

  if (InitIsClearResourceLoader()) GetResourceLoader().Clear();
  GetResourceLoader().UpdateEnabled(false);

  EnabledAutoGravity(auto_gravity);
  SetPosition(position);
  SetDirection(Euler(euler_angles) * kForward);
  RemoveControllers();
  InteractiveMonitorType.reset();
  OnInit();
  m_bValid = true;
  ++s_late_work_version;
}

void UnitBase::Init(std::string guid, uint64_t dig_guid, const Vector3& position, const Vector3& euler_angles,
                    std::string template_id, bool auto_gravity) {
  m_sTemplateId = std::move(template_id);
  m_bUseTemplate = true;
  Init(std::move(guid), dig_guid, position, euler_angles, auto_gravity);
}

void UnitBase::Init(std::string guid, uint64_t dig_guid, const Vector3& position, const Vector3& euler_angles,
                    uint64_t client_object_id, bool auto_gravity) {
  m_ClientObjectId = client_object_id;
  m_bUseTemplate = true;
  Init(std::move(guid), dig_guid, position, euler_angles, auto_gravity);
}

void UnitBase::Reset() {
  // Scripts hear of the states going off, and may answer by resetting the unit again.
  if (std::exchange(resetting_, true)) return;
  Guarded([this] { ClearStateMap(); });
  RemoveControllers();
  UnitVisualOnInitEventHandler = nullptr;
  if (m_bValid) GetResourceLoader().Clear();
  Guarded([this] { OnReset(); });
  UninitWithTemplate();
  UninitWithClientObjectId();
  UnitColliderMap::Instance().UnregistCollider(this);

  // The steps above may have asked for state records again.
  ReleaseStateRecords();
  hits_ = {};
  collider_calculations_queued_ = false;
  HideSignValue = ShieldInteractiveSignValue = 0;
  InteractiveMonitorType.reset();
  CustomTerrainMaterialList.clear();
  CurrentTerrainType = -1;
  CurrentStayObject = nullptr;
  m_iFaceYaw = m_iFacePitch = 0;
  m_sTemplateId.clear();
  m_ClientObjectId = 0;
  m_bValid = m_bUseTemplate = resetting_ = false;
}

void UnitBase::Update(int delta) {
  // The terrain material is sampled last, from lines that the steps before it do not read: those of the unit
  // that hold what it stands on, asked for at once, and that object's, asked for once they have arrived.
  const bool samples_terrain = IsEnabledMoveTerrainMaterial();
  if (samples_terrain) {
    Prefetch(&CurrentStayObject, static_cast<size_t>(reinterpret_cast<const char*>(&CurrentTerrainType + 1) -
                                                     reinterpret_cast<const char*>(&CurrentStayObject)));
  }
  StepControllers();
  if (samples_terrain) CurrentStayObject.Prefetch();
  OnUpdate(delta);
  if (UnitVisualBase* visual = GetUnitVisual()) visual->UpdateByOwner(*this, delta);
  if (IsEnabledMoveTerrainMaterial()) UpdateTerrainMaterial();
  if (collider_calculations_queued_) UpdateHitSceneColliderCalculaters();
}

void UnitBase::PrefetchParts() const {
  // Most units, such as what lies on the ground, step no controller, and read neither these nor their
  // records, and seldom their pose.
  if (stepped_slots_) {
    Prefetch(&m_arUnitStateMap, static_cast<size_t>(reinterpret_cast<const char*>(&body_flags_) -
                                                    reinterpret_cast<const char*>(&m_arUnitStateMap)));
    // Each controller asks whether its owner lives, through the unit's own lifeline, which lies apart.
    Life().Prefetch();
  }
  if (const UnitVisualBase* visual = GetUnitVisual()) visual->PrefetchStep(stepped_slots_ != 0);
}

void UnitBase::PrefetchLinks() const {
  // Each controller lies on its own in the heap: ask for them all at once rather than one after another.
  for (unsigned bits = stepped_slots_; bits != 0; bits &= bits - 1)
    Prefetch(m_arControllers[std::countr_zero(bits)].get(), kControllerLead);
  if (const UnitVisualBase* visual = GetUnitVisual()) visual->PrefetchLinks(stepped_slots_ != 0);
}

// Controllers run on scaled time, unlike the rest of the unit.
void UnitBase::StepControllers() {
  // The units' pass has asked for the controllers, which lie apart in the heap, a step ahead (PrefetchLinks).
  const int delta = TruncateToInt(Time::Delta() * 1000);
  if (FrameExcutor* executor = GetFrameExcutor()) {
    const bool logic_is_due = executor->CanExcute();
    if (logic_is_due) executor->Excute(true);
    // By index, and asking the bits each time, because a step may add, remove, start and stop controllers.
    for (size_t i = 0; i < sync_count_; ++i) {
      const size_t slot = sync_slots_[i];
      if (!(stepped_slots_ & BitOf(slot))) continue;
      auto& controller = static_cast<SyncController&>(*m_arControllers[slot]);
      if (logic_is_due) {
        controller.Update(delta);
      } else {
        controller.SimUpdate(delta);
      }
    }
  }
  for (const ControllerType type : kPlainSlots) {
    if (stepped_slots_ & BitOf(type)) m_arControllers[SlotOf(type)]->Update(delta);
  }
}

// The unit-sync controller's late step sends the local player's state, and has nothing to do for others. A
// controller whose late step does nothing is not called at all, so that its cache lines, which the frame's
// other passes have long left behind in a large crowd, are not brought back for it.
bool UnitBase::CallsLateStep(ControllerType type) const {
  return (late_slots_ & BitOf(type)) && (type != CT_UnitSync || IsLocalPlayer());
}

void UnitBase::LateUpdate(int delta) {
  for (const ControllerType type : kPlainSlots) {
    if (CallsLateStep(type)) m_arControllers[SlotOf(type)]->LateUpdate(delta);
  }
  if (!visual_late_step_) return;
  UnitVisualBase* visual = GetUnitVisual();
  if (visual) visual->LateUpdate(delta);
  visual_late_step_ = visual && visual->HasLateStep();
}

bool UnitBase::HasLateWork() const {
  if (!m_bValid) return false;
  return visual_late_step_ ||
         std::ranges::any_of(kPlainSlots, [&](ControllerType type) { return CallsLateStep(type); });
}

void UnitBase::NoteControllerState(const ControllerBase& controller) {
  const ControllerType type = controller.GetControllerType();
  const size_t slot = SlotOf(type);
  // A pooled controller may still name its last unit.
  if (slot >= kSlotCount || m_arControllers[slot].get() != &controller) return;
  if (controller.HasLateStep()) {
    if (!(late_slots_ & BitOf(slot))) ++s_late_work_version;
    late_slots_ |= BitOf(slot);
  } else {
    late_slots_ &= static_cast<uint16_t>(~BitOf(slot));
  }
  if (controller.Actived() && controller.HasFrameStep()) {
    stepped_slots_ |= BitOf(slot);
  } else {
    stepped_slots_ &= static_cast<uint16_t>(~BitOf(slot));
  }
}

// Asked several times in a frame, and the answer changes only with either guid.
bool UnitBase::IsLocalPlayer() const {
  if (local_player_version_ != UnitManager::LocalPlayerVersion()) {
    is_local_player_ = m_sGuid == UnitManager::Instance().GetLocalPlayerGuid();
    // Read after Instance(), which may have made the registry and moved the version on.
    local_player_version_ = UnitManager::LocalPlayerVersion();
  }
  return is_local_player_;
}

bool UnitBase::IsOutOfSight() const {
  const UnitVisualBase* visual = GetUnitVisual();
  return visual && visual->ViewLOD() == EViewLOD::InVisible;
}

Vector3 UnitBase::ClientPosition() const { return SubSceneManager::ServerToClientPosition(m_vPosition); }

Vector3 UnitBase::FaceYawV() const { return GameUtil::GetAngleVector(static_cast<float>(m_iFaceYaw) / 1000); }

Vector3 UnitBase::FacePitchV() const {
  return GameUtil::GetAngleVector(static_cast<float>(m_iFacePitch) / 1000);
}

Handle<SceneObject> UnitBase::MainObj() const {
  const UnitVisualBase* visual = GetUnitVisual();
  return visual ? visual->MainObj() : nullptr;
}

void UnitBase::UpdatePosition(const Vector3& position) {
  SetPosition(position);
  const auto apply = [this, position] {
    if (UnitVisualBase* visual = GetUnitVisual()) visual->SetVisualPos(position);
    if (auto* mover = GetController<CommonMoveController>())
      mover->Teleport(position, WholeDegrees(FaceYaw()), WholeDegrees(FacePitch()), 0);
  };
  MainObj() ? apply() : Defer(apply);
}

ControllerBase* UnitBase::GetController(ControllerType type, bool create) {
  if (create) return AddController(type);
  return SlotOf(type) < kSlotCount ? m_arControllers[SlotOf(type)].get() : nullptr;
}

ControllerBase* UnitBase::AddController(ControllerType type) {
  if (ControllerBase* present = GetController(type)) return present;
  std::shared_ptr<ControllerBase> created = ControllerManager::CreateController(type, this);
  ControllerBase* controller = created.get();
  if (!controller) return nullptr;

  m_arControllers[SlotOf(type)] = std::move(created);
  NoteControllerState(*controller);
  if (IsSyncSlot(type)) {
    sync_slots_[sync_count_++] = static_cast<uint8_t>(SlotOf(type));
    GetController<UnitSyncController>(true)->AddDataOwner(*static_cast<SyncController*>(controller));
  }
  return controller;
}

void UnitBase::RemoveController(ControllerType type) {
  ControllerBase* controller = GetController(type);
  if (!controller) return;
  Guarded([controller] { controller->Reset(); });
  ControllerManager::RecycleController(std::exchange(m_arControllers[SlotOf(type)], nullptr));
  stepped_slots_ &= static_cast<uint16_t>(~BitOf(type));
  late_slots_ &= static_cast<uint16_t>(~BitOf(type));
  if (!IsSyncSlot(type)) return;

  auto* sync_controller = static_cast<SyncController*>(controller);
  const auto sync_slots = std::span(sync_slots_).first(sync_count_);
  sync_count_ =
      static_cast<uint8_t>(std::ranges::remove(sync_slots, SlotOf(type)).begin() - sync_slots.begin());
  if (auto* unit_sync = GetController<UnitSyncController>()) unit_sync->RemoveDataOwner(*sync_controller);
}

void UnitBase::RemoveControllers() {
  for (size_t slot = 0; slot < kSlotCount; ++slot) RemoveController(static_cast<ControllerType>(slot));
}

void UnitBase::ResetController(ControllerType type) {
  if (ControllerBase* controller = GetController(type)) controller->Reset();
}

void UnitBase::ResetControllers() {
  for (size_t slot = 0; slot < kSlotCount; ++slot) ResetController(static_cast<ControllerType>(slot));
}

void UnitBase::AsyncGetController(ControllerType type, Callback<void(ControllerBase*)> callback) {
  if (callback) Defer([this, type, callback = std::move(callback)] { callback(GetController(type)); });
}

}  // namespace qx
