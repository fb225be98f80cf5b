#pragma once

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace qx {

// On a large model: streams groups of its children in and out by distance.
// TODO(world): this has only the two events that units listen to.
class GameAssetTemplate : public Component {
 public:
  using GroupEvent =
      Event<GameAssetTemplate* /*streamer*/, Handle<SceneObject> /*parent*/, Handle<SceneObject> /*child*/>;
  using Listener = GroupEvent::Listener;

  static inline GroupEvent& TemplateLoadCallback = *new GroupEvent;
  static inline GroupEvent& TemplateUnloadCallback = *new GroupEvent;
};

}  // namespace qx
