/*
 * Checks the grouping of instanced copies by mesh and material, and the reading of a texture back
 * from the GPU. Copies are added and removed by id within a group; a culling pass then gathers
 * those to draw, and drawing uses them up. A texture request is started, polled over frames and
 * handed to the lookup. Both parts rest on static state, which the tests clear or switch back at
 * their end.
 */
#include "engine/graphics/command_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "render/instances/batching/asset_instance_batcher_proxy.h"
#include "render/instances/batching/batched_group_render.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using InstanceGroups = EngineTest;

TEST_F(InstanceGroups, KeepEachPairOfMeshAndMaterialApartAndDropRemovedCopies) {
  const std::array meshes{Mesh::Of(Primitive::Cube), Mesh::Of(Primitive::Quad)};
  // Both materials use the same shader, so the groups must tell them apart as objects.
  const std::array materials{MakeAsset<Material>(Shader::BuiltIn("lit")),
                             MakeAsset<Material>(Shader::BuiltIn("lit"))};
  int id = 0;
  for (const auto& mesh : meshes) {
    for (const auto& material : materials) BatchedGroupRender::AddRender(++id, 0, mesh, material, Matrix4(1));
  }
  // The ids run over the pairs in order: 1 is the cube with the first material and 4 the quad with
  // the second. Removing 1 under the quad's pair must therefore leave it alone.
  BatchedGroupRender::RemoveRender(1, meshes[1], materials[1]);  // Not in that group.
  BatchedGroupRender::RemoveRender(4, meshes[1], materials[1]);
  BatchedGroupRender::RemoveRender(9, Mesh::Of(Primitive::Sphere), materials[0]);
  BatchedGroupRender::UpdateThreadCulling();
  EXPECT_EQ(BatchedGroupRender::CountToRender(), 3u);
  // Drawing empties the gathered list, so a new culling pass has to fill it from the groups again.
  BatchedGroupRender::UpdateBatchedRenders();
  EXPECT_EQ(BatchedGroupRender::CountToRender(), 0u);
  BatchedGroupRender::UpdateThreadCulling();
  EXPECT_EQ(BatchedGroupRender::CountToRender(), 3u) << "a removal holds for good";
  BatchedGroupRender::DestoryBatchedRenders();
}

TEST_F(InstanceGroups, ReadBackOneChannelTexturesAtMostTwiceASecond) {
  AsyncGPUTextureRequest reader;
  const auto target = MakeAsset<RenderTexture>(TargetSpec{8, 4, TargetFormat::R8});
  CommandList fill;
  fill.SetTarget(target);
  fill.ClearTarget(kWhite);
  fill.Run();
  bool black = false;
  // The false return means that there is no data yet; the answer itself goes into black, which
  // comes out true for this white target.
  reader.AsyncRequest(target, 10);
  EXPECT_FALSE(reader.GetColorBlack(kZero, {0.1f, 0.1f, 0, 0}, black)) << "switched off";

  AsyncGPUTextureRequest::EnableAsyncGPU = true;
  reader.AsyncRequest(target, 10);
  reader.AsyncRequest(target, 10.2f);  // One at a time.
  // The copy takes some frames to arrive, so the poll, the hand-over and the lookup are tried in
  // that order until all three succeed. The time passed in stays within half a second of the first
  // request.
  ASSERT_TRUE(StepUntil([&] {
    reader.UpdateRquest(10.3f);
    return reader.ThreadUpdateRequest() && reader.GetColorBlack(kZero, {0.1f, 0.1f, 0, 0}, black);
  }));
  EXPECT_TRUE(black);
  // Far off the mapped square, the edge's texel answers.
  EXPECT_TRUE(reader.GetColorBlack({-500, 0, 900}, {0.1f, 0.1f, 0, 0}, black));
  EXPECT_TRUE(black);
  // The switch is static and would otherwise stay on for later tests.
  AsyncGPUTextureRequest::EnableAsyncGPU = false;
}

}  // namespace
}  // namespace qx
