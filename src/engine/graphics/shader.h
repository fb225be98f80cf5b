#pragma once

#include "engine/graphics/property_block.h"

namespace qx {

// Lower queues are drawn first. Those up to kLastOpaqueQueue are drawn from near to far and before the sky,
// the others from far to near and after it.
constexpr int kOpaqueQueue = 2000, kCutoutQueue = 2450, kLastOpaqueQueue = 2500, kTransparentQueue = 3000;

// The values of the properties "_Blend", "_Cull" and "_ZTest". The other render states are "_ZWrite" and
// "_ColorWrite", each 0 or 1.
enum class BlendMode { Off, Alpha, Additive, Multiply, Premultiplied, Max };
enum class CullMode { Off, Front, Back };
enum class DepthTest { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// One GLSL ES file that holds all stages, passes and variants; docs/graphics.md tells how to write one. A
// variant is compiled when it is first drawn with.
class Shader : public Asset {
 public:
  struct Pass {
    std::string name;
    PropertyBlock state;  // Wins over the material's.
  };

  // "#ifdef HAS_MainTex" asks whether "_MainTex" is set to anything but its default.
  static constexpr std::string_view kHasTexture = "HAS_";

  // Throws on a malformed directive or a missing include.
  explicit Shader(std::string_view text);

  // "lit", "unlit", "particle", "terrain", "canvas", "blit" or "sky"; missing for any other name.
  static Ref<Shader> BuiltIn(std::string_view name);

  // -1 if there is none of that name.
  int FindPass(std::string_view name) const;

  std::string source;  // With its includes, without its directives.
  std::vector<Pass> passes;
  std::vector<std::pair<std::string, PropertyId>> keywords;
  PropertyBlock defaults;
  int queue = kOpaqueQueue;
  // The passes that cameras draw, or -1: "Forward", "Shadow", and one whose name ends in "DepthOnly".
  int forward_pass = -1, shadow_pass = -1, depth_pass = -1;
  mutable GpuCopy gpu;

 private:
  void Read(std::string_view text);
  void ReadDirective(std::span<const std::string_view> words);
};

}  // namespace qx
