/*
 * Poses vertices and blend shape frames on the processor with the bones' present matrices, and
 * sets bones from matrices. A bake builds its matrices first, runs the weighted vertices through
 * ApplyBoneMatrix, and lets RemapBones drop filtered bones last, because that step rewrites the
 * renderer's bone list from which the matrices come. ResetBones goes the other way, from bind
 * poses to bone transforms. RemapBones works in two static lists, so bakes must not overlap.
 */
#include "avatar/face_util.h"

#include "engine/base/error.h"
#include "engine/graphics/skinned_mesh_renderer.h"

namespace qx {

std::vector<Handle<SceneObject>> FaceUtil::NewBones;
std::unordered_map<int, int> FaceUtil::BoneIndexRemappings;

namespace {

// The same as the renderer's palette: a missing bone leaves its vertices where the mesh has them.
std::vector<Matrix4> BoneMatrices(const SkinnedMeshRenderer& source, const Mesh& mesh) {
  std::vector<Matrix4> matrices(mesh.bind_poses.size(), Matrix4(1));
  const Matrix4 to_local = source.Object().WorldToLocal();
  for (size_t i = 0; i < std::min(source.bones.size(), matrices.size()); ++i) {
    // Read from right to left: mesh space to the bone's space at binding, to the world where the
    // bone stands now, and back into the renderer's space. A bone past the bind poses gets no
    // matrix, and ApplyBoneMatrix throws for a vertex weighted to it.
    if (source.bones[i]) matrices[i] = to_local * source.bones[i]->LocalToWorld() * mesh.bind_poses[i];
  }
  return matrices;
}

// A frame's list may be shorter than the mesh; what it lacks reads as zero. The zero is static
// because a reference to it is returned.
const Vector3& At(const std::vector<Vector3>& deltas, size_t j) {
  static const Vector3 none = kZero;
  return j < deltas.size() ? deltas[j] : none;
}

bool Excluded(const FaceUtil::BoneSet* set, const Handle<SceneObject>& bone) {
  return set && set->contains(bone);
}

}  // namespace

Vector3 LossyScaleOf(const Matrix4& m) {
  return {Length(Vector3(m[0])), Length(Vector3(m[1])), Length(Vector3(m[2]))};
}

Quaternion RotationOf(const Matrix4& m) { return LookRotation(Vector3(m[2]), Vector3(m[1])); }

void FaceUtil::ApplyBoneMatrix(const BoneWeights& bw, std::span<const Matrix4> boneMatrixs,
                               Vector3& newVector, Vector3& newNormal, Vector4& newTangent,
                               const Vector3& vector, const Vector3& normal, const Vector4& tangent) {
  // The outputs are written only after the loop, because BakeSkinMesh passes the same variables as
  // input and output for blend shapes.
  Vector3 position_sum = kZero, normal_sum = kZero, tangent_sum = kZero;
  for (int i = 0; i < 4; ++i) {
    const float weight = bw.weights[i];
    // An unused slot is passed over before its bone index is checked, so that index may be
    // anything. The negated test drops a NaN weight too.
    if (!(weight > 0)) continue;
    const size_t bone = bw.bones[static_cast<size_t>(i)];
    if (bone >= boneMatrixs.size()) throw Error("a vertex is weighted to bone {}, which has no matrix", bone);
    const Matrix4& m = boneMatrixs[bone];
    position_sum += MultiplyPoint(m, vector) * weight;
    normal_sum += MultiplyVector(m, normal) * weight;
    tangent_sum += MultiplyVector(m, Vector3(tangent)) * weight;
  }
  newVector = position_sum;
  newNormal = normal_sum;
  newTangent = Vector4(tangent_sum, tangent.w);
}

Ref<Mesh> FaceUtil::BakeSkinMesh(SkinnedMeshRenderer& source, const BoneSet* boneFilters) {
  if (!source.mesh) throw Error("{} has no mesh to bake", source.Object().Name());
  const Mesh& mesh = *source.mesh;
  mesh.Validate();
  const size_t n = mesh.positions.size();
  if (mesh.normals.size() != n || mesh.tangents.size() != n)
    throw Error("{} needs normals and tangents for all {} vertices to be baked", mesh.Name(), n);

  MeshData copy = mesh;
  const std::vector<Matrix4> matrices = BoneMatrices(source, mesh);
  // Vertices without weights stay as they are.
  const size_t weighted = std::min(n, mesh.bone_weights.size());
  for (size_t j = 0; j < weighted; ++j) {
    ApplyBoneMatrix(mesh.bone_weights[j], matrices, copy.positions[j], copy.normals[j], copy.tangents[j],
                    mesh.positions[j], mesh.normals[j], mesh.tangents[j]);
  }

  // Each frame's offsets, posed with the vertex they move, less the posed vertex.
  copy.blend_shapes.clear();
  std::vector<Vector3> positions(n), normals(n), tangents(n);
  for (const BlendShape& shape : mesh.blend_shapes) {
    for (int k = 0; k < shape.FrameCount(); ++k) {
      const BlendShapeFrame frame = shape.Frame(k);
      for (size_t j = 0; j < n; ++j) {
        Vector3 position = mesh.positions[j] + At(frame.positions, j);
        Vector3 normal = mesh.normals[j] + At(frame.normals, j);
        Vector4 tangent = mesh.tangents[j] + Vector4(At(frame.tangents, j), 0);
        if (j < weighted) {
          ApplyBoneMatrix(mesh.bone_weights[j], matrices, position, normal, tangent, position, normal,
                          tangent);
        }
        // With one bone that doubles and then shifts by 5, a vertex at 1 with an offset of 0.1
        // poses to 7.2 against 7. The new offset is 0.2: the shift cancels and the scale stays.
        positions[j] = position - copy.positions[j];
        normals[j] = normal - copy.normals[j];
        tangents[j] = Vector3(tangent) - Vector3(copy.tangents[j]);
      }
      copy.AddBlendShapeFrame(shape.name, {frame.weight, positions, normals, tangents});
    }
  }

  // Without filters the pose is final, and weights would let the bones move it a second time. With
  // them, the weighted vertices look as baked only while their bones stand in the bind pose, where
  // ResetBones puts them.
  if (!boneFilters) {
    copy.bone_weights.clear();
  } else {
    RemapBones(source, *boneFilters, copy);
  }
  Ref<Mesh> baked = MakeAsset<Mesh>(std::move(copy));
  baked->SetName(mesh.Name());
  baked->bounds = mesh.bounds;
  return baked;
}

void FaceUtil::RemapBones(SkinnedMeshRenderer& source, const BoneSet& filters, MeshData& copy) {
  NewBones.clear();
  BoneIndexRemappings.clear();
  // A bone that stays takes its place in the compacted list, and its bind pose goes with it.
  std::vector<Matrix4> bind_poses;
  // With bones A, B, C and B filtered, the new list is A, C, and the indexes 0, 1, 2 become 0, 0,
  // 1. The renderer's own mesh still uses the old indexes, so bones and mesh agree again only once
  // the renderer has the baked mesh.
  for (size_t k = 0; k < source.bones.size(); ++k) {
    const int old_index = static_cast<int>(k);
    if (filters.contains(source.bones[k])) {
      BoneIndexRemappings[old_index] = 0;
      continue;
    }
    BoneIndexRemappings[old_index] = static_cast<int>(NewBones.size());
    NewBones.push_back(source.bones[k]);
    if (k < copy.bind_poses.size()) bind_poses.push_back(copy.bind_poses[k]);
  }
  if (NewBones.empty() || bind_poses.size() != NewBones.size()) {
    // Nothing is left to weight the vertices to.
    copy.bone_weights.clear();
    copy.bind_poses = bind_poses;
  } else {
    for (BoneWeights& vertex : copy.bone_weights) {
      for (uint16_t& bone : vertex.bones) {
        const auto found = BoneIndexRemappings.find(bone);
        bone = static_cast<uint16_t>(found == BoneIndexRemappings.end() ? 0 : found->second);
      }
    }
    copy.bind_poses = std::move(bind_poses);
  }
  source.bones = NewBones;
  NewBones.clear();
  BoneIndexRemappings.clear();
}

void FaceUtil::SetTransformMatrix(SceneObject& trans, const Matrix4& m) {
  trans.SetPosition(Vector3(m[3]));
  trans.SetRotation(RotationOf(m));
  trans.SetLocalScale(kOne);
  const Vector3 inherited = trans.Parent() ? trans.Parent()->LossyScale() : kOne;
  // The parent's scale is divided out: a matrix scale of 2 under a parent of 4 gives 0.5. Where
  // the parent's scale is zero the quotient is not finite, and mix picks 0 instead.
  trans.SetLocalScale(glm::mix(LossyScaleOf(m) / inherited, kZero, glm::equal(inherited, kZero)));
}

std::pair<Vector3, Quaternion> FaceUtil::GetBindPoseBonePositionRotation(const Matrix4& skinMatrix,
                                                                         const Matrix4& boneMatrix,
                                                                         const SceneObject& bone) {
  const Matrix4 m = skinMatrix * glm::inverse(boneMatrix);
  const Vector3 x(m[0]), y(m[1]), z(m[2]), translation(m[3]);
  const float z_length = Length(z);
  const Vector3 position =
      z_length > 0 ? translation * (std::abs(bone.LossyScale().z) / z_length) : translation;
  // A negative triple product means an odd number of mirrored axes, which no rotation can express;
  // forward and up are then both reversed.
  const bool mirrored = Dot(Cross(x, y), z) < 0;
  return {position, mirrored ? LookRotation(-z, -y) : LookRotation(z, y)};
}

void FaceUtil::ResetBones(SkinnedMeshRenderer& skin, const BoneSet* exclude) {
  if (!skin.mesh) return;
  const Matrix4& to_world = skin.Object().LocalToWorld();
  const auto& bind_poses = skin.mesh->bind_poses;
  for (size_t i = 0; i < std::min(skin.bones.size(), bind_poses.size()); ++i) {
    const Handle<SceneObject>& bone = skin.bones[i];
    if (!bone || Excluded(exclude, bone)) continue;
    // The inverse bind pose is where the bone stood in mesh space when it was bound. With the bone
    // back there, its matrix in BoneMatrices comes to identity, unless the pose holds mirroring or
    // shear.
    SetTransformMatrix(*bone, to_world * glm::inverse(bind_poses[i]));
  }
}

}  // namespace qx
