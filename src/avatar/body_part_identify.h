#pragma once

#include "engine/scene/component.h"
#include "render/view/visual_lod_switcher.h"

namespace qx {

class SpringBoneCollider;
class UnitBase;

// On every part of an avatar: its slot, how it is bound to a skeleton, and its levels of detail.
class BodyPartIdentify : public Component {
 public:
  // A mesh with the bones that it was authored with, by name.
  struct Skin {
    Handle<SkinnedMeshRenderer> renderer;
    std::string root_bone_name;
    std::vector<std::string> bone_names;
  };

  // Records the names, which must happen before the part is first bound.
  void InitSkinBoneInfo();
  const std::vector<Skin>& Skins() const { return skins_; }
  // The copy of the skeleton that the part was authored on is of no use once it is bound.
  void DestroyOrigBone();

  void BindOwner(UnitBase* owner);
  void SetParent(Handle<SceneObject> parent);
  void ResetBone();
  // Takes it off, and gives it back to the resource manager as it came from there.
  void Reset();
  void SwitchLOD(EViewLOD lod);

  // While it is worn at its finest level, its two finest levels keep posing off screen as long as the wearer
  // is near enough to the view to step into it.
  void Update() override;
  // Restores the shared materials and forgets the recorded names.
  void OnDestroy() override;
  void CheckSkinnedMeshRenerderInCameraViewport(int lodIndex);

  // What Update reads comes first, in the lines of the component that the frame fetches ahead.
  Handle<UnitBase> Owner;
  VisualLodSwitcher LodSwitcher;

  int BodyPartType = 0;  // Its slot.
  // The bone that the whole part hangs from. If empty, its meshes are skinned to the skeleton instead.
  std::string BindAssignBoneName;
  Handle<SceneObject> OrigBone;  // If missing, the first child whose name contains the next field.
  std::string m_sBoneName = "Bip";

  // What the last binding added to its spring bones.
  std::vector<Handle<SpringBoneCollider>> borrowed_colliders;

 private:
  bool IsNearView() const;
  void PoseOffscreen(int lod_index, bool near_view);

  std::vector<Skin> skins_;
};

}  // namespace qx
