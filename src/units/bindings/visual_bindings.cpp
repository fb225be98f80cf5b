/*
 * Registers the unit visual classes with the Lua binder, so that scripts can use them under the
 * names given here as strings. BindUnitVisuals is the way in: it calls BindVisualBase for the base
 * class and then adds the derived ones, each with its parent as the second template argument. The
 * entries keep no state and are member pointers or thin adapters that pass the call on to the
 * visual. A script depends on the string and not on the C++ name, so changing a string breaks its
 * callers even though the build still succeeds.
 */
#include "animation/char_anim_control.h"
#include "avatar/model_info.h"
#include "engine/lua/binder.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "interaction/combat.h"
#include "units/bindings/bindings.h"
#include "units/unit_base.h"
#include "units/visual/charactor_visual.h"
#include "units/visual/model_components.h"
#include "units/visual/unit_maps.h"
#include "units/visual/world_unit_visual.h"

namespace qx {
namespace {

using V = UnitVisualBase;

// A script has one kind of number. The animator converts it to what the parameter holds.
template <class Key, class Value>
void SetAnimParam(V& visual, Key key, Value value) {
  // Calls the member of the same name, not this function again. The visual comes first in the
  // parameter list so that a free function can be bound like a method.
  visual.SetAnimParam(key, value);
}

void BindVisualBase() {
  // A bare &V::Name compiles only while that name has a single overload. Give a member such as Die
  // a second one and its entry must pick a signature, as InitVisual does further down.
  // SetAnimParam is registered four times, int or string key with float or bool value, and the
  // template arguments choose the instance for each entry.
  lua::Class<V>("UnitVisualBase")
      .Method("Init", &V::Init)
      .Method("Reset", &V::Reset)
      .Method("Update", &V::Update)
      .Method("LateUpdate", &V::LateUpdate)
      .Method("Die", &V::Die)
      .Method("Revive", &V::Revive)
      .Property("Owner", &V::Owner)
      .Property("IsValid", &V::IsValid)
      .Property("Initialized", &V::Initialized)
      .Property("IsUseDefaultInstead", &V::IsUseDefaultInstead)
      .Property("MainObj", &V::MainObj)
      .Property("MainTransform", &V::MainTransform)
      .Property("ViewLOD", &V::ViewLOD)
      .Property("ModelExtraInfo", &V::ModelExtraInfo)
      .Method("SetVisualPos", &V::SetVisualPos)
      .Method("SetVisualDir", &V::SetVisualDir)
      .Method("GetVisualPos", &V::GetVisualPos)
      .Method("GetVisualDirection", &V::GetVisualDirection)
      .Method("EnabledVisualLayer", &V::EnabledVisualLayer)
      .Method("BindVisualObj", &V::BindVisualObj)
      .Method("ReloadMainObj", &V::ReloadMainObj)
      .Method("OnTemplateLoad", &V::OnTemplateLoad)
      .Method("OnTemplateUnLoad", &V::OnTemplateUnLoad)
      .Method("InitCharacter", &V::InitCharacter)
      .Property("CharacterController", &V::CharacterController)
      .Property("RigidBody", &V::RigidBody)
      .Property("CollideAdept", &V::CollideAdept)
      .Method("CalculateHeight", &V::CalculateHeight)
      .Method("GetUnitVisualSize", &V::GetUnitVisualSize)
      .Method("OnCollideEnter", &V::OnCollideEnter)
      .Method("OnCollideStay", &V::OnCollideStay)
      .Method("OnCollideExit", &V::OnCollideExit)
      .Method("GetCollisionInfos", &V::GetCollisionInfos)
      .Method("GetFallHeightGate", &V::GetFallHeightGate)
      .Method("GetViewRotateGate", &V::GetViewRotateGate)
      .Method("GetHittedPartDescriptionByPartID", &V::GetHittedPartDescriptionByPartID)
      .Method("RandomHittedPositionByPartID", &V::RandomHittedPositionByPartID)
      .Method("SwitchPartAction", &V::SwitchPartAction)
      .Method("SetHittedPositionIsEnable", &V::SetHittedPositionIsEnable)
      .Method("ClearPartDescriptionList", &V::ClearPartDescriptionList)
      .Method("GetAttachObjectParent", &V::GetAttachObjectParent)
      .Method("AttachObject", &V::AttachObject)
      .Method("SetBoneActive", &V::SetBoneActive)
      .Method("AddBoneMotionDirectionMonitor", &V::AddBoneMotionDirectionMonitor)
      .Method("GetBoneMotionForce", &V::GetBoneMotionForce)
      .Method("SetAnimParamModifier", &V::SetAnimParamModifier)
      .Property("AnimParamModifier", &V::AnimParamModifier)
      .Method("SetAnimParam", &SetAnimParam<int, float>)
      .Method("SetAnimParam", &SetAnimParam<int, bool>)
      .Method("SetAnimParam", &SetAnimParam<std::string_view, float>)
      .Method("SetAnimParam", &SetAnimParam<std::string_view, bool>)
      .Method("GetPose", &V::GetPose)
      .Method("GetPoseForID", &V::GetPoseForID)
      .Method("RegistChangePoseCallback", &V::RegistChangePoseCallback)
      .Method("UpdateAnimAdept", &V::UpdateAnimAdept)
      .Method("UpdateLookAt", &V::UpdateLookAt)
      .Method("UnregistAnimComboCallback", &V::UnregistAnimComboCallback);

  // The first three entries are pointers to data members, so changing the type of one of them
  // changes what scripts receive. IsValid alone goes through a function.
  lua::Class<CollisionInfo>("CollisionInfo")
      .Field("m_rSceneObj", &CollisionInfo::m_rSceneObj)
      .Field("m_rCollider", &CollisionInfo::m_rCollider)
      .Field("m_iPointCount", &CollisionInfo::m_iPointCount)
      .Method("IsValid", &CollisionInfo::IsValid);
  lua::Class<UnitVisualMapping>("UnitVisualMapping").Property("Unit", &UnitVisualMapping::Unit);
}

}  // namespace

void BindUnitVisuals() {
  // Parents go before children: this base before WholeBodyVisual, that one before WorldUnitVisual,
  // and CharactorVisual before LocalCharactorVisual. Keep that order when adding a class.
  BindVisualBase();

  using Objects = std::vector<Handle<SceneObject>>;
  // InitVisual has two C++ overloads under one script name. Overloaded selects the one that takes
  // a model info collection, and the lambda adapts the one that takes a root object and its parts.
  lua::Class<CharactorVisual, AvatarVisual>("CharactorVisual")
      .Method("InitVisual",
              Overloaded<void(const CreateUnitModelInfoCollection&)>(&CharactorVisual::InitVisual))
      .Method("InitVisual", [](CharactorVisual& self, Handle<SceneObject> root, Objects parts) {
        // The lambda owns the parts in a vector that is destroyed when it returns, so InitVisual
        // must not keep a view into it.
        self.InitVisual(root, parts);
      });
  // Needs no entries of its own, since what scripts use is inherited from CharactorVisual.
  lua::Class<LocalCharactorVisual, CharactorVisual>("LocalCharactorVisual");

  lua::Class<WholeBodyVisual, UnitVisualBase>("WholeBodyVisual")
      .Method("LoadWholeBodyModel", &WholeBodyVisual::LoadWholeBodyModel)
      .Method("GetAnimControl", &WholeBodyVisual::GetAnimControl);
  lua::Class<WorldUnitVisual, WholeBodyVisual>("WorldUnitVisual")
      .Method("UpdateColliderActive", &WorldUnitVisual::UpdateColliderActive)
      .Property("IsContainCollider", &WorldUnitVisual::IsContainCollider)
      .Property("ColliderIsActive", &WorldUnitVisual::ColliderIsActive)
      .Method("FitGround", &WorldUnitVisual::FitGround)
      .Method("SetHideState", &WorldUnitVisual::SetHideState);
}

}  // namespace qx
