/*
 * Registers the filter and its types for reflection, and answers whether a receiver's type may
 * start a press on the filter's widget.
 */
#include "camera_input/input/input_event_ui_object_filter.h"

#include "engine/reflection/declare.h"

namespace qx {

#define QX_FILTER(Name) \
  { #Name, InputEventUIObjectFilterType::Name }
QX_ENUM(InputEventUIObjectFilterType, QX_FILTER(Joystick), QX_FILTER(Turn), QX_FILTER(DepotCamera),
        QX_FILTER(BackPackArenaCamera), QX_FILTER(RoleCreateCamera), QX_FILTER(Map),
        QX_FILTER(WorkBenchCamera), QX_FILTER(UpdateSceneCamera), QX_FILTER(UnlockFomula));

QX_TYPE(InputEventUIObjectFilter, Component) {
  type.Field("InputEventFilterType", &InputEventUIObjectFilter::InputEventFilterType);
  type.Field("InputEventFilterTypes", &InputEventUIObjectFilter::InputEventFilterTypes);
  type.Field("FilterIsEnabled", &InputEventUIObjectFilter::FilterIsEnabled);
}

// A match in either the single type or the list is enough. A disabled filter matches nothing, so
// PassesFilter then refuses every press on its widget.
bool InputEventUIObjectFilter::IsFilterType(InputEventUIObjectFilterType type) const {
  return FilterIsEnabled &&
         (type == InputEventFilterType || std::ranges::count(InputEventFilterTypes, type) > 0);
}

}  // namespace qx
