/*
 * Turns a loaded avatar into a working character: it is placed at its owner, its animator is
 * registered and attached to the owner's AnimController, and then it gets its character
 * controller. A reset takes the animation down again and gives the movement adapter back before
 * the avatar's own reset. The local player's visual goes through the same path on layers of its
 * own, and also keeps hold of one bone for as long as the model is bound.
 */
#include "units/visual/charactor_visual.h"

#include "animation/anim_controller.h"
#include "animation/anim_manager_new.h"
#include "animation/move_anim_adepters.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "movement/ground/sloper.h"
#include "render/settings/game_global_setting.h"
#include "units/recycling.h"
#include "units/unit_base.h"
#include "units/visual/model_components.h"
#include "units/visual/unit_maps.h"

namespace qx {

int CharactorVisual::GetUnitVisualLayer() const { return GameLayer::LAYER_PLAYER; }

CharactorVisual::CharactorVisual() { UseCharacterLODDistances(); }

void CharactorVisual::OnAvatarLoadOver() {
  m_bValid = true;
  PlaceAtOwner();
  LogSubsystem::LogWarning("OverAvatarLoad InitPos = {} curVisual Pos = {}", Owner()->Position(),
                           m_rMainObj->Position());
  InitAnimation();
  // VisualLoadOver returns false if the unit's callback made away with the visual, and then there
  // is nothing left to give a controller to.
  if (VisualLoadOver()) InitCharacter();
}

void CharactorVisual::OnVisualInitFailed() {
  AvatarVisual::OnVisualInitFailed();
  // The walking controller keeps only a model with this on the ground.
  if (m_rMainObj) m_rMainObj->GetOrAddComponent<Sloper>().SetOwner(Owner());
  InitCharacter();
}

void CharactorVisual::OnReset() {
  // UnitVisualBase::Reset clears m_rMainObj only after this call, so the animation manager and the
  // collider switcher can still be reached here.
  ResetAnimation();
  // The next character to get this skeleton starts out standing.
  if (const auto switcher = m_rMainObj ? m_rMainObj->GetComponent<UnitVisualColliderSwitcher>() : nullptr)
    switcher->SwitchColliderSize(PoseStateType::Stand);
  AvatarVisual::OnReset();
}

void CharactorVisual::InitAnimation() {
  const Handle<AnimManagerNew> manager = m_rMainObj ? m_rMainObj->GetComponent<AnimManagerNew>() : nullptr;
  if (!manager || !Owner()) return;
  manager->Init(Owner()->GetDigGuid());
  UnitAnimatorMap::RegistCollider(Owner(), manager->CurrentAnimator());
  // An adapter that is still held is used again. The controller gets a bare pointer to it, while
  // the visual keeps the ownership.
  if (!m_rMoveAnimAdepter) m_rMoveAnimAdepter = GameUtil::GetValidPoolObject<CharactorMoveAnimAdepter>();
  Owner()->GetController<AnimController>(true)->AttachAnimInterface(
      manager.Get(), manager.Get(), manager->GetIKInterface(), m_rMoveAnimAdepter.get());
}

void CharactorVisual::ResetAnimation() {
  if (const Handle<AnimManagerNew> manager =
          m_rMainObj ? m_rMainObj->GetComponent<AnimManagerNew>() : nullptr) {
    // Undoes InitAnimation in reverse: the animator leaves the map before its manager is shut
    // down.
    UnitAnimatorMap::UnregistCollider(manager->CurrentAnimator());
    manager->Uninit();
  }
  if (m_rMoveAnimAdepter) m_rMoveAnimAdepter->Reset();
  Recycle(m_rMoveAnimAdepter);
}

int LocalCharactorVisual::GetUnitVisualLayer() const { return GameLayer::LAYER_LOCALPLAYER; }

int LocalCharactorVisual::GetPartDescriptionDefaultLayer() const {
  return GameLayer::LAYER_LOCALPLAYER_ATTACK_DETECT;
}

void LocalCharactorVisual::OnAvatarLoadOver() {
  CharactorVisual::OnAvatarLoadOver();
  FakeBoneTransform = SceneObjectHelper::GetSceneObject(m_rMainObj, "Lod0_Bip001_Fake");
}

void LocalCharactorVisual::OnReset() {
  CharactorVisual::OnReset();
  FakeBoneTransform = nullptr;
}

}  // namespace qx
