#pragma once

#include "engine/assets/asset.h"
#include "engine/graphics/gpu_copy.h"
#include "engine/graphics/image.h"

namespace qx {

enum class TextureFilter { Point, Linear };
enum class TextureWrap { Repeat, Clamp, Mirror };

// How one draw samples a texture, over what the texture asks for. Others who draw the same texture keep its
// own sampling.
struct SamplingOverride {
  bool clamped = false;      // At its edges, whatever its wrap.
  bool full_detail = false;  // From its full-size level, whatever the texture limit.
};

class RenderTexture;

// An image for shaders to sample. Colours are used as they are stored, without conversion.
class Texture : public Asset {
 public:
  Texture(int width, int height, Color32 fill = {0, 0, 0, 0}) : Texture(Image(width, height, fill)) {}
  explicit Texture(Image image);

  static const Ref<Texture>& White();
  static const Ref<Texture>& Black();  // All four channels are 0.

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whoever writes to them, or replaces them by an image of another size, calls Apply afterwards. Render
  // textures and arrays have none.
  Image& Pixels() { return image_; }
  const Image& Pixels() const { return image_; }
  void Apply();
  uint32_t Version() const { return version_; }

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = false;  // On for those loaded from files.
  mutable GpuCopy gpu;

  // The render texture whose depth buffer this samples, for a view made by RenderTexture::Depth.
  const RenderTexture* DepthOf() const { return depth_of_; }

 protected:
  explicit Texture(Vector2Int size) : width_(size.x), height_(size.y) {}
  void OnDestroy() override;

  int width_ = 0, height_ = 0;
  const RenderTexture* depth_of_ = nullptr;  // Its owner.

 private:
  Image image_;
  uint32_t version_ = 0;
};

// Textures of one size as the layers of a sampler2DArray, from "*.asset.json".
class TextureArray : public Texture {
 public:
  TextureArray() : Texture(Vector2Int(0)) { mipmaps = true; }
  explicit TextureArray(std::vector<Ref<Texture>> textures);
  void OnLoaded() override;

  std::vector<Ref<Texture>> layers;
};

enum class TargetFormat { Rgba8, R8, RgbaHalf };

struct TargetSpec {
  bool operator==(const TargetSpec&) const = default;

  int width = 1, height = 1;
  TargetFormat format = TargetFormat::Rgba8;
  bool depth_buffer = false;
  int slices = 0;  // Above 0 it is a 3D texture, which only compute programs can write.
};

// What cameras, command lists and compute programs draw into. It starts as transparent black.
class RenderTexture : public Texture {
 public:
  explicit RenderTexture(const TargetSpec& spec);

  // From a pool, with any content. It returns there when the last Ref to it goes.
  static Ref<RenderTexture> Temporary(const TargetSpec& spec);
  // Whether the driver can draw into the format. Half floats need an extension of OpenGL ES 3.1.
  static bool CanDrawInto(TargetFormat format);

  const TargetSpec& Spec() const { return spec_; }
  // Waits for the driver. Only for two-dimensional targets with eight bits a channel.
  Image Read() const;
  // Its depth buffer for shaders to sample, from 0 at the near plane to 1 at the far one, unfiltered. It is
  // made once and lasts as long as the target. Not for a target without a depth buffer.
  const Ref<Texture>& Depth() const;

 private:
  TargetSpec spec_;
  mutable Ref<Texture> depth_;
};

}  // namespace qx
