#include "building/builder/builder_behaviour.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Building::Builder::BuilderBehaviour, Component) {}

}  // namespace qx
