#include "building/builder/builder_behaviour.h"

#include "core/scene_object_helper.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Building::Builder::BuilderBehaviour, Component) {
  type.Field("AllowPlacement", &Building::Builder::BuilderBehaviour::AllowPlacement);
}

namespace Building::Builder {

Handle<BuilderBehaviour> BuilderBehaviour::Current() {
  return SceneObjectHelper::FindHierarchyComponent(TypeOf<BuilderBehaviour>(), "BuilderBehaviour")
      .As<BuilderBehaviour>();
}

}  // namespace Building::Builder
}  // namespace qx
