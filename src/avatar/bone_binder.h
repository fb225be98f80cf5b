#pragma once

#include "avatar/bone_info.h"
#include "engine/scene/component.h"
#include "render/view/view_lod.h"

namespace qx {

class BodyPartIdentify;
class UnitBase;

// On an avatar's skeleton: binds parts to its bones by name, and keeps the part that is worn in each slot.
class BoneBinder : public Component {
 public:
  void BindOwner(UnitBase* owner);
  // Registers the parts that are inside the skeleton already.
  void InitAvatarBoneBinder(int expected_parts);
  bool IsInitPartReady() const;
  // Takes every part off, and puts the skeleton back into the pose that it was created in.
  void Reset();

  // The part that was in its slot goes back to the resource manager.
  void TakeOnPart(Handle<SceneObject> object);
  void TakeOnPart(BodyPartIdentify& part);
  void TakeOffPart(int slot);
  void TakeOffPart(Handle<SceneObject> object);
  Handle<BodyPartIdentify> GetCurBodyPart(int slot) const;
  bool IsWearing(const SceneObject& object) const;

  void UseLod(EViewLOD lod);
  // Tells the shader of a part how far to puff its cloth out.
  void SetZoomBoneValue(int slot, float zoom);
  Handle<SceneObject> GetTransformByName(std::string_view name) const;
  // The bone of each name, in order; a name that the skeleton lacks gives a null in its place.
  std::vector<Handle<SceneObject>> GetBonesTransform(std::span<const std::string> names) const;

  void OnCreate() override { CacheMainBones(); }
  void OnStart() override;

  std::vector<Handle<SceneObject>> BodyPartIdentifyList;  // Put on at the first run.
  Handle<UnitBase> Owner;

 private:
  void CacheMainBones();
  bool BindSkinnedPart(BodyPartIdentify& part);
  void HangPart(BodyPartIdentify& part);
  void InitSpringBone(BodyPartIdentify& part) const;

  TextMap<Handle<SceneObject>> m_mrMainBonesMap;  // The first bone of each name.
  std::vector<BoneBaseInfo> DefaultBoneBaseInfoList;
  OrderedMap<int, Handle<BodyPartIdentify>> m_mrCurBodyPartsMap;
  int m_iInitBodyPartCount = 0;
};

}  // namespace qx
