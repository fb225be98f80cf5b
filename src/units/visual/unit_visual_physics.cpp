// A visual's colliders, its size and its collision records.

#include "core/log_subsystem.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "units/unit_base.h"
#include "units/visual/unit_maps.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

// A rough width and height of a box on an object that may be turned.
Vector2 Foreshortened(const Vector3& size, const SceneObject& object) {
  // A box of size (2, 4, 3) turned 60 degrees about z has cosines (1, 1, 0.5). Its width is the
  // larger of 2 * 0.5 and 3 * 1, so 3, and its height is 4 * 0.5, so 2.
  const Vector3 cosine = glm::cos(object.EulerAngles() * kDegreesToRadians);
  return {std::max(size.x * cosine.y * cosine.z, size.z * cosine.y * cosine.x), size.y * cosine.z * cosine.x};
}

Vector2 SizeOfMeshes(const SceneObject& model) {
  Vector2 largest{0, 0};
  for (const auto& renderer : model.GetComponentsInChildren<MeshRenderer>()) {
    if (!renderer->mesh) continue;
    const Vector3 size = renderer->mesh->bounds.Size() * model.LossyScale() * renderer->Object().LossyScale();
    // The maximum is taken for each axis alone: meshes of (1, 2) and (3, 1) give (3, 2), a size
    // that neither has.
    largest = glm::max(largest, Foreshortened(size, renderer->Object()));
  }
  return largest;
}

// The height is that of the top above the model's origin.
Vector2 SizeOfSkins(const SceneObject& model) {
  Vector2 largest{0, 0};
  // Unlike the plain meshes, inactive skins count here, so a hidden body still gives the unit its
  // size.
  for (const auto& renderer : model.GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include)) {
    if (!renderer->mesh) continue;
    // The renderer's own bounds leave room for any pose, and are far too large.
    const Bounds bounds = renderer->mesh->bounds.Transformed(renderer->Object().LocalToWorld());
    // A top at 11.8 over a model at 10 gives a height of 1.8. What reaches below the origin adds
    // nothing.
    const Vector3 size{bounds.Size().x, bounds.Max().y - model.Position().y, bounds.Size().z};
    largest = glm::max(largest, Foreshortened(size, renderer->Object()));
  }
  return largest;
}

}  // namespace

// The search starts at `object` whether or not that is active, so a hidden unit has its colliders too.
void UnitVisualBase::RegistCollider(Handle<SceneObject> object) {
  if (!object) return;
  for (const auto& collider : object->GetComponentsInChildren<Collider>())
    UnitColliderMap::Instance().RegistCollider(Owner(), collider);
}

void UnitVisualBase::UnRegistCollider(Handle<SceneObject> object) {
  if (!object) return;
  // Inactive objects are searched too, because a collider may have been switched off since it was
  // registered and would otherwise stay in the map.
  for (const auto& collider : object->GetComponentsInChildren<Collider>(Inactive::Include))
    UnitColliderMap::Instance().UnregistCollider(Owner(), collider);
}

// Units that use a template, or have no model yet, get no controller. One found on the model keeps
// its own measures.
void UnitVisualBase::InitCharacter() {
  if (!m_rOwner || m_rOwner->UseTemplate() || !m_rMainObj) return;
  m_rRigidBody = m_rMainObj->GetComponent<qx::RigidBody>();
  m_rCharacterController = m_rMainObj->GetComponent<qx::CharacterController>();
  if (!m_rCharacterController) {
    m_rCharacterController = m_rMainObj->AddComponent<qx::CharacterController>();
    // UnitVisualSize must be up to date, so CalculateHeight comes first. A size of (1, 2) gives
    // radius 0.5, height 2 and a centre at 1, which puts the foot of the controller on the model's
    // origin.
    m_rCharacterController->SetRadius(UnitVisualSize.x * 0.5f);
    m_rCharacterController->SetHeight(UnitVisualSize.y);
    m_rCharacterController->SetCenter({0, UnitVisualSize.y * 0.5f, 0});
    // Registered by hand, since a search of the model made before this point cannot have found it.
    UnitColliderMap::Instance().RegistCollider(Owner(), m_rCharacterController);
  }
  UpdateCharacterControllerEnable(!m_rOwner->IsDead());
}

void UnitVisualBase::UpdateCharacterControllerEnable(bool enable) {
  if (m_rOwner && !m_rOwner->UseTemplate() && m_rCharacterController)
    m_rCharacterController->SetEnabled(enable);
}

void UnitVisualBase::CalculateHeight() {
  // Plain meshes and skins are measured apart, and the larger value wins on each axis.
  UnitVisualSize = m_rMainObj ? glm::max(SizeOfMeshes(*m_rMainObj), SizeOfSkins(*m_rMainObj)) : Vector2(0);
}

// Records are told apart by the object that was hit, so there is one for each object however many
// contacts it has. Null if there is none.
CollisionInfo* UnitVisualBase::FindCollision(const Collision& collision) {
  const auto found = std::ranges::find(m_lrCollisionList, collision.object, &CollisionInfo::m_rSceneObj);
  return found == m_lrCollisionList.end() ? nullptr : &*found;
}

void UnitVisualBase::OnCollideEnter(const Collision& collision) {
  if (!m_rRigidBody) return;
  // Entering shares the path of staying, so an object that comes back while its old record is
  // still listed reuses that record.
  OnCollideStay(collision);
  LogSubsystem::LogWarning(" Collide Enter {}", collision.object ? collision.object->Name() : "");
}

void UnitVisualBase::OnCollideStay(const Collision& collision) {
  if (!m_rRigidBody) return;
  CollisionInfo* record = FindCollision(collision);
  (record ? *record : m_lrCollisionList.emplace_back()).Init(collision);
}

// Unlike the other two, this does not ask for a rigid body, so a record can still be closed once
// the body is gone. The record stays in the list, marked as ended, and collision_ended_ tells that
// there is such a one.
void UnitVisualBase::OnCollideExit(const Collision& collision) {
  CollisionInfo* record = FindCollision(collision);
  if (!record) return;
  record->SetInvalid();
  record->ended = true;
  collision_ended_ = true;
}

}  // namespace qx
