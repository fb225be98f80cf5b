/*
 * Late in the frame, blends the aim node from the previously selected setting's node to the
 * current one's, gives it to the aim solver with the direction the animation already aims in, and
 * then updates the handlers. Selecting a setting records its index, restarts the blend timer and
 * may turn the setting's node; the aim node itself moves in LateUpdate, which does nothing before
 * Init. The angle limit lies outside this flow and moves the target when called.
 */
#include "animation/ik/role_ik_manager.h"

#include "core/util/float_compare.h"
#include "engine/base/numbers.h"
#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(AimIKInfo) {
  using T = AimIKInfo;
  type.Field("AimTransform", &T::AimTransform).Field("IsBone", &T::IsBone);
  type.Field("AimTransformEuler", &T::AimTransformEuler).Field("SwitchDuration", &T::SwitchDuration);
  type.Field("AnimationStateNameList", &T::AnimationStateNameList);
  type.Field("AnimationIDList", &T::AnimationIDList);
}

QX_TYPE(RoleIKManager, Component) {
  using T = RoleIKManager;
  type.Order(10);  // After the animation manager has set the aim target.
  type.Field("m_rAimIK", &T::m_rAimIK).Field("m_rLeftFootIK", &T::m_rLeftFootIK);
  type.Field("m_rRightFootIK", &T::m_rRightFootIK).Field("m_rLeftArmIK", &T::m_rLeftArmIK);
  type.Field("m_rRightArmIK", &T::m_rRightArmIK).Field("AimIKAngleMax", &T::AimIKAngleMax);
  type.Field("AimIKAngleMin", &T::AimIKAngleMin).Field("AimTransform", &T::AimTransform);
  type.Field("DefaultAimIKInfo", &T::DefaultAimIKInfo).Field("PoseAimIKInfo", &T::PoseAimIKInfo);
  type.Field("AnimatedSwingDirection", &T::AnimatedSwingDirection);
}

namespace {

// The turn about `normal` that brings `direction` back within the limits; none if it lies within them.
std::optional<Quaternion> GetLimitRot(const Vector3& forward, const Vector3& direction, const Vector3& normal,
                                      float max, float min, bool positive) {
  // The angle has no sign, so `positive` tells on which side of forward it lies. With limits of 45
  // and -45, an offset of 60 degrees gives a turn of 15 on the positive side and of -(60 - 45) =
  // -15 on the other.
  const float angle = Angle(forward, ProjectOnPlane(direction, normal));
  if (positive ? angle <= max : -angle >= min) return std::nullopt;
  return AngleAxis(positive ? angle - max : -(angle + min), normal);
}

}  // namespace

float AimIKInfo::SwitchSpeed() const {
  // A duration of 0.25 seconds gives a rate of 4, so the blend timer goes from 0 to 1 in that
  // time. Zero is caught to avoid the division, and gives 1.
  return FloatCompareExtend::EQ(SwitchDuration, 0) ? 1 : 1 / SwitchDuration;
}

bool AimIKInfo::Select(int32_t state, int action_id) const {
  // Both lists have to match, so a setting with either one empty is never selected. The names are
  // hashed only if the action fits.
  return std::ranges::count(AnimationIDList, action_id) &&
         std::ranges::count(AnimationStateNameList, state, NameHash);
}

std::array<IKHandler*, 5> RoleIKManager::Handlers() {
  return {&m_rIKAimHandler, &m_rIKLeftFootHandler, &m_rIKRightFootHandler, &m_rIKLeftArmHandler,
          &m_rIKRightArmHandler};
}

void RoleIKManager::Init() {
  if (std::exchange(m_bInited, true)) return;
  m_rIKAimHandler.Init(m_rAimIK);
  m_rIKLeftFootHandler.Init(m_rLeftFootIK);
  m_rIKRightFootHandler.Init(m_rRightFootIK);
  m_rIKLeftArmHandler.Init(m_rLeftArmIK);
  m_rIKRightArmHandler.Init(m_rRightArmIK);
  for (IKHandler* handler : Handlers()) handler->IsActive = true;
}

void RoleIKManager::OnDisable() {
  for (IKHandler* handler : Handlers()) handler->DestroyTargets();
}

void RoleIKManager::SetAimIKTargetPos(const Vector3& target) {
  if (IsRunning()) m_rIKAimHandler.CreateTargets();
  if (m_rIKAimHandler.AimTarget()) m_rIKAimHandler.AimTarget()->SetPosition(target);
}

const AimIKInfo& RoleIKManager::Info(int index) const {
  return HasIndex(PoseAimIKInfo, index) ? PoseAimIKInfo[index] : DefaultAimIKInfo;
}

void RoleIKManager::PrefetchSelection() const {
  if (!PoseAimIKInfo.empty()) Prefetch(PoseAimIKInfo.data(), PoseAimIKInfo.size() * sizeof(AimIKInfo));
  Prefetch(&CurrentAimIKInfo);
}

void RoleIKManager::SelectAimIKInfo(int32_t state, int action_id) {
  // Each setting's actions lie on their own on the heap: all are asked for before the first is read.
  for (const AimIKInfo& info : PoseAimIKInfo) {
    if (!info.AnimationIDList.empty())
      Prefetch(info.AnimationIDList.data(), info.AnimationIDList.size() * sizeof(info.AnimationIDList[0]));
  }
  // The first fit wins, so the order of PoseAimIKInfo is its priority. No fit gives -1, which Info
  // turns into the default setting.
  const auto found =
      std::ranges::find_if(PoseAimIKInfo, [&](const AimIKInfo& i) { return i.Select(state, action_id); });
  const int index =
      found == PoseAimIKInfo.end() ? kDefaultInfo : static_cast<int>(found - PoseAimIKInfo.begin());
  const AimIKInfo& info = Info(index);
  // Choosing the current setting again must not restart its blend. A setting without a node is
  // refused, and the present one stays.
  if (index == CurrentAimIKInfo || !info.IsValid()) return;
  PreviousAimIKInfo = std::exchange(CurrentAimIKInfo, index);
  CurrentAimIKLerpTimer = 0;
  if (!info.IsBone) info.AimTransform->SetLocalEulerAngles(info.AimTransformEuler);
}

void RoleIKManager::LateUpdate() {
  // The handlers' smoothers lie all over it: they come at once rather than each when it is reached.
  Prefetch(this, sizeof(*this));
  if (!m_bInited) return;
  // Out of sight the animator leaves the bones as they are, and the solvers do too.
  const bool posed = !m_rAimIK || !m_rAimIK->IsCulled();
  if (m_rAimIK && posed) {
    // This call assigns and moves the node whose space UpdateAimSwing converts into, so it has to
    // come first.
    UpdateAimIKInfo();
    UpdateAimSwing();
  }
  for (IKHandler* handler : Handlers()) handler->Update(posed);
}

// The solver then adds only the turn from the model's direction to the target, and a swing stays a swing.
void RoleIKManager::UpdateAimSwing() {
  if (!m_rAimIK->aimed) return;
  // The direction goes from model space through world space into the aimed node's own space. It is
  // worked out anew each time, because the node can turn relative to the model.
  const Vector3 direction = m_rAimIK->Object().TransformDirection(AnimatedSwingDirection);
  m_rAimIK->axis = m_rAimIK->aimed->InverseTransformDirection(direction);
}

void RoleIKManager::UpdateAimIKInfo() {
  if (!AimTransform) return;
  m_rAimIK->aimed = AimTransform;
  const AimIKInfo& current = Info(CurrentAimIKInfo);
  if (!current.IsValid()) return;
  const SceneObject& to = *current.AimTransform;
  // Without a valid previous node both ends are the same, and the aim node goes straight to the
  // current one.
  const SceneObject& from = Info(PreviousAimIKInfo).IsValid() ? *Info(PreviousAimIKInfo).AimTransform : to;
  CurrentAimIKLerpTimer = Clamp01(CurrentAimIKLerpTimer + current.SwitchSpeed() * Time::Delta());
  // The parent changes before the position and rotation are written, so whatever the change does
  // to them is overwritten.
  if (AimTransform->Parent() != to.Parent()) AimTransform->SetParent(to.Parent());
  AimTransform->SetPosition(Lerp(from.Position(), to.Position(), CurrentAimIKLerpTimer));
  AimTransform->SetRotation(Lerp(from.Rotation(), to.Rotation(), CurrentAimIKLerpTimer));
}

void RoleIKManager::UpdateAimIKLimit() {
  const Handle<SceneObject> target = m_rIKAimHandler.AimTarget();
  if (!target || !m_rAimIK || m_rAimIK->bones.empty() || !m_rAimIK->bones[0].object) return;
  const SceneObject& frame = Object().Parent() ? *Object().Parent() : Object();
  const Vector3 origin = m_rAimIK->bones[0].object->Position();
  const Vector3 wanted = target->Position() - origin;
  Vector3 offset = wanted;
  // The second turn works on the offset that the first has already turned. Turning keeps the
  // offset's length, so the target stays as far from the first bone as it was.
  for (const auto& [normal, positive] :
       {std::pair(frame.Right(), wanted.y >= 0), std::pair(-frame.Up(), wanted.x >= 0)}) {
    if (const auto turn =
            GetLimitRot(frame.Forward(), offset, normal, AimIKAngleMax, AimIKAngleMin, positive))
      offset = *turn * offset;
  }
  if (offset != wanted) target->SetPosition(origin + offset);
}

}  // namespace qx
