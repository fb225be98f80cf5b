#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class InteractiveInterface;

// The detail of a target that is one of the world's massed instances.
struct InteractiveClientObjectData {
  InteractiveClientObjectData() = default;
  InteractiveClientObjectData(int clientObjectType, int clientObjectAssetType, uint16_t hash,
                              uint64_t clientObjectID, int clientObjectTemplateID,
                              const Vector3& clientObjectPos, Handle<SceneObject> obj) {
    Init(clientObjectType, clientObjectAssetType, hash, clientObjectID, clientObjectTemplateID,
         clientObjectPos, obj);
  }

  void Init(int clientObjectType, int clientObjectAssetType, uint16_t hash, uint64_t clientObjectID,
            int clientObjectTemplateID, const Vector3& clientObjectPos, Handle<SceneObject> obj);
  void Reset() { *this = {}; }

  int ClientObjectType = 0;
  int ClientObjectAssetType = 0;
  uint16_t Hash = 0;
  uint64_t ClientObjectID = 0;
  int StdWorldUnitID = 0;            // Its row of the world-unit table.
  Vector3 ClientObjectPos{0, 0, 0};  // In server coordinates.
  Handle<SceneObject> ClientObjectObj;
};

// The detail of a target that is an interaction point of a building piece.
struct InteractiveBuildPieceData {
  void Init(std::string roleID, int pieceID, int pointID, Handle<SceneObject> piecePointTransform);
  void Reset() { *this = {}; }

  std::string OwnerRoleID;
  int OwnerPieceID = 0, PointID = 0;
  Handle<SceneObject> PiecePointTransform;
};

// One interaction target under one effect type, as the monitoring reports it to the scripts, which hold it by
// reference. Its identity text names the effect type, the kind of target and the target's ids.
struct InteractiveMonitorData {
  // Takes the target's kind, main object and ids. Details are made on first use and reused after.
  void Init(InteractiveInterface* interactiveInterface, int effectType);
  // Forgets the target, and keeps the detail records, emptied.
  void Reset();
  // Whether the record is of this target: the same kind, and the same ids.
  bool EqualsByInteractiveInterface(InteractiveInterface* interactiveInterface) const;
  // The same identity text, or the same unit or world object.
  bool Equals(const InteractiveMonitorData* other) const;
  // Of the record itself, not of its target.
  size_t GetHashCode() const { return std::hash<const void*>()(this); }
  std::string ToString() const;

  int InteractiveType = 0;
  std::string InteractiveMonitorDataGuid;
  Handle<SceneObject> MonitorDataObj;
  std::string UnitGuid;
  uint64_t UnitDigGuid = 0;
  std::shared_ptr<InteractiveClientObjectData> ClientObjectData;  // Of a world object; else none.
  std::shared_ptr<InteractiveBuildPieceData> BuildPieceData;      // Of a building point; else none.
};

}  // namespace qx
