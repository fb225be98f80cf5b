/*
 * Registers the scene's marker components and their named fields for reflection, and moves the
 * object of a PositionConverter. Types with an empty body register no fields.
 */
#include "world/streaming/scene_markers.h"

#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {

QX_TYPE(PositionConverter, Component) { type.Field("ServerPos", &PositionConverter::ServerPos); }
QX_TYPE(MapObjectPositionVirtual, Component) {}
QX_TYPE(SceneCameraAhead, Component) { type.Field("Distance", &SceneCameraAhead::Distance); }
QX_TYPE(SceneTemplateInfo, Component) {
  type.Field("TemplatePath", &SceneTemplateInfo::TemplatePath)
      .Field("TemplateRadius", &SceneTemplateInfo::TemplateRadius);
}
QX_TYPE(SceneTemplateInfoCollection, Component) {}
QX_TYPE(SubSceneDebuger, Component) { type.Field("SubScene", &SubSceneDebuger::SubScene); }

// ServerPos decides: a position set on the object elsewhere lasts only until the next update.
void PositionConverter::Update() { Object().SetPosition(SubSceneManager::ServerToClientPosition(ServerPos)); }

}  // namespace qx
