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
  // One frame of the fade.
  void OnUpdate();

  Ref<Material> Mat;
  float ColorSpeed;  // The share of the remaining difference that a second covers.
  bool IsApplyBaseColor = false;

 private:
  bool BaseColorIsInit = false;
  // The material's stamp just after it was given the present colour; none while it has not been.
  uint64_t painted_stamp_ = kNotPainted;
  Color CurrentBaseColor, DestBaseColor;

  static constexpr uint64_t kNotPainted = UINT64_MAX;  // No stamp is ever as large.

 public:
  Handle<SkinnedMeshRenderer> Render;
  qx::PartType PartType = qx::PartType::None;
  int FatBlendIndex = -1, ThinBlendIndex = -1;
};

}  // namespace avatar
}  // namespace qx
