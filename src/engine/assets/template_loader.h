#pragma once

#include "engine/assets/template.h"
#include "engine/reflection/stored_fields.h"

namespace qx {

// Builds the dormant tree that `json` describes (see docs/content.md). `assets` finds the assets that it
// names.
std::unique_ptr<SceneObject> BuildTree(const Json& json, FieldResolver& assets);

}  // namespace qx
