/*
 * Fills a render texture by dispatching a compute kernel over it. Parameters and target are
 * gathered in one material, which Dispatch then runs with as many thread groups as the resolution
 * calls for. The cube variant swaps in a target with slices and a deeper dispatch, and can copy a
 * single layer out for viewing.
 */
#include "core/tools/compute_texture.h"

#include "engine/graphics/command_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

void Run(const Ref<Material>& inputs, std::string_view kernel, const Vector3Int& groups) {
  CommandList commands;
  commands.Dispatch(inputs, kernel, groups);
  commands.Run();
}

}  // namespace

// The target itself is not registered as a field; CreateRenderTexture makes it.
QX_TYPE(ComputeTexture::ComputeRWTexture) { type.Field("name", &ComputeTexture::ComputeRWTexture::name); }
QX_TYPE(ComputeTexture::ComputeParameterFloat) {
  using Parameter = ComputeTexture::ComputeParameterFloat;
  type.Field("name", &Parameter::name).Field("value", &Parameter::value);
}
QX_TYPE(ComputeTexture, Component) {
  type.Field("assetName", &ComputeTexture::assetName).Field("kernelName", &ComputeTexture::kernelName);
  type.Field("rwTexture", &ComputeTexture::rwTexture).Field("parameters", &ComputeTexture::parameters);
  type.Field("squareResolution", &ComputeTexture::squareResolution);
  type.Field("computeThreads", &ComputeTexture::computeThreads)
      .Field("computeShader", &ComputeTexture::computeShader);
}
QX_TYPE(ComputeTexture3D, ComputeTexture) {
  type.Field("texture3DSlicer", &ComputeTexture3D::texture3DSlicer);
}

// Made from computeShader at first use and then kept, so what SetParameters and SetTexture store
// is still there when Dispatch runs.
Material& ComputeTexture::Inputs() {
  if (!inputs_) inputs_ = MakeAsset<Material>(computeShader);
  return *inputs_;
}

void ComputeTexture::CreateRenderTexture() {
  rwTexture.rt =
      MakeAsset<RenderTexture>(TargetSpec{squareResolution, squareResolution, TargetFormat::Rgba8, true});
}

void ComputeTexture::SetParameters() {
  for (const auto& [name, value] : parameters) Inputs().SetFloat(std::string_view(name), value);
}

// Binds the target that rwTexture holds at this moment; after another CreateRenderTexture it has
// to be called again.
void ComputeTexture::SetTexture() { Inputs().SetTexture(std::string_view(rwTexture.name), rwTexture.rt); }

void ComputeTexture::Dispatch(int layers) {
  // The thread counts are divisors below, so a zero must not get past this line.
  if (std::min({computeThreads.x, computeThreads.y, computeThreads.z}) < 1)
    throw Error("a thread group needs at least one thread along each axis");
  // A flat texture takes one group in depth whatever computeThreads.z is. For a cube of 64 with
  // thread groups of 8, 8 and 4, the dispatch is 8 by 8 by 16 groups.
  const int deep = layers > 1 ? layers / computeThreads.z : 1;
  Run(Inputs(), kernelName, {squareResolution / computeThreads.x, squareResolution / computeThreads.y, deep});
}

Ref<Texture> ComputeTexture::ConvertFromRenderTexture(const RenderTexture& target) {
  return MakeAsset<Texture>(target.Read());
}

// Has as many slices as texels along a side, matching the layer count that GenerateTexture passes
// to Dispatch.
void ComputeTexture3D::CreateRenderTexture() {
  rwTexture.rt = MakeAsset<RenderTexture>(
      TargetSpec{.width = squareResolution, .height = squareResolution, .slices = squareResolution});
}

Ref<RenderTexture> ComputeTexture3D::Copy3DSliceToRenderTexture(int layer) const {
  const auto slice = MakeAsset<RenderTexture>(TargetSpec{squareResolution, squareResolution});
  slice->wrap = TextureWrap::Clamp;
  // A material of its own leaves the inputs of the main kernel untouched. The names set on it must
  // match the variables of texture3DSlicer.
  const auto inputs = MakeAsset<Material>(texture3DSlicer);
  inputs->SetTexture("noise", rwTexture.rt);
  inputs->SetInt("layer", layer);
  inputs->SetTexture("Result", slice);
  // One group per texel of the slice: computeThreads describes the main kernel and plays no part
  // here.
  Run(inputs, "CSMain", {squareResolution, squareResolution, 1});
  return slice;
}

}  // namespace qx
