#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_monitor_data.h"

namespace qx {

void RegisterCombat();

void RegisterInteraction() {
  RegisterCombat();
  using Target = InteractiveMonitorData;
  lua::Class<Target>("InteractiveMonitorData")
      .New<>()
      .Field("InteractiveType", &Target::InteractiveType)
      .Field("InteractiveMonitorDataGuid", &Target::InteractiveMonitorDataGuid)
      .Field("MonitorDataObj", &Target::MonitorDataObj)
      .Field("UnitGuid", &Target::UnitGuid)
      .Field("UnitDigGuid", &Target::UnitDigGuid)
      .Field("ClientObjectData", &Target::ClientObjectData)
      .Field("BuildPieceData", &Target::BuildPieceData);
  using ClientObject = InteractiveClientObjectData;
  lua::Class<ClientObject>("InteractiveClientObjectData")
      .New<>()
      .Field("ClientObjectPos", &ClientObject::ClientObjectPos)
      .Field("ClientObjectID", &ClientObject::ClientObjectID);
  using Point = InteractiveBuildPieceData;
  lua::Class<Point>("InteractiveBuildPieceData")
      .New<>()
      .Field("OwnerRoleID", &Point::OwnerRoleID)
      .Field("OwnerPieceID", &Point::OwnerPieceID)
      .Field("PointID", &Point::PointID)
      .Field("PiecePointTransform", &Point::PiecePointTransform);
}

}  // namespace qx
