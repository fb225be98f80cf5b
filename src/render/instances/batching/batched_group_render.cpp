/*
 * Keeps one group for each pair of mesh and material, with all its registered copies beside the
 * shorter list of those in view. AddRender and RemoveRender first wait for the worker thread,
 * since UpdateThreadCulling walks and edits the same lists there. Culling drops removed copies and
 * fills RenderMatrixs, which UpdateBatchedRenders draws and empties. The two must alternate,
 * because a second culling without a draw between would list the visible copies twice.
 */
#include "render/instances/batching/batched_group_render.h"

#include "core/services/worker_thread_queue.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/scene/scene_object.h"
#include "render/view/camera_helper.h"

namespace qx {
namespace {

// Each copy is tested as a sphere of this radius around the translation in its matrix.
constexpr float kCullRadius = 1.5f;

}  // namespace

std::vector<BatchedGroupRender::BatchedRenderType>& BatchedGroupRender::BatchedRenders() {
  static auto& groups = *new std::vector<BatchedRenderType>;
  return groups;
}

// Groups are told apart by their mesh and material themselves, so that no two pairs can share a group.
BatchedGroupRender::BatchedRenderType* BatchedGroupRender::Find(const Ref<Mesh>& mesh,
                                                                const Ref<Material>& material) {
  // The pointer leads into the vector, so it holds only until a group is added or the list is
  // cleared.
  for (BatchedRenderType& group : BatchedRenders()) {
    if (group.RenderMesh == mesh && group.RenderMaterial == material) return &group;
  }
  return nullptr;
}

void BatchedGroupRender::AddRender(int InstanceID, int Layer, const Ref<Mesh>& RenderMesh,
                                   const Ref<Material>& RenderMaterial, const Matrix4& RenderMatrix, float) {
  if (!RenderMesh || !RenderMaterial) return;
  WorkerThreadQueue::WaitForFinish();
  BatchedRenderType* group = Find(RenderMesh, RenderMaterial);
  if (!group) {
    group = &BatchedRenders().emplace_back();
    group->RenderMesh = RenderMesh;
    group->RenderMaterial = RenderMaterial;
  }
  // The layer belongs to the group, as one instanced draw has one layer, so the last copy
  // registered sets it for all.
  group->Layer = Layer;
  group->AllRenderMatrixs.push_back(RenderMatrix);
  group->AllRenderIds.push_back(InstanceID);
}

void BatchedGroupRender::AddRender(int InstanceID, int Layer, const Ref<Mesh>& RenderMesh,
                                   const Ref<Material>& RenderMaterial, const Vector3& WorldPos,
                                   const Quaternion& Rotate, const Vector3& Scale, float MeshMaxSize) {
  AddRender(InstanceID, Layer, RenderMesh, RenderMaterial, Compose(WorldPos, Rotate, Scale), MeshMaxSize);
}

void BatchedGroupRender::AddRender(int InstanceID, int Layer, const Ref<Mesh>& RenderMesh,
                                   const Ref<Material>& RenderMaterial, const SceneObject& RenderTransform,
                                   float MeshMaxSize) {
  AddRender(InstanceID, Layer, RenderMesh, RenderMaterial, RenderTransform.LocalToWorld(), MeshMaxSize);
}

void BatchedGroupRender::RemoveRender(int InstanceID, const Ref<Mesh>& RenderMesh,
                                      const Ref<Material>& RenderMaterial) {
  WorkerThreadQueue::WaitForFinish();
  // The id only waits in RemoveIds until the next culling. A pair without a group leaves nothing
  // to do.
  if (BatchedRenderType* group = Find(RenderMesh, RenderMaterial)) group->RemoveIds.insert(InstanceID);
}

void BatchedGroupRender::UpdateThreadCulling() {
  for (BatchedRenderType& group : BatchedRenders()) {
    // From the back, so that an erase shifts only entries already looked at. Both lists lose the
    // same index, which keeps each id beside its matrix.
    for (size_t i = group.AllRenderMatrixs.size(); i-- > 0;) {
      if (group.RemoveIds.contains(group.AllRenderIds[i])) {
        group.AllRenderMatrixs.erase(group.AllRenderMatrixs.begin() + static_cast<ptrdiff_t>(i));
        group.AllRenderIds.erase(group.AllRenderIds.begin() + static_cast<ptrdiff_t>(i));
      } else if (CameraHelper::IsSphereInteractLeftRight(Vector3(group.AllRenderMatrixs[i][3]),
                                                         kCullRadius)) {
        group.RenderMatrixs.push_back(group.AllRenderMatrixs[i]);
      }
    }
    // Ids that matched no copy are dropped too, so they cannot remove one registered under the
    // same number later.
    group.RemoveIds.clear();
  }
}

void BatchedGroupRender::UpdateBatchedRenders() {
  for (BatchedRenderType& group : BatchedRenders()) {
    // A group whose copies are all gone or out of view stays in the list, and is passed over here.
    if (!group.RenderMatrixs.empty())
      Graphics::DrawInstanced(group.RenderMesh, group.RenderMaterial, group.RenderMatrixs,
                              {.layer = group.Layer});
    group.RenderMatrixs.clear();
  }
}

void BatchedGroupRender::DestoryBatchedRenders() { BatchedRenders().clear(); }

size_t BatchedGroupRender::CountToRender() {
  size_t count = 0;
  for (const BatchedRenderType& group : BatchedRenders()) count += group.RenderMatrixs.size();
  return count;
}

}  // namespace qx
