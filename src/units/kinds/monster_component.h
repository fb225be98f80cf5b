#pragma once

#include "engine/scene/component.h"
#include "units/kinds/unit_component.h"

namespace qx {

class RigidBody;

class MonsterUnitComponentVisual : public UnitComponentVisualBase {
 public:
  // Gives the model a character controller.
  void EnableCharacter();

  // Monsters show nothing for their equipment. The orders arrive here in the order of the unit's loads.
  void Equip(int /*index*/) {}
  void Unequip() {}
  void UseItem(int /*skill_id*/, int /*cast_index*/) {}
};

class MonsterUnitComponent : public UnitComponentBase {
 public:
  // From now on it moves about, so nothing can stand on it.
  void EnableAI();
  bool SupportAI() const { return support_ai_; }

  void Equip(int index);
  void Unequip();
  void UseItem(int skill_id, int cast_index);

 protected:
  void OnInit() override { support_ai_ = false; }
  void OnReset() override { support_ai_ = false; }

 private:
  bool support_ai_ = false;
};

// For scripts, which know a monster by its guid.
struct MonsterAction {
  static void Equip(std::string_view guid, int index);
  static void Unequip(std::string_view guid);
  static void Attack(std::string_view guid, int skill_id, int cast_index);
};

// On a severed part: throws it the way its bone was moving, and gives it back to the resource manager later.
class MonsterBodyPartBroken : public Component {
 public:
  void BrokenBodyPart(UnitBase* unit, Handle<SceneObject> part, std::string bone_name, float life_seconds,
                      float force_scale);

  void Update() override;

 private:
  void Throw(SceneObject& part, UnitVisualBase& visual, std::string_view bone_name, float force_scale);

  float LifeTimer = 0, MaxLifeDuration = 5;
  bool IsBroken = false;
  Handle<RigidBody> CurrentRigidBody;
};

}  // namespace qx
