/*
 * Finds the collider of a scene or building target and keeps the list of building points offered
 * as candidates. A building point enters that list when it is enabled and leaves it when it is
 * disabled, while a scene object's target never registers there. The list holds handles to the
 * interface, so adding and removing must wrap the same component for the entry to be found again.
 */
#include "interaction/monitor/interactive_targets.h"

#include "core/log_subsystem.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

// `cached` is the caller's own field, filled on the first successful search. Where no collider is
// found it stays empty, so the next call searches again. Inactive children are searched as well.
Handle<Collider> FirstCollider(const SceneObject& object, Handle<Collider>& cached) {
  if (!cached) cached = object.GetComponentInChildren<Collider>(Inactive::Include);
  return cached;
}

}  // namespace

QX_TYPE(SceneObjInteractiveMonitor, Component, InteractiveInterface) {
  type.Field("InteractiveMonitorType", &SceneObjInteractiveMonitor::InteractiveMonitorType);
}

Handle<Collider> SceneObjInteractiveMonitor::InteractiveGetCollider() const {
  return FirstCollider(Object(), CurrentCollider);
}

QX_TYPE(BuildPieceInteractiveMonitor, Component, InteractiveInterface, InteractiveBuildPieceDataInterface) {
  type.Field("InteractiveMonitorType", &BuildPieceInteractiveMonitor::InteractiveMonitorType);
  type.Field("OwnerRoleID", &BuildPieceInteractiveMonitor::OwnerRoleID);
  type.Field("OwnerPieceID", &BuildPieceInteractiveMonitor::OwnerPieceID);
  type.Field("PointID", &BuildPieceInteractiveMonitor::PointID);
}

// Only stores the values. The list knows the point by its handle, so initialising an enabled point
// again changes what it reports without registering it anew.
void BuildPieceInteractiveMonitor::InitPieceInteractiveMonitor(std::string roleID, int pieceID, int pointID,
                                                               int monitorType) {
  OwnerRoleID = std::move(roleID);
  OwnerPieceID = pieceID;
  PointID = pointID;
  InteractiveMonitorType = monitorType;
}

Handle<Collider> BuildPieceInteractiveMonitor::InteractiveGetCollider() const {
  return FirstCollider(Object(), CurrentCollider);
}

void BuildPieceInteractiveMonitor::OnEnable() {
  BuildPieceInteractiveMonitorManager::AddSceneObjInteravtiveInterface(this);
}

void BuildPieceInteractiveMonitor::OnDisable() {
  BuildPieceInteractiveMonitorManager::RemoveSceneObjInteractiveInterface(this);
}

void BuildPieceInteractiveMonitorManager::AddSceneObjInteravtiveInterface(
    InteractiveInterface* interactiveInterface) {
  if (!interactiveInterface) {
    return LogSubsystem::LogError(
        "BuildPieceInteractiveMonitorManager AddSceneObjInteravtiveInterface interactiveInterface is Null");
  }
  const Handle<InteractiveInterface> target(interactiveInterface);
  // Checked before adding, so one point cannot stand in the list twice and a single removal is
  // enough.
  if (BuildPieceInteractiveInterfaceList.Contains(target)) {
    return LogSubsystem::LogError(
        "BuildPieceInteractiveMonitorManager AddSceneObjInteravtiveInterface Override Add "
        "InteractiveInterface");
  }
  BuildPieceInteractiveInterfaceList.AddFirst(target);
}

void BuildPieceInteractiveMonitorManager::RemoveSceneObjInteractiveInterface(
    InteractiveInterface* interactiveInterface) {
  if (!interactiveInterface) {
    return LogSubsystem::LogError(
        "BuildPieceInteractiveMonitorManager RemoveSceneObjInteractiveInterface interactiveInterface is "
        "Null");
  }
  BuildPieceInteractiveInterfaceList.Remove(Handle<InteractiveInterface>(interactiveInterface));
}

}  // namespace qx
