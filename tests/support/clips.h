#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/base/bytes.h"
#include "engine/graphics/model.h"

namespace qx {

// A clip in which each of `bones` slides along x, so that a bone's position tells time and weight.
inline Ref<AnimationClip> SlideClip(const std::vector<std::string>& bones, float from, float to,
                                    float length = 1, bool loops = false) {
  std::vector<BonePose> keys(bones.size(), {{from, 0, 0}});
  keys.resize(2 * bones.size(), {{to, 0, 0}});
  const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
  clip->SetKeys(bones, std::move(keys), length);
  clip->loops = loops;
  return clip;
}

// The same for the bone "Hips", as a model file with the animation "Slide".
inline std::string SlideModel(float from, float to, float length = 1) {
  Model model;
  model.nodes = {{.name = "Hips"}};
  model.animations = {
      {"Slide", {{0, Model::Channel::Target::Position, {0, length}, {{from, 0, 0, 0}, {to, 0, 0, 0}}}}}};
  return std::string(AsText(model.Encode()));
}

}  // namespace qx
