/*
 * Clones the source material for each of the three levels, dropping shader features as the level
 * rises, and then keeps the clones in step with the render settings. The constructor fixes what
 * depends on the level and the asset's kind. FollowSettings compares each setting with the value
 * it last applied and touches keywords, depth state or queues only on a difference. The cached
 * values start at -1 while a setting maps to 0 or 1, so the first call applies each setting it
 * reaches.
 */
#include "render/instances/batching/lod_materials.h"

#include "engine/graphics/material.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_material_helper.h"
#include "render/settings/game_shader_ids.h"

namespace qx {
namespace {

using Ids = GameShaderIDs;
constexpr int kObjectCutoutQueue = 2450;

int AsInt(bool value) { return value ? 1 : 0; }

}  // namespace

MaterialInfo::MaterialInfo(const Ref<Material>& source, const GameAssets& collection) : Template(source) {
  const AssetType type = collection.Type;
  const bool waving = type != AssetType::Asset_Object, grass = type == AssetType::Asset_Grass;
  const bool interact = EngineRenderSettings::EnableVegetationInteract && collection.EnableActorInteract;
  for (int level = 0; level < 3; ++level) {
    Ref<Material> material = source->Clone();
    // The shader's own queue wins over the source's, and the level is added to it: from 2000 the
    // copies get 2000, 2001 and 2002.
    material->queue = (source->shader ? source->shader->queue : source->Queue()) + level;
    material->SetKeyword(Ids::_VEGETATION_WAVING, waving);
    material->SetKeyword(Ids::_VEGETATION_WAVING_FAST, level > 0);
    material->SetKeyword(Ids::_ADDITIONAL_LIGHTS_VERTEX, level < 2 || grass);
    if (level > 0) material->SetKeyword(Ids::_SHADOWS_SOFT_ON, false);
    material->SetKeyword(Ids::_GRASS_INTERACT_OFF, level > 0 || !interact);
    material->SetKeyword(Ids::_NORMALMAP_OFF, level == 2 && grass);
    material->SetKeyword(Ids::_SPECULARHIGHLIGHTS_OFF, level == 2 && type != AssetType::Asset_Object);
    // This lasts for grass and trees. For objects FollowSettings writes the keyword again on all
    // three levels, from EnableObjectCutoff.
    if (level == 2) material->SetKeyword(Ids::_ALPHATEST_ON, false);
    material->SetVector(Ids::LODFactorID, level < 2 ? Vector4(1, 1, 0, 0) : Vector4(1.5f, 1.5f, 0, 0));
    GameMaterialHelper::SetMaterialZTest(material, false);
    levels_[level] = std::move(material);
  }
}

void MaterialInfo::DestoryMaterialInfo() {
  for (Ref<Material>& material : levels_) {
    if (material) material->Destroy();
    // With the reference gone, a second call does nothing, such as the destructor's after an
    // explicit one, and FollowSettings returns at once.
    material = nullptr;
  }
}

void MaterialInfo::SetKeyword(PropertyId keyword, bool enabled, std::initializer_list<int> levels) {
  for (const int level : levels) {
    if (levels_[level]) levels_[level]->SetKeyword(keyword, enabled);
  }
}

void MaterialInfo::SetQueues(int first) {
  for (int level = 0; level < 3; ++level) {
    if (levels_[level]) levels_[level]->queue = first + level;
  }
}

void MaterialInfo::FollowSettings(const GameAssets& collection, bool eliminate) {
  using Settings = EngineRenderSettings;
  if (!levels_[0]) return;
  const AssetType type = collection.Type;
  if (const int waving = AsInt(Settings::EnableVegetationWaving); waving != CachedEnableWaving) {
    CachedEnableWaving = waving;
    SetKeyword(Ids::_VEGETATION_WAVING, waving, {0, 1, 2});
  }
  if (AsInt(eliminate) != CachedEnableEliminate) {
    CachedEnableEliminate = AsInt(eliminate);
    SetKeyword(Ids::_VEGETATION_ELIMINATE_ON, eliminate, {0, 1});
    // The last level takes the keyword for trees only; for grass and objects it is written as off
    // there.
    SetKeyword(Ids::_VEGETATION_ELIMINATE_ON, eliminate && type == AssetType::Asset_Tree, {2});
  }
  const int interact = AsInt(collection.EnableActorInteract && Settings::EnableVegetationInteract);

  if (type != AssetType::Asset_Object) {
    const bool grass = type == AssetType::Asset_Grass;
    // Bound by reference, so that the assignment below updates the cache of this kind.
    int& cached = grass ? CachedGrassDepthPrepass : CachedTreeDepthPrepass;
    if (const int prepass = AsInt(grass ? Settings::DepthPrepassGrass : Settings::DepthPrepassTree);
        prepass != cached) {
      cached = prepass;
      for (const Ref<Material>& material : levels_)
        GameMaterialHelper::SetMaterialZWriteZTest(material, prepass);
    }
    if (interact != CachedEnableInteract) {
      CachedEnableInteract = interact;
      // Level 0 alone, because the constructor has already turned interaction off for the other
      // two.
      SetKeyword(Ids::_GRASS_INTERACT_OFF, !interact, {0});
    }
    // Grass and trees end here; the cutoff and shadow settings below are followed for objects
    // only.
    return;
  }

  if (const int cutoff = AsInt(collection.EnableObjectCutoff); cutoff != CachedObjectCutoff) {
    CachedObjectCutoff = cutoff;
    SetKeyword(Ids::_ALPHATEST_ON, cutoff, {0, 1, 2});
    // The depth state follows the cutoff only when the shader has this pass, while the keyword and
    // the queues change either way.
    if (levels_[0]->HasPass("TreeDepthOnly")) {
      for (const Ref<Material>& material : levels_)
        GameMaterialHelper::SetMaterialZWriteZTest(material, cutoff);
    }
    // With the cutoff the levels get 2450, 2451 and 2452. Without it they return to the queues of
    // the constructor; the fallback asks Template because the queue of the copies has been
    // overwritten.
    SetQueues(cutoff ? kObjectCutoutQueue
                     : (levels_[0]->shader ? levels_[0]->shader->queue : Template->Queue()));
  }
  const bool shadows = Settings::MainlightShadowEnable;
  if (AsInt(shadows) != CachedShadowEnable) {
    CachedShadowEnable = AsInt(shadows);
    SetKeyword(Ids::_MAIN_LIGHT_SHADOWS_OFF, !shadows, {0, 1});
    SetKeyword(Ids::_MAIN_LIGHT_SHADOWS_CASCADE_OFF, !shadows, {0, 1});
  }
  // The last level needs both the global setting and the collection's own. With shadows on but
  // EnableLOD2RecvShadow off, lod2_off is true and the cache holds 0.
  const bool lod2_off = !shadows || !collection.EnableLOD2RecvShadow;
  if (CachedLOD2RecvShadow != AsInt(!lod2_off)) {
    CachedLOD2RecvShadow = AsInt(!lod2_off);
    SetKeyword(Ids::_MAIN_LIGHT_SHADOWS_OFF, lod2_off, {2});
    SetKeyword(Ids::_MAIN_LIGHT_SHADOWS_CASCADE_OFF, lod2_off, {2});
  }
  if (const int soft = AsInt(Settings::SoftShadowOn && shadows); soft != CachedSoftShadow) {
    CachedSoftShadow = soft;
    SetKeyword(Ids::_SHADOWS_SOFT_ON, soft, {0});
  }
}

}  // namespace qx
