#pragma once

#include <unordered_set>

#include "engine/assets/asset.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"

namespace qx {

class Material;
class Mesh;
class SceneObject;

// Loose copies of meshes, drawn instanced by mesh and material. The render task culls each group against the
// view, and the next frame draws what passed.
class BatchedGroupRender {
 public:
  // The forms of registering one copy. Each waits for the render task.
  static void AddRender(int InstanceID, int Layer, const Ref<Mesh>& RenderMesh,
                        const Ref<Material>& RenderMaterial, const Matrix4& RenderMatrix,
                        float MeshMaxSize = 0);
  static void AddRender(int InstanceID, int Layer, const Ref<Mesh>& RenderMesh,
                        const Ref<Material>& RenderMaterial, const Vector3& WorldPos,
                        const Quaternion& Rotate, const Vector3& Scale, float MeshMaxSize = 0);
  // Where the object stands now; the copy does not follow it afterwards.
  static void AddRender(int InstanceID, int Layer, const Ref<Mesh>& RenderMesh,
                        const Ref<Material>& RenderMaterial, const SceneObject& RenderTransform,
                        float MeshMaxSize = 0);
  // Every copy of that id leaves its group at the next culling.
  static void RemoveRender(int InstanceID, const Ref<Mesh>& RenderMesh, const Ref<Material>& RenderMaterial);

  static void UpdateThreadCulling();  // The render task's.
  static void UpdateBatchedRenders();
  static void DestoryBatchedRenders();

  // For tests: the copies that passed the last culling, of every group.
  static size_t CountToRender();

 private:
  struct BatchedRenderType {
    int Layer = 0;
    Ref<Mesh> RenderMesh;
    Ref<Material> RenderMaterial;
    std::vector<Matrix4> RenderMatrixs, AllRenderMatrixs;
    std::vector<int> AllRenderIds;  // Beside AllRenderMatrixs.
    std::unordered_set<int> RemoveIds;
  };

  static BatchedRenderType* Find(const Ref<Mesh>& mesh, const Ref<Material>& material);
  static std::vector<BatchedRenderType>& BatchedRenders();
};

}  // namespace qx
