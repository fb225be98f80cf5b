/*
 * Merges the skinned parts of an avatar into one mesh, one material and one set of atlases on the
 * root object. Generate gathers renderers, textures, texture coordinates and bones into the static
 * lists, joins the geometry, packs the textures on the graphics card or else on the processor, and
 * finally moves the texture coordinates into the atlas. The order of the main textures ties it
 * together: the atlas rectangles and the other maps use the same indices. Because the lists are
 * shared static state, two merges must not overlap. Materials are borrowed from a pool that finds
 * them again by their pointer.
 */
#include "avatar/avatar_generator.h"

#include <chrono>

#include "avatar/texture_packer.h"
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/graphics/command_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/texture.h"
#include "render/settings/game_material_helper.h"
#include "render/settings/game_shader_ids.h"

namespace qx {
namespace {

constexpr const char* kLitShader = "QXGame/GameLit";

Ref<Material> NewLitMaterial() {
  Ref<Shader> shader = GameMaterialHelper::GetRuntimeShader(kLitShader);
  // Falls back to the engine's own lit shader if the game's cannot be had.
  return MakeAsset<Material>(shader ? shader : Shader::BuiltIn("lit"));
}

// Parents come before their children, and an inactive object cuts off everything below it.
// Generate looks for bones in this list, so one under an inactive object is not found.
void CollectActive(SceneObject& object, std::vector<Handle<SceneObject>>& into) {
  if (!object.IsActiveInHierarchy()) return;
  into.emplace_back(object);
  for (SceneObject* child : object.Children()) CollectActive(*child, into);
}

// A render texture counts as no texture at all.
Ref<Texture> TextureOf(const Material& material, PropertyId id) {
  const Ref<Texture>& texture = material.GetTexture(id);
  return texture && !texture.As<RenderTexture>() ? texture : nullptr;
}

// Each texture's pixels, point-sampled into its rectangle of the atlas.
void DrawInto(Image& atlas, const Image& source, const Rect& rect) {
  // Rectangles are fractions of the atlas: an x of 0.5 in an atlas 512 wide starts at pixel 256.
  const int x0 = RoundToInt<int>(rect.x * static_cast<float>(atlas.width));
  const int y0 = RoundToInt<int>(rect.y * static_cast<float>(atlas.height));
  const int w = RoundToInt<int>(rect.width * static_cast<float>(atlas.width));
  const int h = RoundToInt<int>(rect.height * static_cast<float>(atlas.height));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Scales by whole numbers: a source 256 wide drawn 128 wide reads its pixel 6 for x = 3. As
      // x stays below w, the source index stays below the source's width.
      atlas.At(x0 + x, y0 + y) =
          source.At(x * source.width / std::max(w, 1), y * source.height / std::max(h, 1));
    }
  }
}

// The textures drawn into the given places of one texture of at most 1024 a side.
Ref<Texture> DrawAtlas(const std::vector<Ref<Texture>>& textures, int width, int height,
                       const std::string& name, const std::vector<Rect>& placed) {
  width = std::clamp(width, 1, 1024), height = std::clamp(height, 1, 1024);
  // A side is at least 8 pixels. The places are fractions, so this does not disturb the layout.
  Image atlas(std::max(width, 8), std::max(height, 8));
  for (size_t i = 0; i < textures.size() && i < placed.size(); ++i)
    DrawInto(atlas, textures[i]->Pixels(), placed[i]);
  auto packed = MakeAsset<Texture>(std::move(atlas));
  packed->SetName(name);
  return packed;
}

// The textures side by side in one texture of at most 1024 a side, each shrunk as far as it must be. The
// places go to `rects`, so that the other maps of the same parts can be drawn in the same layout.
Ref<Texture> PackOnProcessor(const std::vector<Ref<Texture>>& textures, int width, int height,
                             const std::string& name, std::vector<Rect>& rects) {
  width = std::clamp(width, 1, 1024), height = std::clamp(height, 1, 1024);
  std::vector<PackerInfo> infos;
  for (const Ref<Texture>& texture : textures) infos.emplace_back(texture->Width(), texture->Height(), 100);
  rects.assign(infos.size(), Rect{});
  // If the packing fails, any partial result is replaced by empty rectangles, still one for each
  // texture, so the indices stay valid.
  if (!TexturePacker::PackTextureAtlas(width, height, static_cast<int>(infos.size()), infos, rects, 0))
    rects.assign(infos.size(), Rect{});
  return DrawAtlas(textures, width, height, name, rects);
}

float Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<float, std::milli>(to - from).count();
}

}  // namespace

AvatarMaterialInstance::AvatarMaterialInstance() : m_rMat(NewLitMaterial()) {}

std::shared_ptr<AvatarMaterialInstance> AvatarMaterialInstancePool::GetValidAvatarMaterial() {
  std::shared_ptr<AvatarMaterialInstance> instance;
  if (m_lrUnUsedMatInstance.empty()) {
    instance = std::make_shared<AvatarMaterialInstance>();
    instance->Init(m_iNewInstanceCount++);
    // The map shares ownership, so an instance lives on while it is lent out and can be found from
    // its material alone.
    m_mrToTalMatInstacne[instance->Mat().Get()] = instance;
  } else {
    instance = m_lrUnUsedMatInstance.back();
    m_lrUnUsedMatInstance.pop_back();
  }
  instance->Use();
  return instance;
}

// Marks the instance as free and puts it on the unused list. One that is already there is reported
// and not added again, or the same material could be lent to two avatars at once.
void AvatarMaterialInstancePool::RecycleAvatarMaterialInstance(
    const std::shared_ptr<AvatarMaterialInstance>& _rMatInstance) {
  if (!_rMatInstance) return;
  _rMatInstance->Reset();
  if (std::ranges::find(m_lrUnUsedMatInstance, _rMatInstance) != m_lrUnUsedMatInstance.end()) {
    LogSubsystem::LogError(
        " ERROR occured RecycleAvatarMaterialInstance UnUsed list has this instance guid = {0}",
        _rMatInstance->Guid());
  } else {
    m_lrUnUsedMatInstance.push_back(_rMatInstance);
  }
  // An instance that the pool did not make is adopted with a warning; from then on it is lent out
  // like the others, and Clear destroys its material.
  if (m_mrToTalMatInstacne.try_emplace(_rMatInstance->Mat().Get(), _rMatInstance).second) {
    LogSubsystem::LogWarning(
        " Recycle Avatar Material Instance Total map do not has this instance so Plz check code new "
        "AvatarMaterialInstance absolutely without use AvatarMaterialInstancePool.GetValidAvatarMaterial() "
        "guid = "
        "{0}",
        _rMatInstance->Guid());
  }
}

void AvatarMaterialInstancePool::RecycleRecycleAvatarMaterialInstanceByMat(const Ref<Material>& _rMat) {
  if (!_rMat) return;
  const auto known = m_mrToTalMatInstacne.find(_rMat.Get());
  if (known != m_mrToTalMatInstacne.end()) return RecycleAvatarMaterialInstance(known->second);
  LogSubsystem::LogWarning(" Recycle AvatarMaterialInstance ByMat mat is not in total map matName = {0}",
                           _rMat->Name());
  _rMat->Destroy();
}

// Takes all the instances before it returns the first. Returned one by one, the same instance
// would be lent again each time. With 2 free and a count of 5, this makes 3 more.
void AvatarMaterialInstancePool::PreInit(int _iInstanceCount) {
  std::vector<std::shared_ptr<AvatarMaterialInstance>> taken;
  for (int i = 0; i < _iInstanceCount; ++i) taken.push_back(GetValidAvatarMaterial());
  for (const auto& instance : taken) RecycleAvatarMaterialInstance(instance);
}

// Lent materials are destroyed too, so no merged avatar should still be wearing one. Guids start
// from 0 again.
void AvatarMaterialInstancePool::Clear() {
  m_lrUnUsedMatInstance.clear();
  for (const auto& [material, instance] : m_mrToTalMatInstacne) {
    if (instance->Mat()) instance->Mat()->Destroy();
  }
  m_mrToTalMatInstacne.clear();
  m_iNewInstanceCount = 0;
}

// Empties the working lists of a merge and so drops their references to meshes and textures. The
// material pool, the pack material and the running number stay.
void AvatarGenerator::Clear() {
  s_lrCombineInstances.clear();
  s_lrMainTextures.clear();
  s_lrNormalTextures.clear();
  s_lrMetallicGlossMaps.clear();
  s_lrUVList.clear();
  s_mTexToUVMap.clear();
  s_lrBoneList.clear();
  s_TransformNameCache.clear();
  s_TransformList.clear();
  s_RenderList.clear();
}

void AvatarGenerator::Release() {
  Clear();
  if (s_rPackTextureMat) s_rPackTextureMat->Destroy();
  // Without a pack material, Generate packs on the processor until another is set.
  s_rPackTextureMat = nullptr;
  s_rMatPool.Clear();
}

void AvatarGenerator::AddTransformNames(const std::vector<Handle<SceneObject>>& Trans) {
  for (const Handle<SceneObject>& object : Trans) {
    // Names are cached by object, and one that is already there keeps its first entry.
    if (object) s_TransformNameCache.try_emplace(object, object->Name());
  }
}

void AvatarGenerator::DestoryParts(const std::vector<Handle<SceneObject>>& _lrParts) {
  for (const Handle<SceneObject>& part : _lrParts) {
    if (part) part->Destroy();
  }
}

// The result is strictly above the input: 300 gives 512, but 512 gives 1024. It starts from 2, so
// 0 gives 2, and nine doublings at most end at 1024, which is also the answer for 5000.
int AvatarGenerator::get2Pow(int into) {
  int power = 2;
  for (int doublings = 1; doublings < 10 && power <= into; ++doublings) power *= 2;
  return power;
}

// Gives null if the size, the pack material or the target is missing. For the albedo, Generate
// then turns to the processor instead.
Ref<Texture> AvatarGenerator::GetTargetTexture(const std::string& tag, int _iFinalWidth, int _iFinalHeight,
                                               const std::vector<Rect>& _lrPacketUV,
                                               const std::vector<Ref<Texture>>& _lrTextures, int _maxWidth,
                                               int _maxHeight) {
  // The atlas may be smaller than the layout was made for: 2560 by 512 with a limit of 1024 by
  // 1024 gives 1024 by 512. The rectangles are fractions and still fit.
  const int width = std::min(_iFinalWidth, _maxWidth), height = std::min(_iFinalHeight, _maxHeight);
  if (width < 1 || height < 1 || !s_rPackTextureMat) return nullptr;
  Ref<RenderTexture> target = RenderTexture::Temporary({.width = width, .height = height});
  if (!target) return nullptr;
  target->SetName(tag);
  target->mipmaps = true;
  CommandList commands;
  commands.SetTarget(target);
  for (size_t i = 0; i < _lrPacketUV.size() && i < _lrTextures.size(); ++i) {
    const Rect& rect = _lrPacketUV[i];
    // The blits are recorded here and carried out together by Run, so each needs its own material.
    // With a shared one, they would all see the last texture and coordinates.
    const Ref<Material> pack = s_rPackTextureMat->Clone();
    pack->SetTexture(kTextureProperty, _lrTextures[i]);
    pack->SetVector("_Coords", {rect.x, rect.y, rect.width, rect.height});
    commands.Blit(_lrTextures[i], target, pack);
  }
  commands.Run();
  return target;
}

void AvatarGenerator::ReleaseTexture(const Ref<Texture>& _rTex) {
  if (!_rTex) return;
  // A temporary target goes back to its pool with its last reference.
  if (s_bUseGPUPacketTexture && _rTex.As<RenderTexture>()) return;
  _rTex->Destroy();
}

// Works in stages: index the root's objects by name, gather from the parts, join the geometry,
// pack the textures, set up the material, then remap the texture coordinates. The root is first
// changed after all the parts have been gathered, so a part without a texture leaves it as it was.
Handle<SceneObject> AvatarGenerator::Generate(Handle<SceneObject> _rRootObj,
                                              const std::vector<Handle<SceneObject>>& _lrParts,
                                              int maxAtlasWidth, int maxAtlasHeight, bool _bDestoryParts) {
  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  // The exits that use this destroy the parts, if the caller asked for it, even though no merge
  // took place.
  const auto give_up = [&](Handle<SceneObject> result) {
    if (_bDestoryParts) DestoryParts(_lrParts);
    Clear();
    return result;
  };
  if (!_rRootObj || _lrParts.empty()) {
    LogSubsystem::LogError(" ERROR !!! AvatarGenerator invalid root obj or parts ");
    return give_up(nullptr);
  }
  if (!_rRootObj->GetComponent<Animator>()) {
    LogSubsystem::LogError(" ERROR !!! AvatarGenerator invalid root Obj there is no Animator in rootObj");
    return nullptr;
  }

  // Starts from empty lists, since the indices below count from the first entry of this merge.
  Clear();
  CollectActive(*_rRootObj, s_TransformList);
  AddTransformNames(s_TransformList);
  const auto step1 = Clock::now();

  int width_sum = 0, height_sum = 0;
  size_t uv_count = 0;
  for (const Handle<SceneObject>& part : _lrParts) {
    if (!part) continue;
    for (const Handle<SkinnedMeshRenderer>& renderer : part->GetComponentsInChildren<SkinnedMeshRenderer>()) {
      if (!renderer->IsEnabled() || !renderer->mesh) continue;
      s_RenderList.push_back(renderer);
      // Must run before the bones are matched below: the lookup with [] would otherwise add an
      // empty name for a bone that is not cached.
      AddTransformNames(renderer->bones);
      const Ref<Mesh>& mesh = renderer->mesh;
      for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) s_lrCombineInstances.push_back({mesh, sub});
      s_lrUVList.push_back(mesh->uvs);
      // The total over all renderers, by which the merged array is sized later.
      uv_count += mesh->uvs.size();

      const Ref<Material>& material = renderer->SharedMaterial();
      // The game's shaders call it "_BaseMap"; the engine's built-in ones "_MainTex".
      Ref<Texture> main = material ? TextureOf(*material, GameShaderIDs::MainTexID) : nullptr;
      // Tried second, so a material that has both keeps the game's texture.
      if (!main && material) main = TextureOf(*material, kTextureProperty);
      if (!main) {
        LogSubsystem::LogError(" Generate Avatar Error part {0} material does not has MainTexture ",
                               part->Name());
        return give_up(_rRootObj);
      }
      // Parts that share a main texture share one place in the atlas, and its size is counted
      // once. The normal and metallic maps are taken along with a new main texture only, so when
      // the counts are equal, index i means the same material in all three lists.
      if (std::ranges::find(s_lrMainTextures, main) == s_lrMainTextures.end()) {
        s_lrMainTextures.push_back(main);
        width_sum += main->Width(), height_sum += main->Height();
        if (const Ref<Texture> normal = TextureOf(*material, GameShaderIDs::BumpMapID))
          s_lrNormalTextures.push_back(normal);
        if (const Ref<Texture> metallic = TextureOf(*material, GameShaderIDs::MetallicGlossMapID))
          s_lrMetallicGlossMaps.push_back(metallic);
      }
      // The key is the position of this renderer's entry in s_lrUVList: the third renderer gets
      // key 2.
      s_mTexToUVMap[static_cast<int>(s_lrUVList.size()) - 1] = main;
      // A bone that the root lacks keeps its place in the list, empty, so that the weights after it still
      // name their own bones.
      for (const Handle<SceneObject>& bone : renderer->bones) {
        const std::string* name = bone ? &s_TransformNameCache[bone] : nullptr;
        // Bones are matched by name, as the parts bring skeletons of their own. If several objects
        // of the root share a name, the first in depth-first order wins.
        const auto namesake = std::ranges::find_if(s_TransformList, [&](const Handle<SceneObject>& object) {
          return name && s_TransformNameCache[object] == *name;
        });
        s_lrBoneList.push_back(namesake != s_TransformList.end() ? *namesake : Handle<SceneObject>());
      }
    }
  }
  const auto step2 = Clock::now();

  // Reuses a renderer that the root already has, so merging again replaces its mesh, bones and
  // material.
  SkinnedMeshRenderer& merged = _rRootObj->GetOrAddComponent<SkinnedMeshRenderer>();
  ++s_iGenerateID;
  const auto step3 = Clock::now();

  // One mesh, one sub-mesh: the parts' vertices one after another, their bones likewise.
  MeshData data;
  // The number of bones of the renderers before this one. If the first has 30, bone 2 of the
  // second becomes 32, which is its place in s_lrBoneList, because empty bones were kept there.
  // The indices have 16 bits, so all the bones together must fit within 65536.
  uint32_t bone_offset = 0;
  for (const Handle<SkinnedMeshRenderer>& renderer : s_RenderList) {
    const Mesh& mesh = *renderer->mesh;
    // Read before this part's vertices are added. After a part of 100 vertices, index 5 of the
    // next becomes 105.
    const uint32_t first = data.VertexCount();
    data.positions.insert(data.positions.end(), mesh.positions.begin(), mesh.positions.end());
    if (!mesh.normals.empty())
      data.normals.insert(data.normals.end(), mesh.normals.begin(), mesh.normals.end());
    for (const uint32_t index : mesh.indices) data.indices.push_back(first + index);
    for (BoneWeights weights : mesh.bone_weights) {
      for (uint16_t& bone : weights.bones) bone = static_cast<uint16_t>(bone + bone_offset);
      data.bone_weights.push_back(weights);
    }
    // A part without weights gets default ones up to the current vertex count, so that the weights
    // of later parts still line up with their vertices.
    if (mesh.bone_weights.empty()) data.bone_weights.resize(data.VertexCount(), BoneWeights{});
    // Bind poses are paired with bones by position, so each part must bring as many as it has
    // bones.
    data.bind_poses.insert(data.bind_poses.end(), mesh.bind_poses.begin(), mesh.bind_poses.end());
    bone_offset += static_cast<uint32_t>(renderer->bones.size());
  }
  // Normals are kept for the whole mesh or not at all. If one part lacks them, the array is short
  // and the normals of the parts after it would sit on the wrong vertices.
  if (data.normals.size() != data.positions.size()) data.normals.clear();
  if (data.bone_weights.size() != data.positions.size()) data.bone_weights.clear();
  const auto step4 = Clock::now();

  std::vector<Rect> rects;
  Ref<Texture> albedo, normal, metallic;
  // These sizes serve the processor path, which halves them: a width sum of 600 gives 1024 and an
  // atlas 512 wide. As get2Pow gives at least 2, a half is at least 1.
  const int atlas_width = get2Pow(width_sum), atlas_height = get2Pow(height_sum);
  const auto pack_begin = Clock::now();
  if (s_bUseGPUPacketTexture && s_rPackTextureMat) {
    std::vector<PackerInfo> infos;
    for (const Ref<Texture>& texture : s_lrMainTextures) {
      const std::string name = ToLower(texture->Name());
      // Looks for the words anywhere in the lower-cased name, so "Hat_01" matches, but so does
      // "chat".
      const bool keep = Contains(name, "hat") || Contains(name, "under") || Contains(name, "bag") ||
                        Contains(name, "upder");
      infos.emplace_back(*texture, keep ? 100 : 4);
    }
    PackerInfo::FitPackerInfos(infos, 2560 * 512, 512);
    std::vector<const PackerInfo*> pointers;
    // Taken once the vector is complete, because adding to it later could move its elements and
    // leave the pointers dangling.
    for (const PackerInfo& info : infos) pointers.push_back(&info);
    if (TexturePacker::PackTextureAtlasSimple(2560, 512, static_cast<int>(infos.size()), pointers, rects,
                                              0)) {
      albedo = GetTargetTexture("_AvatarAtlasAlbedo", 2560, 512, rects, s_lrMainTextures, maxAtlasWidth,
                                maxAtlasHeight);
      // Packed only with one map for each main texture. Otherwise index i could put a map into
      // another part's rectangle; the avatar then goes without it, and a warning is logged below.
      if (s_lrNormalTextures.size() == s_lrMainTextures.size())
        normal = GetTargetTexture("_AvatarAtlasNormal", 2560, 512, rects, s_lrNormalTextures, maxAtlasWidth,
                                  maxAtlasHeight);
      if (s_lrMetallicGlossMaps.size() == s_lrMainTextures.size())
        metallic = GetTargetTexture("_AvatarAtlasMetallic", 2560, 512, rects, s_lrMetallicGlossMaps,
                                    maxAtlasWidth, maxAtlasHeight);
      if (!s_lrNormalTextures.empty() && s_lrNormalTextures.size() != s_lrMainTextures.size())
        LogSubsystem::LogWarning(
            "Normal can not be packed normal texture cout is not equal MainTexture Count normal cout = {0} "
            "main "
            "count = {1}",
            s_lrNormalTextures.size(), s_lrMainTextures.size());
      if (!s_lrMetallicGlossMaps.empty() && s_lrMetallicGlossMaps.size() != s_lrMainTextures.size())
        LogSubsystem::LogWarning(
            "MetalicGlossMap can not be packed MetalicGlossMap texture cout is not equal MainTexture Count "
            "MetalicGlossMap cout = {0} main count = {1}",
            s_lrMetallicGlossMaps.size(), s_lrMainTextures.size());
    }
  }
  const auto pack_end = Clock::now();
  // Reached without a pack material, with the graphics path switched off, or when its packing or
  // target failed. PackOnProcessor replaces the rectangles, so the texture coordinates below
  // follow the new layout and not the abandoned one.
  if (!albedo) {
    const std::string id = std::to_string(s_iGenerateID);
    albedo = PackOnProcessor(s_lrMainTextures, atlas_width / 2, atlas_height / 2,
                             "GeneratedTexture2D_Avatar_diffuse" + id, rects);
    // The merged UVs follow the albedo's places, so the other maps take the same ones, as on the GPU path.
    normal = !s_lrNormalTextures.empty() && s_lrNormalTextures.size() == s_lrMainTextures.size()
                 ? DrawAtlas(s_lrNormalTextures, atlas_width / 2, atlas_height / 2,
                             "GeneratedTexture2D_Avatar_normal" + id, rects)
                 : nullptr;
    metallic = !s_lrMetallicGlossMaps.empty() && s_lrMetallicGlossMaps.size() == s_lrMainTextures.size()
                   ? DrawAtlas(s_lrMetallicGlossMaps, atlas_width / 2, atlas_height / 2,
                               "GeneratedTexture2D_Avatar_metalic" + id, rects)
                   : nullptr;
  }
  const auto step5 = Clock::now();

  // The loan outlasts this method: nothing here returns the material, so it stays in use until
  // someone recycles it through the pool.
  const auto instance = s_rMatPool.GetValidAvatarMaterial();
  Ref<Material> material = instance && instance->Mat() ? instance->Mat() : NewLitMaterial();
  material->queue = -1;
  material->SetName("GeneratedMaterial_" + std::to_string(s_iGenerateID));
  const auto material_made = Clock::now();
  GameMaterialHelper::ApplyMaterialDiffuse(material, albedo);
  // Set under the engine's own name too, since the material may be using the built-in shader.
  material->SetTexture(kTextureProperty, albedo);
  GameMaterialHelper::ApplyMaterialNormalTexture(material, normal);
  GameMaterialHelper::ApplyMaterialMetalicAOSmoothTexture(material, metallic, 1, 1);
  GameMaterialHelper::ApplyMaterialFeature(material, true, true, true);
  merged.SetSharedMaterial(material);
  const auto material_set = Clock::now();

  // Each part's texture coordinates move into its texture's rectangle. Across the texture they wrap, but not
  // up it.
  const auto uv_begin = Clock::now();
  data.uvs.assign(uv_count, {});
  const auto uv_made = Clock::now();
  size_t offset = 0;
  for (size_t k = 0; k < s_lrUVList.size(); ++k) {
    // The position of the main texture is also the index of its rectangle, because the packers
    // were given the textures in this order.
    const auto main = std::ranges::find(s_lrMainTextures, s_mTexToUVMap[static_cast<int>(k)]);
    const size_t index =
        main == s_lrMainTextures.end() ? 0 : static_cast<size_t>(main - s_lrMainTextures.begin());
    const Rect rect = index < rects.size() ? rects[index] : Rect{};
    for (Vector2 uv : s_lrUVList[k]) {
      // A u of 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 is left alone, or the right
      // edge would jump to the left one. In a rectangle from 0.5 to 0.75, a u of 0.25 ends up at
      // 0.5625.
      if (uv.x < 0 || uv.x > 1) uv.x -= std::floor(uv.x);
      data.uvs[offset++] = {LerpUnclamped(rect.x, rect.Max().x, uv.x),
                            LerpUnclamped(rect.y, rect.Max().y, uv.y)};
    }
  }
  // If some part has more or fewer coordinates than vertices, the arrays no longer line up and the
  // mesh goes without any.
  if (data.uvs.size() != data.positions.size()) data.uvs.clear();
  auto mesh = MakeAsset<Mesh>(std::move(data));
  mesh->SetName("Generated_Avatar_Mesh_" + std::to_string(s_iGenerateID));
  merged.mesh = mesh;
  // A copy, because Clear empties the list below. Its order must match the bone indices and bind
  // poses joined above.
  merged.bones = s_lrBoneList;
  // The merged mesh is given no blend shapes, so weights left from an earlier mesh would refer to
  // nothing.
  merged.blend_shape_weights.clear();
  const auto uv_end = Clock::now();

  // Done last, when geometry, textures and coordinates have been copied. Parts that are kept still
  // have their own renderers enabled, next to the merged one.
  if (_bDestoryParts) DestoryParts(_lrParts);
  const auto end = Clock::now();
  // The numbers in braces pick arguments by position, and {12} is the last one, the time up to
  // step1. A new timing belongs at the end, or the others shift.
  LogSubsystem::Log(
      "合并耗时 : {0} ms step(01) {12} step(12) {1} step(23) {2} step(34) {3} step(45) {4} packTextureTime "
      "{5} "
      "getwhtime {6} newTexture {7} newUVTime {8} calcUVTime {9} new Mat Time {10} set Mat Time {11}",
      Milliseconds(begin, end), Milliseconds(step1, step2), Milliseconds(step2, step3),
      Milliseconds(step3, step4), Milliseconds(step4, step5), Milliseconds(pack_begin, pack_end),
      Milliseconds(step4, pack_begin), Milliseconds(pack_end, step5), Milliseconds(uv_begin, uv_made),
      Milliseconds(uv_made, uv_end), Milliseconds(step5, material_made),
      Milliseconds(material_made, material_set), Milliseconds(begin, step1));
  Clear();
  return _rRootObj;
}

}  // namespace qx
