/*
 * Copies the ids of a live interaction target into a record, compares and prints such records, and
 * runs the two pools that hand records out. Init asks the data interface that matches the target's
 * kind, stores its ids and builds the identity text from them; the comparisons and ToString branch
 * on that stored kind again. Init writes the fields of one kind, so a record must be blanked
 * between two targets, which recycling does. The second pool lends out the process records that
 * the monitors pass around by raw pointer.
 */
#include "interaction/interactive_monitor_data.h"

#include "core/log_subsystem.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_interface.h"
#include "interaction/monitor/interactive_monitor_data_manager.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

void InteractiveClientObjectData::Init(int clientObjectType, int clientObjectAssetType, uint16_t hash,
                                       uint64_t clientObjectID, int clientObjectTemplateID,
                                       const Vector3& clientObjectPos, Handle<SceneObject> obj) {
  ClientObjectType = clientObjectType;
  ClientObjectAssetType = clientObjectAssetType;
  Hash = hash;
  ClientObjectID = clientObjectID;
  StdWorldUnitID = clientObjectTemplateID;
  ClientObjectPos = clientObjectPos;
  ClientObjectObj = obj;
}

void InteractiveBuildPieceData::Init(std::string roleID, int pieceID, int pointID,
                                     Handle<SceneObject> piecePointTransform) {
  // The id text is taken by value and moved in, so a caller's own string is copied once at most.
  OwnerRoleID = std::move(roleID);
  OwnerPieceID = pieceID;
  PointID = pointID;
  PiecePointTransform = piecePointTransform;
}

void InteractiveMonitorData::Init(InteractiveInterface* interactiveInterface, int effectType) {
  // A null target leaves the record as it was, so one fresh from the pool stays blank.
  if (!interactiveInterface) return;
  InteractiveType = interactiveInterface->InteractiveGetObjectType();
  // Set before the switch because the world-object case hands this handle on to its detail record.
  MonitorDataObj = interactiveInterface->InteractiveGetMainObj();
  switch (InteractiveType) {
    case InteractiveObjectType::Unit: {
      const auto* unit = dynamic_cast<const InteractiveUnitDataInterface*>(interactiveInterface);
      // When the cast fails, the kind and main object are already stored but the identity text is
      // not written, so a pooled record keeps an empty one.
      if (!unit) return LogSubsystem::LogError("InteractiveMonitorData Init unitDataInterface is Null");
      UnitGuid = unit->InteractiveUnitDataGetGuid();
      UnitDigGuid = unit->InteractiveUnitDataGetDigGuid();
      InteractiveMonitorDataGuid = fmt::format("{}-{}-{}", effectType, InteractiveType, UnitGuid);
      return;
    }
    case InteractiveObjectType::BuildingPoint: {
      const auto* point = dynamic_cast<const InteractiveBuildPieceDataInterface*>(interactiveInterface);
      if (!point)
        return LogSubsystem::LogError("InteractiveMonitorData Init buildPieceDataInterface is Null");
      // The detail record survives Reset, so a pooled record that once held a building point
      // allocates no new one here.
      if (!BuildPieceData) BuildPieceData = std::make_shared<InteractiveBuildPieceData>();
      BuildPieceData->Init(point->InteractiveBuildPieceGetRoleID(), point->InteractiveBuildPieceGetPieceID(),
                           point->InteractiveBuildPieceGetPointID(),
                           point->InteractiveBuildPieceGetTransform());
      // A point is unique only with its owner and piece, so the text carries all three ids: effect
      // type 2, role "7", piece 15 and point 1 give "2-K-7-15-1", where K is the kind's number.
      InteractiveMonitorDataGuid =
          fmt::format("{}-{}-{}-{}-{}", effectType, InteractiveType, BuildPieceData->OwnerRoleID,
                      BuildPieceData->OwnerPieceID, BuildPieceData->PointID);
      return;
    }
    case InteractiveObjectType::ClientObject: {
      const auto* object = dynamic_cast<const InteractiveClientObjectDataInterface*>(interactiveInterface);
      if (!object)
        return LogSubsystem::LogError("InteractiveMonitorData Init clientObjectDataInterface is Null");
      if (!ClientObjectData) ClientObjectData = std::make_shared<InteractiveClientObjectData>();
      ClientObjectData->Init(
          object->InteractiveGetClientObjectType(), object->InteractiveGetClientObjectAssetType(),
          object->InteractiveGetClientObjectHash(), object->InteractiveGetClientObjecClientID(),
          object->InteractiveGetStdWorldUnitID(),
          SubSceneManager::ClientToServerPosition(interactiveInterface->InteractiveGetPos()), MonitorDataObj);
      // The text is built from the client id alone; type, hash and position are stored as detail
      // but do not take part in identity.
      InteractiveMonitorDataGuid =
          fmt::format("{}-{}-{}", effectType, InteractiveType, ClientObjectData->ClientObjectID);
      return;
    }
    default:
      return;
  }
}

// Works in place, so everyone who shares this record sees it go blank. The detail pointers stay
// set, which means that a non-null detail does not tell the kind of target; InteractiveType does.
void InteractiveMonitorData::Reset() {
  InteractiveType = 0;
  InteractiveMonitorDataGuid.clear();
  MonitorDataObj = nullptr;
  UnitGuid.clear();
  UnitDigGuid = 0;
  if (ClientObjectData) ClientObjectData->Reset();
  if (BuildPieceData) BuildPieceData->Reset();
}

// Compares the live target with the stored ids, without building any text. The effect type is not
// part of the test, so records of one target under two effect types both match it.
bool InteractiveMonitorData::EqualsByInteractiveInterface(InteractiveInterface* interactiveInterface) const {
  if (!interactiveInterface || interactiveInterface->InteractiveGetObjectType() != InteractiveType)
    return false;
  switch (InteractiveType) {
    case InteractiveObjectType::Unit: {
      const auto* unit = dynamic_cast<const InteractiveUnitDataInterface*>(interactiveInterface);
      return unit && unit->InteractiveUnitDataGetGuid() == UnitGuid;
    }
    case InteractiveObjectType::BuildingPoint: {
      const auto* point = dynamic_cast<const InteractiveBuildPieceDataInterface*>(interactiveInterface);
      // The detail is missing if Init could not get the data interface, so it is tested before the
      // ids are read.
      return point && BuildPieceData &&
             point->InteractiveBuildPieceGetRoleID() == BuildPieceData->OwnerRoleID &&
             point->InteractiveBuildPieceGetPieceID() == BuildPieceData->OwnerPieceID &&
             point->InteractiveBuildPieceGetPointID() == BuildPieceData->PointID;
    }
    case InteractiveObjectType::ClientObject: {
      const auto* object = dynamic_cast<const InteractiveClientObjectDataInterface*>(interactiveInterface);
      return object && ClientObjectData &&
             object->InteractiveGetClientObjecClientID() == ClientObjectData->ClientObjectID;
    }
    default:
      return false;
  }
}

bool InteractiveMonitorData::Equals(const InteractiveMonitorData* other) const {
  if (!other) return false;
  // Equal text settles it for every kind. Building points have no further test below, so one point
  // under two effect types counts as two different records.
  if (other->InteractiveMonitorDataGuid == InteractiveMonitorDataGuid) return true;
  // Reached when the texts differ, for instance "1-K-A" and "2-K-A": the same unit A under effect
  // types 1 and 2 is still equal. The check for an empty id keeps two records without one from
  // matching here.
  if (InteractiveType == InteractiveObjectType::Unit && !UnitGuid.empty()) return other->UnitGuid == UnitGuid;
  if (InteractiveType == InteractiveObjectType::ClientObject && ClientObjectData && other->ClientObjectData)
    return other->ClientObjectData->ClientObjectID == ClientObjectData->ClientObjectID;
  return false;
}

// The labels in the output are not the names of the kinds in the code: a world object prints as
// "InstanceInfo" and a building point as "BuildSceneObjectPoint", without its identity text. A
// missing detail prints as zeros, and an unhandled kind gives an empty string.
std::string InteractiveMonitorData::ToString() const {
  switch (InteractiveType) {
    case InteractiveObjectType::Unit:
      return fmt::format("InteractiveType:{} UnitGuid:{} InteractiveMonitorDataGuid:{}", "Unit", UnitGuid,
                         InteractiveMonitorDataGuid);
    case InteractiveObjectType::ClientObject:
      return fmt::format("InteractiveType:{} ClientObjectID:{} InteractiveMonitorDataGuid:{}", "InstanceInfo",
                         ClientObjectData ? ClientObjectData->ClientObjectID : 0, InteractiveMonitorDataGuid);
    case InteractiveObjectType::BuildingPoint:
      return fmt::format("InteractiveType:{} OwnerRoleID:{} OwnerPieceID:{} PointID:{} ",
                         "BuildSceneObjectPoint", BuildPieceData ? BuildPieceData->OwnerRoleID : "",
                         BuildPieceData ? BuildPieceData->OwnerPieceID : 0,
                         BuildPieceData ? BuildPieceData->PointID : 0);
    default:
      return {};
  }
}

InteractiveMonitorDataManager& InteractiveMonitorDataManager::Instance() {
  // Made on the first call and shared from then on, so all callers draw on the same pools.
  static InteractiveMonitorDataManager instance;
  return instance;
}

InteractiveMonitorProcessData* InteractiveMonitorDataManager::GetProcessData() {
  // A dry pool is stocked with a few records at once, so that a pass that needs a few more than any before
  // finds them at hand. A record keeps its list's storage in the pool, and room for a few effects from the
  // start means that one first used without any does not allocate when it is later given some. Records are
  // blank when taken either way, so nothing that is reported changes.
  constexpr int kRecordsStockedAtOnce = 8;
  constexpr size_t kEffectsAtHand = 4;
  // With an empty list, eight records are made and one is handed out, so seven wait for the next
  // calls. process_records_ keeps the records while the list holds bare pointers to them, so
  // growing it must not move the ones it already has.
  if (CurrentProcessDataList.Count() == 0) {
    for (int i = 0; i < kRecordsStockedAtOnce; ++i) {
      InteractiveMonitorProcessData& record = process_records_.emplace_back();
      record.InteractiveEffectTypeList.reserve(kEffectsAtHand);
      CurrentProcessDataList.AddFirst(&record);
    }
  }
  return CurrentProcessDataList.RemoveFirst();
}

// Takes back a record from GetProcessData. It must come back once per loan: a second return would
// list it twice, and two later takers would then write to the same record. Null is ignored.
void InteractiveMonitorDataManager::RecycleProcessData(InteractiveMonitorProcessData* processData) {
  if (!processData) return;
  processData->CurrentInterface = nullptr;
  processData->ResetEffectTypeList();
  CurrentProcessDataList.AddFirst(processData);
}

// The result is non-null even for a null target, in which case it is simply blank. Init clears
// nothing, so this counts on recycled records having been reset.
std::shared_ptr<InteractiveMonitorData> InteractiveMonitorDataManager::GetInteractiveMonitorData(
    InteractiveInterface* interactiveInterface, int effectType) {
  std::shared_ptr<InteractiveMonitorData> record = CurrentInteractiveDataList.Count() > 0
                                                       ? CurrentInteractiveDataList.RemoveFirst()
                                                       : std::make_shared<InteractiveMonitorData>();
  record->Init(interactiveInterface, effectType);
  return record;
}

void InteractiveMonitorDataManager::RecycleInteractiveMonitorData(
    std::shared_ptr<InteractiveMonitorData> interactiveMonitorData) {
  if (!interactiveMonitorData) {
    return LogSubsystem::LogError(
        "InteractiveMonitorData RecycleInteractiveMonitorData interactiveMonitorData is Null");
  }
  // Blanked on the way in rather than on the way out, so a waiting record does not keep a handle
  // to its old target. Whoever still shares it will later see it filled for another one.
  interactiveMonitorData->Reset();
  CurrentInteractiveDataList.AddFirst(std::move(interactiveMonitorData));
}

}  // namespace qx
