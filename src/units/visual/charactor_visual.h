#pragma once

#include "avatar/avatar_visual.h"

namespace qx {

class CharactorMoveAnimAdepter;

// An assembled avatar with an animation manager and a character controller.
class CharactorVisual : public AvatarVisual {
 public:
  CharactorVisual();

  void InitVisual(Handle<SceneObject> root_template, std::span<const Handle<SceneObject>> part_templates) {
    LoadAvatar(root_template, part_templates, true);
  }
  void InitVisual(const CreateUnitModelInfoCollection& models) { LoadAvatar(models, true); }

  int GetUnitVisualLayer() const override;

 protected:
  void OnAvatarLoadOver() override;
  void OnVisualInitFailed() override;
  void OnReset() override;

 private:
  void InitAnimation();
  void ResetAnimation();

  std::shared_ptr<CharactorMoveAnimAdepter> m_rMoveAnimAdepter;
};

class LocalCharactorVisual : public CharactorVisual {
 public:
  // Of the bone that the camera follows; zero without one.
  Vector3 GetFakeBoneLocalPosition() const {
    return FakeBoneTransform ? FakeBoneTransform->LocalPosition() : kZero;
  }

  int GetUnitVisualLayer() const override;
  int GetPartDescriptionDefaultLayer() const override;

 protected:
  void OnAvatarLoadOver() override;
  void OnReset() override;

 private:
  Handle<SceneObject> FakeBoneTransform;
};

}  // namespace qx
