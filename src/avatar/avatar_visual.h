#pragma once

#include "units/visual/unit_visual_base.h"

namespace qx {

class BakeBlendShape;
class BoneBinder;
class CreateUnitModelInfoCollection;

// A visual that is assembled at run time from a skeleton and parts that are bound to its bones.
class AvatarVisual : public UnitVisualBase {
 public:
  // The skeleton is bound, and every part has arrived or failed to.
  bool IsAvatarValid() const { return m_bAvatarValid; }

  // From templates it is done within the call.
  void LoadAvatar(Handle<SceneObject> root_template, std::span<const Handle<SceneObject>> part_templates,
                  bool hide_on_reset);
  void LoadAvatar(const CreateUnitModelInfoCollection& models, bool hide_on_reset);
  void ReloadMainObj() override;

  // These do nothing until the skeleton is there. A part replaces the one in its slot.
  void AddNewAvatarPart(Handle<SceneObject> part);
  void AddNewAvatarPart(const std::string& path);
  void RemoveAvatarPart(Handle<SceneObject> part);
  void RemoveAvatarPart(int slot);
  void SetZoomBoneValue(int slot, float zoom);

  // Deferred behind the loads. `action` is called only if the skeleton has a face component.
  void InitBakeBlendShape(Callback<void(BakeBlendShape*)> action);

  // The largest atlas that the parts' textures may be packed into, in pixels. Nothing packs them yet.
  int m_AtlasMaxWidth = 2048, m_AtlasMaxHeight = 512;

 protected:
  virtual void OnAvatarLoadOver() = 0;

  void OnLoadModelOver(const std::string& path, Handle<SceneObject> model, bool is_root_model) override;
  void OnReset() override;
  void ViewLODChanged() override;

 private:
  void BeginLoad(int part_count, bool hide_on_reset);
  void LoadLight(const std::string& path, const Vector3& position);
  void InitBoneBinder(int part_count);
  void WearLoadedPart(Handle<SceneObject> part);
  void CompleteAvatar();

  int m_iInitBodyPartCount = 0, CurrentPartLoadedCounter = 0;
  bool m_bDestoryMainInstanceWhenReset = false, m_bAvatarValid = false;
  Handle<BoneBinder> m_rBoneBinder;
  Handle<BakeBlendShape> m_rBakeBlendShape;
};

}  // namespace qx
