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
class BlendShape {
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

  Handle<SkinnedMeshRenderer> Render;
  Ref<Material> Mat;
  qx::PartType PartType = qx::PartType::None;
  float ColorSpeed;  // The share of the remaining difference that a second covers.
  int FatBlendIndex = -1, ThinBlendIndex = -1;
  bool IsApplyBaseColor = false;

 private:
  bool BaseColorIsInit = false;
  Color CurrentBaseColor, DestBaseColor;
};

}  // namespace avatar
}  // namespace qx
