/*
 * Sorts a model's skinned renderers into groups by the last digit of their names and, from
 * InitLods until Reset, switches whole groups on and off so that at most one shows. UseLod picks a
 * group by its position in m_lrLods, while GetSkinnedMeshByLodIndex looks for the digit itself,
 * and the two differ when a model skips a digit. Quality settings go to the whole of t_lrSkList,
 * grouped or not.
 */
#include "render/view/visual_lod_switcher.h"

#include "engine/base/text.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// The search for "lod" comes first because it rules out an empty name, on which back() would be
// undefined. Just the last character counts: "Body_LOD1" gives 1 and "Body_LOD12" gives 2.
std::optional<int> LevelDigitOf(std::string_view name) {
  if (!Contains(ToLower(name), "lod") || name.back() < '0' || name.back() > '9') return std::nullopt;
  return name.back() - '0';
}

}  // namespace

void VisualLodSwitcher::InitLods(Handle<SceneObject> model, bool instance_material) {
  if (!m_lrLods.empty() || !model || !s_bUseLod) return;
  t_lrSkList = model->GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include);
  for (const auto& renderer : t_lrSkList) {
    SceneObject& object = renderer->Object();
    const std::optional<int> digit = LevelDigitOf(object.Name());
    if (!digit) continue;
    // The lower bound keeps the groups sorted and each digit single, whatever order the renderers
    // come in. Digits 2, 0, 2 end as two groups, 0 at position 0 and 2 at position 1.
    auto group = std::ranges::lower_bound(m_lrLods, *digit, {}, &Group::digit);
    if (group == m_lrLods.end() || group->digit != *digit) group = m_lrLods.insert(group, {*digit, {}});
    group->renderers.push_back(renderer);
    object.SetActive(false);
    object.SetLocalPose(kZero, kIdentity, object.LocalScale());
  }
  UseLod(EViewLOD::LOD0);
  if (instance_material) CopyMaterials();
}

void VisualLodSwitcher::UseLod(EViewLOD lod) {
  if (m_lrLods.empty()) return;
  const int last = static_cast<int>(m_lrLods.size()) - 1;
  // With two groups, LOD0 gives 0, while LOD1, LOD2 and the shadow levels give 1. InVisible gives
  // -1, which no group has, so everything grouped is hidden.
  const int index = lod == EViewLOD::InVisible ? -1 : Clamp(static_cast<int>(lod), 0, last);
  if (index == m_iCurLodIndex) return;
  // On the first call the old index is -1, which SetActive passes over.
  SetActive(false, std::exchange(m_iCurLodIndex, index));
  SetActive(true, index);
  if (index >= 0) SwitchQuality(lod);
}

void VisualLodSwitcher::Reset() {
  // The groups must be shown before m_lrLods is cleared, since SetActive finds the renderers
  // through it.
  for (int index = 0; HasIndex(m_lrLods, index); ++index) SetActive(true, index);
  RevertMaterials();
  m_lrLods.clear();
  t_lrSkList.clear();
  m_iCurLodIndex = -1;
}

const VisualLodSwitcher::Renderers* VisualLodSwitcher::GetSkinnedMeshByLodIndex(int digit) const {
  const auto group = std::ranges::find(m_lrLods, digit, &Group::digit);
  return group == m_lrLods.end() ? nullptr : &group->renderers;
}

bool VisualLodSwitcher::Switches(Handle<SkinnedMeshRenderer> renderer) const {
  return std::ranges::any_of(
      m_lrLods, [&](const Group& group) { return std::ranges::count(group.renderers, renderer) > 0; });
}

void VisualLodSwitcher::SetActive(bool active, int index) {
  if (!HasIndex(m_lrLods, index)) return;
  for (const auto& renderer : m_lrLods[index].renderers) {
    if (renderer) renderer->Object().SetActive(active);
  }
}

void VisualLodSwitcher::SwitchQuality(EViewLOD lod) {
  for (const auto& renderer : t_lrSkList) {
    if (!renderer) continue;
    renderer->bones_per_vertex = lod == EViewLOD::LOD0 ? 4 : lod == EViewLOD::LOD1 ? 2 : 1;
    // The comparison relies on the order of EViewLOD: LOD0 and LOD1 cast shadows, and what is
    // declared after them does not.
    renderer->shadows = lod <= EViewLOD::LOD1 ? ShadowCasting::On : ShadowCasting::Off;
  }
}

// Renderers that shared a material share its copy.
void VisualLodSwitcher::CopyMaterials() {
  std::unordered_map<Ref<Material>, Ref<Material>> copies;
  for (const Group& group : m_lrLods) {
    for (const auto& renderer : group.renderers) {
      const Ref<Material> shared = renderer->SharedMaterial();
      if (!shared) continue;
      // The lookup adds an empty entry for a material seen for the first time, so the clone is
      // made once. Two renderers with one material give one copy but two entries in
      // shared_materials_.
      Ref<Material>& copy = copies[shared];
      if (!copy) {
        copy = shared->Clone();
        copy->queue = -1;
        CachedMaterials.push_back(copy);
      }
      shared_materials_.emplace_back(renderer, shared);
      renderer->SetSharedMaterial(copy);
    }
  }
}

void VisualLodSwitcher::RevertMaterials() {
  // The copies go at once, before the shared materials come back.
  for (const Ref<Material>& copy : std::exchange(CachedMaterials, {})) {
    if (copy) copy->Destroy();
  }
  for (const auto& [renderer, material] : shared_materials_) {
    // A renderer that has gone since the copies were made is passed over.
    if (renderer) renderer->SetSharedMaterial(material);
  }
  shared_materials_.clear();
}

}  // namespace qx
