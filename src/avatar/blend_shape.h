#pragma once

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace qx {

class Material;
class SkinnedMeshRenderer;

enum class PartType { None, Head, Eye, EyeBrow, EyeLash, Upper, Lower, Hair, Hand, Foot };

// Beside a part's renderer: says which part of the body it shows.
class BlendShapeInfo : public Component {
 public:
  qx::PartType PartType = qx::PartType::None;
};

// The plain name is that of a mesh's shapes.
namespace avatar {

// The build and the skin of one of an avatar's meshes. It works on the renderer's shared material.
// Every frame's fade reads one cache line of it: the fields that it needs come first.
class alignas(64) BlendShape {
 public:
  BlendShape(SkinnedMeshRenderer& renderer, float color_speed);

  void UpdatePartType();
  // From -1, the thinnest, to 1, the fattest.
  void UpdateBlendShape(float fat_thinness);
  void UpdateSkinBlend(float skinness);
  // The first colour shows at once, and later ones fade in.
  void UpdateBaseColor(const Color& color);
  void UpdateSkinColor(const Color& color, const Color& deep_color, float skinness);
  void UpdateSkinDeepColor(const Color& deep_color);
  // One frame of the fade. True if it changed nothing: then a frame as long changes nothing either, as long
  // as no one changes the entry or a watched property block.
  bool OnUpdate();

 private:
  Color CurrentBaseColor, DestBaseColor;
  // The material that was seen to hold the present colour while the watched blocks' count stood here; none if
  // it has not been since the colour last changed without a write.
  const Material* painted_ = nullptr;
  uint64_t painted_count_ = 0;

 public:
  float ColorSpeed;  // The share of the remaining difference that a second covers.
  bool IsApplyBaseColor = false;

 private:
  bool BaseColorIsInit = false;

 public:
  Ref<Material> Mat;  // Its address ends the first line, where the fade reads it.
  Handle<SkinnedMeshRenderer> Render;
  qx::PartType PartType = qx::PartType::None;
  int FatBlendIndex = -1, ThinBlendIndex = -1;

 private:
  uint64_t painted_stamp_ = 0;  // The material's stamp then.
};

}  // namespace avatar
}  // namespace qx
