/*
 * Makes the melee, arrow, aim line, bow and crosshair classes callable from Lua. Each class is
 * registered under a name with the methods that scripts may use; the strings are what scripts look
 * up, so their spelling has to stay as it is even where it is odd. Static functions work on state
 * shared by the whole class, while methods need an object.
 */
#include "engine/lua/binder.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "interaction/combat.h"
#include "units/unit_base.h"

namespace qx {

void RegisterCombat() {
  using Detector = MeleeWeaponDetector;
  // GetWeaponCenterPosition is static in C++, but is offered as a method through a lambda that
  // ignores its object, so scripts call it on a detector.
  lua::Class<Detector, Component>("MeleeWeaponDetector")
      .Method("RegistHitCallback", &Detector::RegistHitCallback)
      .Method("ClearHitCalback", &Detector::ClearHitCalback)
      .Method("BindOwner", [](Detector& self, UnitBase* owner, int index) { self.BindOwner(owner, index); })
      .Method("BindSkillInfo", &Detector::BindSkillInfo)
      .Method("GetWeaponCenterPosition",
              [](Detector&, const BoxCollider* box) { return Detector::GetWeaponCenterPosition(box); })
      .Method("InitDetector", &Detector::InitDetector)
      .Method("DetectorUpdate", &Detector::DetectorUpdate)
      .Method("ResetDetector", &Detector::ResetDetector)
      .Method("StartDetect", &Detector::StartDetect)
      .Method("UpdateDetect", &Detector::UpdateDetect);
  // Registers the type alone; no method of its own is offered here.
  lua::Class<MeleeWeaponDetectorInfo, Component>("MeleeWeaponDetectorInfo");

  using Arrow = BowArrowBase;
  lua::Class<Arrow, Component>("BowArrowBase")
      .Method("Fire",
              [](Arrow& self, UnitBase* unit, int skillID, int arrowID, int castIndex, float firePower,
                 const Vector3& originPos, const Vector3& targetPos, float g, float recycleDuration,
                 float maxLifeCycle, float arrowSize, float rand, float brokenPrecent, uint64_t uniqueID) {
                // Arguments are matched by position, and the six floats from g to brokenPrecent
                // stand side by side: swapping two of them would still compile.
                self.Fire(unit, skillID, arrowID, castIndex, firePower, originPos, targetPos, g,
                          recycleDuration, maxLifeCycle, arrowSize, rand, brokenPrecent, uniqueID);
              })
      .Method("AttachTrail", &Arrow::AttachTrail)
      .Method("DestroyArrow", &Arrow::DestroyArrow)
      .Method("Prebind", &Arrow::Prebind);
  lua::Enum<BowArrowState>("BowArrowState");

  using Mapping = DelayBindObjectMapping;
  // The one class here that is registered without Component as its base and with a constructor for
  // scripts.
  lua::Class<Mapping>("DelayBindObjectMapping")
      .New<>()
      .Static("Clear", &Mapping::Clear)
      .Static("GetKey", &Mapping::GetKey)
      .Static("Add", [](uint64_t key, Arrow* arrow) { Mapping::Add(key, arrow); })
      .Static("Remove", &Mapping::Remove)
      .Static("Prebind", [](uint64_t key) { return Mapping::Prebind(key); });

  using AimLine = BowAimLineRenderer;
  lua::Class<AimLine, Component>("BowAimLineRenderer")
      .Method("UpdateLine", &AimLine::UpdateLine)
      .Method("EnableAimLineRenderer", &AimLine::EnableAimLineRenderer)
      .Method("Recycle", &AimLine::Recycle);

  using Bow = BowWeaponAnimationController;
  lua::Class<Bow, Component>("BowWeaponAnimationController")
      .Method("BindUnit", [](Bow& self, UnitBase* owner) { self.BindUnit(owner); })
      .Method("Reset", &Bow::Reset)
      .Method("PlayAnimation", &Bow::PlayAnimation)
      .Method("SetAnimHashParamF", &Bow::SetAnimHashParamF);

  using Aim = AimPointManager;
  // All of these are static, so scripts can set the scatter without holding a crosshair object.
  lua::Class<Aim, Component>("AimPointManager")
      .Static("UpdateAimPointScatterParameter", &Aim::UpdateAimPointScatterParameter)
      .Static("GetScatterScreenPos", &Aim::GetScatterScreenPos)
      .Static("GetScatterScaleFactor", &Aim::GetScatterScaleFactor)
      .Static("GetChargePercentage", &Aim::GetChargePercentage)
      .Static("IsCharing", &Aim::IsCharing)
      .Static("UpdateScatterScreenPosition", &Aim::UpdateScatterScreenPosition);
  lua::Class<AimPointScatterStyle1, Component>("AimPointScatterStyle1");
}

}  // namespace qx
