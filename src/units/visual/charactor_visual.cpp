#include "units/visual/charactor_visual.h"

#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "render/settings/game_global_setting.h"
#include "units/unit_base.h"
#include "units/visual/model_components.h"

namespace qx {

int CharactorVisual::GetUnitVisualLayer() const { return GameLayer::LAYER_PLAYER; }

Vector3 CharactorVisual::GetVisualLODDistance2() const { return GameGlobalSetting::CharactorLODDistance2; }

void CharactorVisual::OnAvatarLoadOver() {
  m_bValid = true;
  PlaceAtOwner();
  LogSubsystem::LogWarning("OverAvatarLoad InitPos = {} curVisual Pos = {}", Owner()->Position(),
                           m_rMainObj->Position());
  InitAnimation();
  if (VisualLoadOver()) InitCharacter();
}

void CharactorVisual::OnVisualInitFailed() {
  AvatarVisual::OnVisualInitFailed();
  InitCharacter();
}

void CharactorVisual::OnReset() {
  ResetAnimation();
  // The next character to get this skeleton starts out standing.
  if (const auto switcher = m_rMainObj ? m_rMainObj->GetComponent<UnitVisualColliderSwitcher>() : nullptr)
    switcher->SwitchColliderSize(PoseStateType::Stand);
  AvatarVisual::OnReset();
}

void CharactorVisual::InitAnimation() {
  // TODO(animation): if m_rMainObj has an AnimManagerNew: Init it with the owner's dig guid, register its
  // animator in UnitAnimatorMap, take m_rMoveAnimAdepter from the pool, add CT_Anim to the owner and
  // AttachAnimInterface
}

void CharactorVisual::ResetAnimation() {
  // TODO(animation): unregister the AnimManagerNew's animator from UnitAnimatorMap; reset m_rMoveAnimAdepter
  // and Recycle it (units/recycling.h)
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
