#pragma once

#include "engine/scene/component.h"

namespace qx {

// Marks an object that was placed in the map editor, and may stand for the server's unit of the same id.
class MapDataDescriptor : public Component {
 public:
  // For all descriptors on and below a pooled object, which neither starts again nor is destroyed.
  static void AnnounceAll(SceneObject& object);
  static void WithdrawAll(SceneObject& object);

  // Takes the id of one place in a tile, which it forgets again when it is withdrawn.
  void AppearAs(std::string id, bool shown);
  void Appear();

  void OnStart() override { Appear(); }
  void OnDestroy() override { Withdraw(); }

  std::string m_sMapEditorStam;
  bool m_DefaultIsShow = true;  // While no unit owns it.
  bool Appeared = false;

 private:
  void Withdraw();

  bool id_is_borrowed_ = false;
};

}  // namespace qx
