#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "render/instances/batching/batched_group_render.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using InstanceGroups = EngineTest;

TEST_F(InstanceGroups, KeepEachPairOfMeshAndMaterialApartAndDropRemovedCopies) {
  const std::array meshes{Mesh::Of(Primitive::Cube), Mesh::Of(Primitive::Quad)};
  const std::array materials{MakeAsset<Material>(Shader::BuiltIn("lit")),
                             MakeAsset<Material>(Shader::BuiltIn("lit"))};
  int id = 0;
  for (const auto& mesh : meshes) {
    for (const auto& material : materials) BatchedGroupRender::AddRender(++id, 0, mesh, material, Matrix4(1));
  }
  BatchedGroupRender::RemoveRender(1, meshes[1], materials[1]);  // Not in that group.
  BatchedGroupRender::RemoveRender(4, meshes[1], materials[1]);
  BatchedGroupRender::RemoveRender(9, Mesh::Of(Primitive::Sphere), materials[0]);
  BatchedGroupRender::UpdateThreadCulling();
  EXPECT_EQ(BatchedGroupRender::CountToRender(), 3u);
  BatchedGroupRender::UpdateBatchedRenders();
  EXPECT_EQ(BatchedGroupRender::CountToRender(), 0u);
  BatchedGroupRender::UpdateThreadCulling();
  EXPECT_EQ(BatchedGroupRender::CountToRender(), 3u) << "a removal holds for good";
  BatchedGroupRender::DestoryBatchedRenders();
}

}  // namespace
}  // namespace qx
