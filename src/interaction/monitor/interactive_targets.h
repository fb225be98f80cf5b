#pragma once

#include "core/containers/linked_list.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_interface.h"

namespace qx {

// Makes an object of the scene a target that only the focus ray finds: it is never a candidate of its own, so
// no sector monitor reports it unless it lies under the screen's aim point.
class SceneObjInteractiveMonitor : public Component, public InteractiveInterface {
 public:
  int InteractiveGetObjectType() const override { return InteractiveObjectType::SceneObject; }
  Vector3 InteractiveGetPos() const override { return Object().Position(); }
  int InteractiveGetLayer() const override { return Object().Layer(); }
  // The first on its object or below, looked up once, and again once that one is gone.
  Handle<Collider> InteractiveGetCollider() const override;
  Handle<SceneObject> InteractiveGetMainObj() const override { return &Object(); }
  int InteractiveGetMonitorType() override { return InteractiveMonitorType; }
  bool InteractiveIsCanInteractive() const override { return true; }

  mutable Handle<Collider> CurrentCollider;
  int InteractiveMonitorType = InteractiveMonitorTypes::Unresolved;  // Set on the template.
};

// An interaction point of a placed building piece, such as a door's handle. It is a candidate exactly while
// it is enabled: a placed door piece activates the objects of its door points (named by the door table), adds
// this component where it is missing and initialises it with its owner's role id, its piece id and the
// point's id and type, and deactivates the points whenever it is not placed.
class BuildPieceInteractiveMonitor : public Component,
                                     public InteractiveInterface,
                                     public InteractiveBuildPieceDataInterface {
 public:
  void InitPieceInteractiveMonitor(std::string roleID, int pieceID, int pointID, int monitorType);

  int InteractiveGetObjectType() const override { return InteractiveObjectType::BuildingPoint; }
  Vector3 InteractiveGetPos() const override { return Object().Position(); }
  int InteractiveGetLayer() const override { return Object().Layer(); }
  Handle<Collider> InteractiveGetCollider() const override;
  Handle<SceneObject> InteractiveGetMainObj() const override { return &Object(); }
  int InteractiveGetMonitorType() override { return InteractiveMonitorType; }
  bool InteractiveIsCanInteractive() const override { return true; }

  const std::string& InteractiveBuildPieceGetRoleID() const override { return OwnerRoleID; }
  int InteractiveBuildPieceGetPieceID() const override { return OwnerPieceID; }
  int InteractiveBuildPieceGetPointID() const override { return PointID; }
  Handle<SceneObject> InteractiveBuildPieceGetTransform() const override { return &Object(); }

  void OnEnable() override;
  void OnDisable() override;

  mutable Handle<Collider> CurrentCollider;
  int InteractiveMonitorType = InteractiveMonitorTypes::Unresolved;
  std::string OwnerRoleID;
  int OwnerPieceID = 0;
  int PointID = 0;
};

// The building points that are candidates now, the most recently enabled first. It lives as long as the
// process.
class BuildPieceInteractiveMonitorManager {
 public:
  using List = FLinkedList<Handle<InteractiveInterface>>;

  // A target that is in the list already stays where it is, and the override is logged.
  static void AddSceneObjInteravtiveInterface(InteractiveInterface* interactiveInterface);
  static void RemoveSceneObjInteractiveInterface(InteractiveInterface* interactiveInterface);
  static const List& GetInteractiveInterfaceList() { return BuildPieceInteractiveInterfaceList; }

 private:
  static inline List BuildPieceInteractiveInterfaceList;
};

}  // namespace qx
