#pragma once

#include "engine/assets/asset.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class Material;
class RenderTexture;
class Shader;
class Texture;

// An authoring tool that fills a square texture with a compute kernel. Call CreateRenderTexture,
// SetParameters, SetTexture and GenerateTexture, in that order.
class ComputeTexture : public Component {
 public:
  struct ComputeRWTexture {
    std::string name;  // The kernel's image variable.
    Ref<RenderTexture> rt;
  };
  struct ComputeParameterFloat {
    std::string name;
    float value = 0;
  };

  virtual void CreateRenderTexture();
  void SetParameters();
  void SetTexture();
  virtual void GenerateTexture() { Dispatch(1); }
  static Ref<Texture> ConvertFromRenderTexture(const RenderTexture& target);

  std::string assetName, kernelName;
  ComputeRWTexture rwTexture;
  int squareResolution = 0;
  std::vector<ComputeParameterFloat> parameters;
  Vector3Int computeThreads{1, 1, 1};  // The size of the kernel's thread groups.
  Ref<Shader> computeShader;

 protected:
  void Dispatch(int layers);

 private:
  Material& Inputs();
  Ref<Material> inputs_;
};

// The same for a cube.
class ComputeTexture3D : public ComputeTexture {
 public:
  void CreateRenderTexture() override;
  void GenerateTexture() override { Dispatch(squareResolution); }
  Ref<RenderTexture> Copy3DSliceToRenderTexture(int layer) const;

  Ref<Shader> texture3DSlicer;
};

}  // namespace qx
