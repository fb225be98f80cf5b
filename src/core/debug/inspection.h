#pragma once

#include "engine/base/json.h"

namespace qx {

class Component;

// What the inspector's window and its socket have in common.
Json InspectFields(Component& component);
// Writes the stored fields that `fields` mentions. Throws on one that does not fit.
void ChangeFields(Component& component, const Json& fields);
// Answers one request of the socket; see docs/debugging.md. Throws on a bad one.
Json AnswerInspection(const Json& request);

}  // namespace qx
