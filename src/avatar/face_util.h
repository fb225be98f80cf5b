#pragma once

#include <span>
#include <unordered_map>
#include <unordered_set>

#include "engine/graphics/mesh.h"
#include "engine/scene/scene_object.h"

namespace qx {

class SkinnedMeshRenderer;

// Bakes a shaped face into a mesh of its own: skins a mesh once on the processor at its bones' present pose,
// its blend shapes included, and puts bones back in their bind pose. Main thread only, for the scratch lists.
class FaceUtil {
 public:
  using BoneSet = std::unordered_set<Handle<SceneObject>>;

  // A new mesh: the renderer's as it is posed now, in the renderer's own space, with each blend shape's
  // frames re-expressed in that pose. Without filters it has no bone weights. With them, the renderer's bones
  // lose those in the set, and the weights and bind poses follow the bones that stay; weights on a filtered
  // bone go to the first bone that stays. The renderer's own mesh is not changed. Throws if the mesh lacks
  // normals or tangents.
  static Ref<Mesh> BakeSkinMesh(SkinnedMeshRenderer& source, const BoneSet* boneFilters);

  // One vertex through the weighted sum of its bones' matrices. The sums are not renormalised, and the
  // tangent keeps its handedness. Throws for a bone that has no matrix.
  static void ApplyBoneMatrix(const BoneWeights& bw, std::span<const Matrix4> boneMatrixs, Vector3& newVector,
                              Vector3& newNormal, Vector4& newTangent, const Vector3& vector,
                              const Vector3& normal, const Vector4& tangent);
  // Poses the object in the world by a matrix. A root object takes the matrix's scale as its own.
  static void SetTransformMatrix(SceneObject& trans, const Matrix4& m);
  // The bone's bind-pose position and rotation relative to the skin.
  static std::pair<Vector3, Quaternion> GetBindPoseBonePositionRotation(const Matrix4& skinMatrix,
                                                                        const Matrix4& boneMatrix,
                                                                        const SceneObject& bone);
  // Every bone of the renderer but those excluded (none: all) back to its bind pose.
  static void ResetBones(SkinnedMeshRenderer& skin, const BoneSet* exclude);

  // The renderer's bone list being built, and where each old bone index went. Empty between calls.
  static std::vector<Handle<SceneObject>> NewBones;
  static std::unordered_map<int, int> BoneIndexRemappings;

 private:
  static void RemapBones(SkinnedMeshRenderer& source, const BoneSet& filters, MeshData& copy);
};

// The lengths of the matrix's axes.
Vector3 LossyScaleOf(const Matrix4& m);
// The rotation of the matrix's axes, whatever their lengths.
Quaternion RotationOf(const Matrix4& m);

}  // namespace qx
