#include "engine/animation/clip_loader.h"

#include "engine/animation/animation_clip.h"
#include "engine/graphics/model.h"
#include "engine/reflection/declare.h"

namespace qx {

// What a "*.clip.json" holds.
struct ClipDescription {
  Ref<AnimationClip> source;
  bool loops = false;
  std::vector<ClipEvent> events;
  std::vector<ClipCurve> curves;
};

QX_TYPE(ClipDescription) {
  type.Field("source", &ClipDescription::source).Field("loops", &ClipDescription::loops);
  type.Field("events", &ClipDescription::events).Field("curves", &ClipDescription::curves);
}

namespace {

constexpr float kFramesPerSecond = 30;  // At least; an animation with denser keys keeps as many frames.
// Of all tracks together, each frame's counted in the whole groups of four that the clip keeps: about four
// minutes of a 67-bone figure. A file that asks for more is refused before anything is made for it.
constexpr size_t kMaxKeys = 500'000;

void Sample(const Model::Channel& channel, float time, BonePose& pose) {
  const std::vector<float>& times = channel.times;
  const size_t after =
      std::min<size_t>(std::ranges::upper_bound(times, time) - times.begin(), times.size() - 1);
  const size_t before = after > 0 && times[after] > time ? after - 1 : after;
  const float blend = channel.stepped ? 0 : InverseLerp(times[before], times[after], time);
  const Vector4 &a = channel.values[before], &b = channel.values[after];
  if (channel.target == Model::Channel::Target::Rotation) {
    pose.rotation =
        Slerp(Normalized(Quaternion(a.w, a.x, a.y, a.z)), Normalized(Quaternion(b.w, b.x, b.y, b.z)), blend);
  } else {
    (channel.target == Model::Channel::Target::Position ? pose.position : pose.scale) = Lerp(a, b, blend);
  }
}

// A node with any channel becomes a track. What it has no channel for stays as the model rests.
Ref<AnimationClip> Resample(const Model& model, const Model::Animation& animation) {
  std::map<int, size_t> tracks;
  std::vector<size_t> track_of_channel;
  std::vector<std::string> bones;
  std::vector<BonePose> rest;
  float length = 0;
  size_t frames = 1;
  for (const Model::Channel& channel : animation.channels) {
    if (channel.times.empty() || channel.times.size() != channel.values.size())
      throw Error("a channel lacks keys");
    length = std::max(length, channel.times.back());
    frames = std::max(frames, channel.times.size());
    const Model::Node& node = model.nodes.at(channel.node);
    const auto [track, added] = tracks.try_emplace(channel.node, bones.size());
    track_of_channel.push_back(track->second);
    if (!added) continue;
    bones.push_back(node.name);
    rest.push_back({node.position, node.rotation, node.scale});
  }
  frames = std::max<size_t>(frames, RoundToInt<uint32_t>(length * kFramesPerSecond) + size_t{1});
  if (frames * ((bones.size() + 3) / 4 * 4) > kMaxKeys) throw Error("the animation is too long");

  std::vector<BonePose> keys;
  for (size_t frame = 0; frame < frames; ++frame) {
    const auto pose = keys.insert(keys.end(), rest.begin(), rest.end());
    const float time = length * InverseLerp(0, static_cast<float>(frames - 1), static_cast<float>(frame));
    for (size_t channel = 0; channel < animation.channels.size(); ++channel)
      Sample(animation.channels[channel], time, pose[track_of_channel[channel]]);
  }
  const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
  clip->SetKeys(bones, std::move(keys), length);
  return clip;
}

Ref<Asset> LoadFromModel(AssetFile& file) {
  const Ref<Model> model = Model::Of(file);
  for (const Model::Animation& animation : model->animations) {
    if (file.part.empty() || animation.name == file.part) return Resample(*model, animation);
  }
  throw Error("there is no such animation");
}

Ref<Asset> LoadDescribed(AssetFile& file) {
  ClipDescription description;
  LoadFields(TypeOf<ClipDescription>(), &description, file.ReadJson(), file);
  // Without a source it is a clip of no bones and no length.
  const Ref<AnimationClip> clip = MakeAsset<AnimationClip>();
  if (description.source) clip->CopyKeys(*description.source);
  clip->loops = description.loops;
  clip->curves = std::move(description.curves);
  clip->SetEvents(std::move(description.events));
  return clip;
}

}  // namespace

void RegisterClipLoaders() {
  RegisterAssetLoader(".clip.json", TypeOf<AnimationClip>(), LoadDescribed);
  RegisterAssetLoader(".glb", TypeOf<AnimationClip>(), LoadFromModel);
}

}  // namespace qx
