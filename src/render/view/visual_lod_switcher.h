#pragma once

#include "engine/assets/asset.h"
#include "engine/base/handle.h"
#include "render/view/view_lod.h"

namespace qx {

class Material;
class SceneObject;
class SkinnedMeshRenderer;

// Shows one of a model's levels of detail. A level is the skinned renderers whose names contain "lod", in any
// case, and end in the same digit.
class VisualLodSwitcher {
 public:
  using Renderers = std::vector<Handle<SkinnedMeshRenderer>>;

  static inline bool s_bUseLod = true;

  // Once until the next Reset. With `instance_material` the levels get their own copies of their materials.
  void InitLods(Handle<SceneObject> model, bool instance_material);
  // A level that the model lacks shows its coarsest.
  void UseLod(EViewLOD lod);
  // Shows every level again, with the materials that it had.
  void Reset();

  // The index of the group that is shown; -1 for none.
  int GetCurrentLOD() const { return m_iCurLodIndex; }
  // By the digit of their names. Null if there are none.
  const Renderers* GetSkinnedMeshByLodIndex(int digit) const;
  bool Switches(Handle<SkinnedMeshRenderer> renderer) const;

 private:
  struct Group {
    int digit;
    Renderers renderers;
  };

  void SetActive(bool active, int index);
  void SwitchQuality(EViewLOD lod);
  void CopyMaterials();
  void RevertMaterials();

  std::vector<Group> m_lrLods;  // By digit.
  Renderers t_lrSkList;         // Grouped or not.
  int m_iCurLodIndex = -1;
  std::vector<Ref<Material>> CachedMaterials;  // The copies that it made.
  std::vector<std::pair<Handle<SkinnedMeshRenderer>, Ref<Material>>> shared_materials_;
};

}  // namespace qx
