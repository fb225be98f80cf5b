#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Material;
class Mesh;
class SkinnedMeshRenderer;
class Texture;

// A lit material for a merged avatar, lent out by the pool.
class AvatarMaterialInstance {
 public:
  AvatarMaterialInstance();
  void Init(int _iGuid) { m_iGuid = _iGuid; }
  void Use() { m_bUsing = true; }
  void Reset() { m_bUsing = false; }

  const Ref<Material>& Mat() const { return m_rMat; }
  int Guid() const { return m_iGuid; }
  bool IsValid() const { return !m_bUsing; }  // Free to lend.

  bool m_bUsing = false;
  Ref<Material> m_rMat;
  int m_iGuid = 0;
};

class AvatarMaterialInstancePool {
 public:
  std::shared_ptr<AvatarMaterialInstance> GetValidAvatarMaterial();
  void RecycleAvatarMaterialInstance(const std::shared_ptr<AvatarMaterialInstance>& _rMatInstance);
  // A material that no instance of the pool holds is destroyed.
  void RecycleRecycleAvatarMaterialInstanceByMat(const Ref<Material>& _rMat);
  // Makes sure that this many are free.
  void PreInit(int _iInstanceCount);
  // Destroys every material that the pool made.
  void Clear();

  int m_iNewInstanceCount = 0;
  std::vector<std::shared_ptr<AvatarMaterialInstance>> m_lrUnUsedMatInstance;
  std::unordered_map<const Material*, std::shared_ptr<AvatarMaterialInstance>> m_mrToTalMatInstacne;
};

// Turns an assembled avatar, a root with an animator and its part models, into one skinned mesh bound to the
// root's bones with one material, its textures packed into atlases. Nothing in the game merges its avatars
// today: they show their parts as separate renderers.
class AvatarGenerator {
 public:
  static void Init() {}
  // The root, merged; or the root as it was if a part lacks a texture; or null if the merge is refused.
  static Handle<SceneObject> Generate(Handle<SceneObject> _rRootObj,
                                      const std::vector<Handle<SceneObject>>& _lrParts, int maxAtlasWidth,
                                      int maxAtlasHeight, bool _bDestoryParts);
  static void Clear();
  static void Release();
  static void AddTransformNames(const std::vector<Handle<SceneObject>>& Trans);
  static void DestoryParts(const std::vector<Handle<SceneObject>>& _lrParts);
  // The smallest power of two above it, at most 1024.
  static int get2Pow(int into);
  // Draws each texture into its rectangle of a temporary target through the pack material.
  static Ref<Texture> GetTargetTexture(const std::string& tag, int _iFinalWidth, int _iFinalHeight,
                                       const std::vector<Rect>& _lrPacketUV,
                                       const std::vector<Ref<Texture>>& _lrTextures, int _maxWidth,
                                       int _maxHeight);
  static void ReleaseTexture(const Ref<Texture>& _rTex);
  static void Test() {}

  struct CombineInstance {
    Ref<Mesh> mesh;
    int subMeshIndex = 0;
  };
  static inline std::vector<CombineInstance> s_lrCombineInstances;
  static inline std::vector<Ref<Texture>> s_lrMainTextures, s_lrNormalTextures, s_lrMetallicGlossMaps;
  static inline std::vector<std::vector<Vector2>> s_lrUVList;
  static inline std::map<int, Ref<Texture>> s_mTexToUVMap;
  static inline std::vector<Handle<SceneObject>> s_lrBoneList, s_TransformList;
  static inline std::vector<Handle<SkinnedMeshRenderer>> s_RenderList;
  static inline bool s_bUseGPUPacketTexture = true;
  static inline Ref<Material> s_rPackTextureMat;
  static inline AvatarMaterialInstancePool s_rMatPool;
  static inline std::unordered_map<Handle<SceneObject>, std::string> s_TransformNameCache;
  static inline int s_iGenerateID = 0;
};

}  // namespace qx
