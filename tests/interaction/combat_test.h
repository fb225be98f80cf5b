#pragma once

#include "interaction/combat.h"
#include "tests/units/units_test.h"

namespace qx {

class CombatTest : public UnitsTest {
 protected:
  static constexpr const char* kArrow = "Items/Arrow";

  // A weapon whose box, of 0.2 m a side, sits at its object's origin.
  static MeleeWeaponDetector& Weapon(const Vector3& position) {
    SceneObject& weapon = SceneObject::Create("Sword");
    weapon.SetPosition(position);
    weapon.AddComponent<BoxCollider>().SetSize(Vector3(0.2f));
    return weapon.AddComponent<MeleeWeaponDetector>();
  }
  static BowArrowBase& Arrow() {
    const Handle<SceneObject> arrow = ResourceManager::LoadResourceSyncInstance(kArrow);
    EXPECT_TRUE(arrow);
    return *arrow->GetComponent<BowArrowBase>();
  }
  // The boar's body, a box of part id 1 (its head is a sphere of id 2).
  static PartDescription& Body(const UnitBase& boar) {
    for (const Handle<PartDescription>& part : boar.MainObj()->GetComponentsInChildren<PartDescription>()) {
      if (part->ColliderTypeID == 1) return *part;
    }
    throw Error("the boar has no body");
  }
  // Hits with these points, on colliders of these objects (or none).
  static RaycastHit HitOn(SceneObject* object, const Vector3& point) {
    RaycastHit hit;
    hit.point = point;
    if (object) hit.collider = object->GetComponent<Collider>();
    return hit;
  }
  // In the sample's game scripts, which report hits through the unit event proxy. Each is noted with one of
  // its arguments: the part of a unit, the layer of the scene, the id of an asset instance or piece, or what
  // a broken arrow hit.
  static void ListenToHits() {
    Script("hits = {}");
    const std::pair<const char*, int> signals[] = {{"hit", 12},
                                                   {"hitScene", 15},
                                                   {"hitAssetInstance", 6},
                                                   {"hitPiece", 8},
                                                   {"arrowBrokeOnPiece", 5},
                                                   {"arrowBrokeOnAssetInstance", 5},
                                                   {"arrowBrokeOnUnit", 5},
                                                   {"arrowBrokeOnScene", 5}};
    for (const auto& [signal, argument] : signals) {
      Script(
          fmt::format("require('Arena.UnitEventProxy').{0}:Connect(function(...) "
                      "table.insert(hits, '{0}:' .. tostring((select({1}, ...)))) end)",
                      signal, argument));
    }
  }
  // What was heard since the last call, in order.
  static std::string Hits() {
    return Script("local text = table.concat(hits, ' ') hits = {} return text").ToText();
  }
};

}  // namespace qx
