#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace qx {

class Renderer;
class UnitBase;

// Keeps the units that the scripts highlight outlined. A unit made from one of the massed instances is
// outlined through the instance ids of the selection outline; any other unit has the renderers of its model
// queued for the outline in every frame.
//
// It lives on an object of the scene, so a new scene starts with a new one that outlines nothing.
class InteractiveEffect : public Component {
 public:
  // A listed unit, with what it was listed as: units are pooled, and one may be another by now.
  struct OutlinedUnit {
    Handle<UnitBase> unit;
    std::string guid;
    uint64_t client_object_id = 0;
  };

  // Made with its object on first use.
  static InteractiveEffect& Instance();
  // The one that there is, without making it.
  static InteractiveEffect* Existing() { return instance.Get(); }

  // Lists the unit once. One made from an instance has its instance id outlined.
  void AddOutLineWithUnit(UnitBase* unit);
  // Drops every entry of the unit's guid, and its instance id once no listed unit stands for that instance.
  void RemoveOutLineWithUnit(UnitBase* unit);
  static void AddOutlineByInstanceInfoID(uint64_t id);
  // Leaves the id outlined while a listed unit stands for that instance.
  static void RemoveOutlineByInstanceInfoID(uint64_t id);
  static bool CurrentUnitIsExistInstanceID(uint64_t id);

  void LateUpdate() override;

  std::vector<OutlinedUnit> CurrentUnitOutLineList;
  std::vector<Handle<Renderer>> OutLineRenderList;  // Scratch, reused in every frame.

 private:
  static inline Handle<InteractiveEffect> instance;

  // Queues the renderers of the model, leaving out effects and what hangs below them.
  void OutlineModel(SceneObject& model);
};

}  // namespace qx
