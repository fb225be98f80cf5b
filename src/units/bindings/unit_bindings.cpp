/*
 * Binds UnitBase, the class beneath characters and world units, and UnitRunable on top of it. The
 * long list of methods is split by subject over six functions, and BindUnitBase hands each of them
 * a Binding made with the same name, so that the parts add up to one script class. Most entries
 * are plain member addresses. The others pick an overload, fill in a default, or turn an output
 * parameter into a second result. Charactor and WorldUnit, registered later, build on these
 * entries and don't repeat them.
 */
#include "avatar/model_info.h"
#include "engine/animation/animation_clip.h"
#include "engine/lua/binder.h"
#include "engine/physics/collider.h"
#include "interaction/combat.h"
#include "resources/ordinal_resource_loader.h"
#include "units/bindings/bindings.h"
#include "units/state/actor_property.h"
#include "units/sync/frame_clock.h"
#include "units/unit_runable.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

using U = UnitBase;
using Binding = lua::Class<UnitBase>;
using Objects = std::vector<Handle<SceneObject>>;

// Properties such as Position, Direction and FaceYaw are bound without a setter. Scripts change
// them through the methods beside them, such as SetPosition, SetDirection and SetFaceYaw.
void BindLifeAndPose(Binding unit) {
  using Vector = const Vector3&;
  // The three forms of Init agree in their first four arguments and in the closing bool. The
  // second has a string before that bool and the third a 64-bit number. Vector stands for a const
  // reference, which is part of the signature, so Overloaded would find no match for a plain
  // Vector3.
  unit.Method("Init", Overloaded<void(std::string, uint64_t, Vector, Vector, bool)>(&U::Init))
      .Method("Init", Overloaded<void(std::string, uint64_t, Vector, Vector, std::string, bool)>(&U::Init))
      .Method("Init", Overloaded<void(std::string, uint64_t, Vector, Vector, uint64_t, bool)>(&U::Init))
      .Method("Reset", &U::Reset)
      .Method("Update", &U::Update)
      .Method("LateUpdate", &U::LateUpdate)
      .Property("Guid", &U::Guid)
      .Method("GetDigGuid", &U::GetDigGuid)
      .Property("ClientObjectId", &U::ClientObjectId)
      .Property("TemplateId", &U::TemplateId)
      .Property("UseTemplate", &U::UseTemplate)
      .Property("IsValid", &U::IsValid)
      .Method("IsLocalPlayer", &U::IsLocalPlayer)
      .Property("MetaDataID", &U::MetaDataID)
      .Method("SetMetaDataID", &U::SetMetaDataID)
      .Property("UnitType", &U::UnitType)
      .Method("SetUnitType", &U::SetUnitType)
      .Property("Position", &U::Position)
      .Property("ClientPosition", &U::ClientPosition)
      .Method("SetPosition", &U::SetPosition)
      .Method("UpdatePosition", &U::UpdatePosition)
      .Property("Direction", &U::Direction)
      .Method("SetDirection", &U::SetDirection)
      .Property("FaceYaw", &U::FaceYaw)
      .Property("FacePitch", &U::FacePitch)
      .Method("SetFaceYaw", &U::SetFaceYaw)
      .Method("SetFacePitch", &U::SetFacePitch)
      .Property("FaceYawV", &U::FaceYawV)
      .Property("FacePitchV", &U::FacePitchV)
      .Method("GetActorProperty", &U::GetActorProperty)
      .Method("GetFrameExcutor", &U::GetFrameExcutor)
      .Method("GetController",
              [](U& self, ControllerType type, std::optional<bool> create) {
                // A method pointer carries no default arguments, so this wrapper supplies one. A
                // script that leaves create out passes false.
                return self.GetController(type, create.value_or(false));
              })
      .Method("AddController", &U::AddController)
      .Method("RemoveController", &U::RemoveController)
      .Method("ResetController", &U::ResetController)
      .Method("AsyncGetController", &U::AsyncGetController);
}

// These methods are bound by bare address, which works only while a name has a single overload. A
// second IsVisible, for example, would make &U::IsVisible ambiguous, and the line would not
// compile until Overloaded picked one of them.
void BindStates(Binding unit) {
  unit.Method("InitStateMap", &U::InitStateMap)
      .Method("IsAllowActorState", &U::IsAllowActorState)
      .Method("GetUnitState", &U::GetUnitState)
      .Method("GetMaxStateCount", &U::GetMaxStateCount)
      .Method("ResetActorState", &U::ResetActorState)
      .Method("ClearStateMap", &U::ClearStateMap)
      .Method("UpdateMoveState", &U::UpdateMoveState)
      .Method("ClearUnitMoveState", &U::ClearUnitMoveState)
      .Method("GetMoveDist", &U::GetMoveDist)
      .Method("StopMove", &U::StopMove)
      .Method("IsVisible", &U::IsVisible)
      .Method("SetVisible", &U::SetVisible)
      .Method("SetHideState", &U::SetHideState)
      .Method("IsDead", &U::IsDead)
      .Method("Die", &U::Die)
      .Method("Revive", &U::Revive)
      .Method("PreDeath", &U::PreDeath);
}

// Gives whether ground was found after the position.
std::pair<Vector3, bool> GroundPos(U* owner, const Vector3& position, int own_layer, int detect_mask,
                                   bool is_server_position, float up_offset, bool save_stay_object) {
  // Lua has no way to pass a bool by reference, so the output parameter becomes part of the
  // result. It starts as false, and the answer stays that way unless GetUnitGroundPos sets it.
  bool found = false;
  // The position gets a statement of its own, so the call has finished by the time found is copied
  // into the pair. Mind the order of arguments: found comes first here but last in the member
  // FitPosHeight.
  const Vector3 ground = U::GetUnitGroundPos(found, owner, position, own_layer, detect_mask,
                                             is_server_position, up_offset, save_stay_object);
  return {ground, found};
}

// Returns the same kind of pair as GroundPos, but works on a unit it is called on, so it takes a
// reference where GroundPos takes an owner pointer.
std::pair<Vector3, bool> FitPosHeight(U& unit, const Vector3& position, float height_offset) {
  // A failed search gives false here along with whatever position the member returned, so a script
  // should look at the second result before it relies on the first.
  bool found = false;
  const Vector3 ground = unit.FitPosHeight(position, height_offset, found);
  return {ground, found};
}

void BindGround(Binding unit) {
  // GroundPos is bound twice. In the static GetUnitGroundPos the script passes the owner as the
  // first argument, and in the method GetGroundPos the unit it is called on takes that place; the
  // other arguments and the results are the same. UseGravity is the one property of UnitBase given
  // a setter, so assigning to it goes through SetUseGravity.
  unit.Method("EnabledAutoGravity", &U::EnabledAutoGravity)
      .Property("AutoGravityState", &U::AutoGravityState)
      .Property("UseGravity", &U::UseGravity, &U::SetUseGravity)
      .Static("GetCommonDetectLayer", &U::GetCommonDetectLayer)
      .Method("GetDetectLayer", &U::GetDetectLayer)
      .Method("NeedFitPosOnGround", &U::NeedFitPosOnGround)
      .Method("CanStayOnTheAbove", &U::CanStayOnTheAbove)
      .Method("GetCurrentStayObject", &U::GetCurrentStayObject)
      .Method("SetCurrentStayObject", &U::SetCurrentStayObject)
      .Static("GetUnitGroundPos", &GroundPos)
      .Method("GetGroundPos", &GroundPos)
      .Static("GetGroundPosByMultiDetect", &U::GetGroundPosByMultiDetect)
      .Method("FitPosHeight", &FitPosHeight)
      .Method("LandOnGround", &U::LandOnGround)
      .Method("IsEnabledMoveTerrainMaterial", &U::IsEnabledMoveTerrainMaterial)
      .Method("AddCustomTerrainMaterial", &U::AddCustomTerrainMaterial)
      .Method("RemoveCustomTerrainMaterial", &U::RemoveCustomTerrainMaterial)
      .Method("GetCurrentTerrainType", &U::GetCurrentTerrainType);
}

void BindHits(Binding unit) {
  // GetAttackDetectLayer is called on a unit, like GetDetectLayer in BindGround.
  // GetCommonDetectLayer there is static and needs none.
  unit.Method("GetAttackDetectLayer", &U::GetAttackDetectLayer)
      .Method("IsProtected", &U::IsProtected)
      .Method("CalculateHitSceneColliderByPosition", &U::CalculateHitSceneColliderByPosition)
      .Method("BindMeleeWeaponDetector", &U::BindMeleeWeaponDetector)
      .Method("UnbindMeleeWeaponDetector", &U::UnbindMeleeWeaponDetector)
      .Method("GetMeleeWeaponDetector", &U::GetMeleeWeaponDetector)
      .Method("ResetMeleeWeaponDetector", &U::ResetMeleeWeaponDetector)
      .Method("BindMeleeWeaponDetectorInfo", &U::BindMeleeWeaponDetectorInfo)
      .Method("InitDetector", &U::InitDetector)
      .Method("RandomHittedPositionByPartID", &U::RandomHittedPositionByPartID)
      .Method("SwitchPartAction", &U::SwitchPartAction)
      .Method("SetHittedPositionIsEnable", &U::SetHittedPositionIsEnable);
}

void BindVisualSources(Binding unit) {
  // A unit can take its visual from several sources, and each way in has its own way out:
  // InitWithTemplate goes with UninitWithTemplate, InitWithClientObjectId with
  // UninitWithClientObjectId, BindGoundObject with UnbindGoundObject, and InitWithVisual with
  // UnbindUnitVisual. InitWithTemplate takes either a string or an id with a base object and its
  // parts. That second form expects scene objects, and does not unwrap a Template as ModelOf does
  // for CreateUnit.
  unit.Method("GetUnitVisual", &U::GetUnitVisual)
      .Method("GetResourceLoader", &U::GetResourceLoader)
      .Method("InitIsClearResourceLoader", &U::InitIsClearResourceLoader)
      .Method("StartLoadVisual", &U::StartLoadVisual)
      .Method("AsyncGetUnitVisual", &U::AsyncGetUnitVisual)
      .Method("AttachObject", &U::AttachObject)
      .Method("SetBoneActive", &U::SetBoneActive)
      .Method("AddBoneMotionDirectionMonitor", &U::AddBoneMotionDirectionMonitor)
      .Method("InitWithMetaData", &U::InitWithMetaData)
      .Method("InitWithTemplate", Overloaded<void(const std::string&)>(&U::InitWithTemplate))
      .Method("InitWithTemplate", [](U& self, int id, Handle<SceneObject> base,
                                     Objects parts) { self.InitWithTemplate(id, base, parts); })
      .Method("UninitWithTemplate", &U::UninitWithTemplate)
      .Method("TemplateObjAppear", &U::TemplateObjAppear)
      .Method("TemplateObjDisappear", &U::TemplateObjDisappear)
      .Method("InitWithClientObjectId", &U::InitWithClientObjectId)
      .Method("UninitWithClientObjectId", &U::UninitWithClientObjectId)
      .Method("BindGoundObject", &U::BindGoundObject)
      .Method("UnbindGoundObject", &U::UnbindGoundObject)
      .Method("InitWithVisual", &U::InitWithVisual)
      .Method("UnbindUnitVisual", &U::UnbindUnitVisual)
      .Method("SetVisualOnInitEventHandler", &U::SetVisualOnInitEventHandler)
      .Method("UnitVisualOnInit", &U::UnitVisualOnInit)
      .Field("UnitVisualOnInitEventHandler", &U::UnitVisualOnInitEventHandler);
}

void BindEvents(Binding unit) {
  // OnAnimSound is bound once for an int and once for a ClipEvent, and Overloaded tells the two
  // addresses apart. InteractiveFocusIsSelected is a Field, so scripts get at the member itself
  // with no method in between.
  unit.Method("ViewLODChanged", &U::ViewLODChanged)
      .Method("OnAnimSound", Overloaded<void(int)>(&U::OnAnimSound))
      .Method("OnAnimSound", Overloaded<void(const ClipEvent&)>(&U::OnAnimSound))
      .Method("OnLyingDown", &U::OnLyingDown)
      .Method("OnAnimParticle", &U::OnAnimParticle)
      .Method("SetInteractiveState", &U::SetInteractiveState)
      .Method("InteractiveGetObjectType", &U::InteractiveGetObjectType)
      .Method("InteractiveGetPos", &U::InteractiveGetPos)
      .Method("InteractiveGetLayer", &U::InteractiveGetLayer)
      .Method("InteractiveGetCollider", &U::InteractiveGetCollider)
      .Method("InteractiveGetMainObj", &U::InteractiveGetMainObj)
      .Method("InteractiveGetMonitorType", &U::InteractiveGetMonitorType)
      .Method("InteractiveIsCanInteractive", &U::InteractiveIsCanInteractive)
      .Method("InteractiveUnitDataGetGuid", &U::InteractiveUnitDataGetGuid)
      .Method("InteractiveUnitDataGetDigGuid", &U::InteractiveUnitDataGetDigGuid)
      .Field("InteractiveFocusIsSelected", &U::InteractiveFocusIsSelected);
}

}  // namespace

void BindUnitBase() {
  // The braced list holds function pointers, so the six must keep one signature or its element
  // type can't be deduced. Each pass makes a new Binding, but under the same name, and the entries
  // gather in one class. A new group of methods has to be added to this list, or it is never
  // bound.
  for (const auto bind : {BindLifeAndPose, BindStates, BindGround, BindHits, BindVisualSources, BindEvents})
    bind(Binding("UnitBase"));

  // Comes after the loop, when its base UnitBase has all its entries. Charactor and WorldUnit name
  // this class as their base, so what is bound here serves both.
  lua::Class<UnitRunable, UnitBase>("UnitRunable")
      .Method("InitRunnablePrimites", &UnitRunable::InitRunnablePrimites)
      .Method("InitVisual", &UnitRunable::InitVisual)
      .Method("UninitVisual", &UnitRunable::UninitVisual);
}

}  // namespace qx
