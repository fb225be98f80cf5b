#include "units/visual/unit_visual_base.h"

#include "core/debug/remote_debug_server.h"
#include "core/game_layer.h"
#include "core/scene_object_helper.h"
#include "engine/base/log.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "units/unit_base.h"
#include "units/visual/unit_maps.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// Not 0, which would leave the bones below without a rotation.
const Vector3 kHiddenBoneScale(0.01f);

}  // namespace

void UnitVisualBase::Init(UnitBase* owner) {
  if (!owner) return Log::Error(" ERROR Init UnitVisualBase Owner is null");
  m_rOwner = owner;
  owner_serial_ = owner->Life().Serial();
  m_bValid = m_IsInitialized = false;
  IsEnabledUnitLayer = true;
  m_VisualName = TypeInfo::Of(typeid(*owner)).name;
  m_lrCollisionList.clear();
  collision_ended_ = false;
  OnInit();
}

void UnitVisualBase::Reset() {
  ++generation_;
  RemoteDebugServerFactory::RemovePersistentObject(m_rMainObj);
  CancelAttachObjects();
  ResetUnitVisualLayer();
  UnRegistCollider(m_rMainObj);
  ListenToChildGroups(false);
  ClearHideBones();
  ClearAttachedBodyBullet();
  if (const auto mapping = m_rMainObj ? m_rMainObj->GetComponent<UnitVisualMapping>() : nullptr) {
    if (mapping->Unit() == Owner()) mapping->SetUnit(nullptr);
  }
  Guarded([this] { OnReset(); });
  UpdateCharacterControllerEnable(true);  // The model's next unit is alive.
  ReleaseModels();

  m_lrCollisionList.clear();
  collision_ended_ = false;
  m_lrChangePoseCallbackList.clear();
  PartDescriptionList.clear();
  BoneMotionDirectionMonitorList.clear();
  m_rOwner = nullptr;
  owner_serial_ = main_position_of_ = 0;
  main_active_known_ = main_position_fresh_ = false;
  main_watcher_ = nullptr;
  m_rMainObj = nullptr;
  m_rRigidBody = nullptr;
  m_rCharacterController = nullptr;
  m_rCollideAdept = nullptr;
  m_rAnimParamModifier = nullptr;
  model_extra_info_ = nullptr;
  m_bValid = m_IsInitialized = m_bUseDefaultInstead = false;
  view_lod_ = EViewLOD::Max;
}

void UnitVisualBase::Update(int delta) {
  UnitBase* owner = m_rOwner.Get();
  if (!owner) return Log::Error(" ERROR UnitVisualBase Update Owner is null");
  Step(*owner, delta);
}

void UnitVisualBase::UpdateByOwner(UnitBase& owner, int delta) {
  // The same serial is the same object, and this one lives.
  if (owner_serial_ != owner.Life().Serial()) return Update(delta);
  Step(owner, delta);
}

void UnitVisualBase::Step(UnitBase& owner, int delta) {
  if (!m_bValid) return;
  if ((marks_.was_marked = std::exchange(marks_.marked, false))) ListMarkLines();
  UnitBase* stepper = &owner;
  if (has_frame_step_) {
    const uint32_t generation = generation_;
    OnUpdate(delta);
    // What it reached may have recycled the visual, or handed it to another unit.
    if (generation_ != generation || owner_serial_ != owner.Life().Serial()) stepper = m_rOwner.Get();
  }
  if (stepper && UpdateViewLOD(*stepper)) stepper = m_rOwner.Get();
  if (std::exchange(collision_ended_, false))
    std::erase_if(m_lrCollisionList, [](const CollisionInfo& collision) { return collision.ended; });
  if (stepper) UpdateVisible(*stepper);
}

void UnitVisualBase::ListMarkLines() {
  const SceneObject* main = m_rMainObj.Get();
  if (!main) {
    marks_.count = 0;
    return;
  }
  if (marks_.of == main && marks_.shape == main->TreeShapeVersion()) return;
  marks_.of = main;
  marks_.shape = main->TreeShapeVersion();
  marks_.count = static_cast<uint8_t>(main->ListMarkLines(marks_.lines));
}

void UnitVisualBase::LateUpdate(int) {
  for (const Handle<SceneObject>& bone : HideBoneList) {
    if (bone) bone->SetLocalScale(kHiddenBoneScale);
  }
  for (UnitBoneMotionDirectionMonitor& monitor : BoneMotionDirectionMonitorList) monitor.Update();
}

EViewLOD UnitVisualBase::ViewLODNow(const UnitBase& owner) {
  const Vector3 position = m_rMainObj ? MainPosition() : owner.ClientPosition();
  const Vector3& limits2 = character_lod_distances_ ? GameGlobalSetting::CharactorLODDistance2
                                                    : GameGlobalSetting::MonsterLODDistance2;
  return ViewLodAt(SqrLength(position - CameraHelper::CameraPosition), limits2);
}

bool UnitVisualBase::UpdateViewLOD(const UnitBase& owner) {
  const EViewLOD lod = ViewLODNow(owner);
  if (std::exchange(view_lod_, lod) == lod) return false;
  ViewLODChanged();
  m_rOwner->ViewLODChanged(lod);
  return true;
}

const Vector3& UnitVisualBase::MainPosition() {
  const uint64_t serial = m_rMainObj.Life().Serial();
  if (main_position_of_ == serial && main_position_fresh_) return main_position_;
  // It may be another object now, or one whose mapping tells another visual. The same object, watched all
  // along, has only moved, which leaves its active flag as it was.
  if (main_position_of_ != serial) main_active_known_ = false;
  main_position_of_ = 0;
  main_position_fresh_ = false;
  main_position_ = m_rMainObj->Position();
  if (watched_main_ != serial) {
    // Only a model that has loaded has a mapping. Without one the position is read in every frame.
    if (const auto mapping = m_rMainObj->GetComponent<UnitVisualMapping>()) {
      mapping->WatchPoseFor(*this);
      watched_main_ = serial;
      main_watcher_ = mapping;
    }
  }
  // Reading the position has made its pose fresh, so that the next change reaches the mapping.
  if (watched_main_ == serial) {
    main_position_of_ = serial;
    main_position_fresh_ = true;
  }
  return main_position_;
}

void UnitVisualBase::UpdateVisible(const UnitBase& owner) {
  if (!m_rMainObj) return;
  const bool visible = owner.IsVisible();
  // The flag is read from the object only when it may have changed, which for a unit that lies still is
  // seldom: the object is otherwise not read in its step at all.
  const bool watched = main_position_of_ == m_rMainObj.Life().Serial() && main_watcher_;
  if (watched && main_active_known_ && main_active_ == visible) return;
  if (m_rMainObj->IsActiveSelf() != visible) {
    // What hears of it may have changed anything: the next step looks again.
    main_active_known_ = false;
    return m_rMainObj->SetActive(visible);
  }
  main_active_ = visible;
  main_active_known_ = watched;
}

void UnitVisualBase::Die() {
  UpdateCharacterControllerEnable(false);
  ClearAttachedBodyBullet();
  OnDie();
}

void UnitVisualBase::Revive() {
  UpdateCharacterControllerEnable(true);
  ClearAttachedBodyBullet();
  OnRevive();
}

void UnitVisualBase::SetVisualPos(const Vector3& position) {
  if (!m_rOwner) return;
  if (!m_rMainObj) return m_rOwner->SetPosition(position);
  if (!m_rOwner->UseTemplate()) m_rMainObj->SetPosition(SubSceneManager::ServerToClientPosition(position));
}

void UnitVisualBase::SetVisualDir(const Vector3& direction) {
  if (!m_rOwner) return;
  if (!m_rMainObj) return m_rOwner->SetDirection(direction);
  if (m_rOwner->UseTemplate()) return;
  // Movement turns a unit in every step, mostly to where it faces already, and even a turn to the rotation
  // that the model holds would mark the pose of the model and of its whole skeleton stale. The model keeps a
  // rotation as it is normalised, which may differ in the last bit.
  const Quaternion rotation = LookRotation(direction), held = m_rMainObj->Rotation();
  if (held != rotation && held != Normalized(rotation)) m_rMainObj->SetRotation(rotation);
}

Vector3 UnitVisualBase::GetVisualPos(bool client_position) const {
  if (!m_rMainObj) return client_position ? m_rOwner->ClientPosition() : m_rOwner->Position();
  // The world position kept by the last step is the object's own to the bit while its mapping has told of
  // no change since, and reading it anew would change nothing: the pose that it was read from is fresh.
  const bool kept = main_position_fresh_ && main_position_of_ == m_rMainObj.Life().Serial() && main_watcher_;
  const Vector3 position = kept ? main_position_ : m_rMainObj->Position();
  return client_position ? position : SubSceneManager::ClientToServerPosition(position);
}

Vector3 UnitVisualBase::GetVisualDirection() const {
  return m_rMainObj ? m_rMainObj->Forward() : m_rOwner->Direction();
}

Vector3 UnitVisualBase::GetRealPos(const Vector3& position) const {
  return {position.x, GetVisualPos(true).y, position.z};
}

void UnitVisualBase::PlaceAtOwner() {
  if (!m_rOwner) return;
  SetVisualPos(m_rOwner->Position());
  SetVisualDir(m_rOwner->Direction());
}

int UnitVisualBase::GetUnitVisualLayer() const { return GameLayer::LAYER_ACTOR; }

void UnitVisualBase::SetUnitVisualLayer() {
  if (!IsEnabledUnitLayer || !m_rMainObj) return;
  if (DefaultLayer < 0) DefaultLayer = m_rMainObj->Layer();
  SceneObjectHelper::SetSceneObjectLayer(m_rMainObj, GetUnitVisualLayer());
}

void UnitVisualBase::ResetUnitVisualLayer() {
  if (DefaultLayer >= 0) SceneObjectHelper::SetSceneObjectLayer(m_rMainObj, std::exchange(DefaultLayer, -1));
}

}  // namespace qx
