#pragma once

#include "engine/scene/component.h"

namespace qx {

// Marks an object that was placed in the map editor.
// TODO(world): this has only the id that units match their template ids against.
class MapDataDescriptor : public Component {
 public:
  std::string m_sMapEditorStam;
};

}  // namespace qx
