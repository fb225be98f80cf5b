#pragma once

#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "units/state/unit_state_define.h"

namespace qx {

class IAnimParamModifier;
class SceneObject;

// How scripts drive units. Null units and unknown guids do nothing. A call that needs a unit's animation
// before that is there waits on the unit's loader.
class UnitCommonInterface {
 public:
  static IAnimParamModifier* GetAnimParamModifier(UnitBase* unit);
  // Deferred. The modifier is null if there is none by then.
  static void AsyncGetAnimParamModifier(UnitBase* unit, Callback<void(IAnimParamModifier*)> callback);

  static int StringToHash(std::string_view name);
  static void SetAnimParamB(UnitBase* unit, const std::string& name, bool value);
  static void SetAnimParamI(UnitBase* unit, const std::string& name, int value);
  static void SetAnimParamF(UnitBase* unit, const std::string& name, float value);
  static void SetAnimHashParamB(UnitBase* unit, int name_hash, bool value);
  static void SetAnimHashParamI(UnitBase* unit, int name_hash, int value);
  static void SetAnimHashParamF(UnitBase* unit, int name_hash, float value);
  // Sets the parameter, and then the trigger that reads it.
  static void PlayMixAnim(UnitBase* unit, int trigger_hash, int parameter_hash, int value);
  static void SetAimIKOffset(UnitBase* unit, float x, float y);
  static void DisableIK(UnitBase* unit, bool disable, int key, bool counting);

  static void ChangePose(UnitBase* unit, PoseStateType pose);
  static void Stand(std::string_view guid);
  static void Crouch(std::string_view guid);
  static void Crawl(std::string_view guid);
  // On a ladder he lets go instead, and from a low pose he stands up.
  static void Jump(std::string_view guid);

  // The local player's fight state: see LocalCharacterFightStateManager.
  static void ResetFightState();
  static void AutoExitFightState(float exitDuration);
  static void EnterBuffFightState(int buffID);
  static void ExitBuffFightState(int buffID, float exitDuration);

  static void DisableLocalCharacterMove(bool disable, int key, bool counting);
  static void DisableLocalCharacterFastMove(bool disable, int key, bool counting);

  // Along the ground from the local player to a server position or an object; -1 without him.
  static float GetPositionToMainActorDis(const Vector3& position);
  static float GetPositionToMainActorDis(const SceneObject& object);
  // From him towards a client position or an object. Zero if that is himself, or further than a
  // `valid_distance` of 1 or more.
  static Vector3 GetPositionToMainActorDir(int valid_distance, const Vector3& position);
  static Vector3 GetPositionToMainActorDir(int valid_distance, const SceneObject& object);
};

}  // namespace qx
