#include "engine/animation/pose_graph.h"

#include <bit>

#include "engine/base/error.h"
#include "engine/base/prefetch.h"

namespace qx {
namespace {

// How many clips of one layer are usually weighted at once, in a cross-fade of blend trees.
constexpr size_t kTypicalClips = 16;
// Lets a start count an event that lies exactly on it.
constexpr float kStartMargin = 1e-4f;

// Whether playing from `from` (not included) to `to` passes the event, in either direction.
bool Crosses(const AnimationClip& clip, const ClipEvent& event, float from, float to) {
  float at = event.time;
  if (clip.loops && clip.Length() > 0) {
    const float loops = (to - at) / clip.Length();
    at += (to >= from ? std::floor(loops) : std::ceil(loops)) * clip.Length();
  }
  return to >= from ? from < at && at <= to : to <= at && at < from;
}

}  // namespace

// What a graph works on while it evaluates: the clips of a layer that count, the pose as it builds up, and
// the sums of a layer's clips. It holds nothing from one evaluation to the next, so graphs share one, and it
// stays in the cache from one animator to the next.
struct PoseGraph::Workspace {
  // Fills `pose` with the rest pose, if it is not filled yet.
  void StartFromRest(Rig& rig);
  // Brings in the rest pose of the slots past those that it has.
  void Extend(std::span<const BonePose> rest) {
    pose.resize((rest.size() + 3) / 4);
    for (; bones < rest.size(); ++bones) SetLane(pose[bones / 4], bones % 4, PoseOfBone(rest[bones]));
    for (size_t padding = bones; padding % 4 != 0; ++padding)
      SetLane(pose[padding / 4], padding % 4, kRestingLane);
  }

  std::vector<WeightedClip> clips;
  std::vector<ClipLanes> lanes;  // Of `clips`, when they are blended one group of slots at a time.
  std::vector<PoseLanes> pose;   // By group of four slots.
  size_t bones = 0;              // The slots in `pose`.
  // While no layer has laid anything on the rest pose, `pose` is not filled: the first layer reads the rest
  // pose where the rig keeps it.
  bool is_rest = false;
  // Whether the last layer has written the bones already, and only their marks are left.
  bool is_applied = false;
  std::vector<SumLanes> sums;  // Empty again after each layer.
  std::vector<BonePose> flat;  // The pose one slot after another, for additive layers.
  bool is_busy = false;
};

PoseGraph::Workspace& PoseGraph::SharedWorkspace() {
  static auto& workspace = *new Workspace;
  return workspace;
}

PoseNode::~PoseNode() {
  if (parent_) parent_->Disconnect(parent_input_);
}

// Its slots are found when it first plays, which may be long after it was made.
ClipNode::ClipNode(Ref<AnimationClip> clip) : clip_(std::move(clip)) {
  if (!clip_) return;
  slots_.reserve(clip_->Bones().size());
  groups_.reserve(clip_->GroupCount());
  shared_slots_.Reserve(clip_->Bones().size());
}

void ClipNode::Advance(const Step& step, float weight) {
  if (!std::exchange(time_was_set_, false)) time_ += step.seconds * speed_;
  if (!clip_) return;

  // A clip that joins in mid-flight, or is sent back against its direction, has only played for this frame.
  const bool starts = std::exchange(is_starting_, false) || (time_ - reported_time_) * speed_ < 0;
  if (starts) {
    reported_time_ = time_ - step.seconds * speed_ - std::copysign(kStartMargin, speed_);
    if (time_ >= 0) reported_time_ = std::max(reported_time_, -kStartMargin);
  }

  const bool counts = weight > 0 && std::isfinite(weight);
  if (counts) {
    step.clips.push_back({this, weight});
    ListEvents(reported_time_, time_, step.events);
  }
  // A cross-fade begins with weight 0, so the events of the first frame wait for the second.
  if (counts || !starts) reported_time_ = time_;
}

void ClipNode::ListEvents(float from, float to, std::vector<CrossedEvent>& events) const {
  for (const ClipEvent& event : clip_->Events()) {
    if (Crosses(*clip_, event, from, to) && !std::ranges::count(events, &event, &CrossedEvent::event))
      events.push_back({clip_, &event});
  }
}

void ClipNode::BindTo(Rig& rig) {
  if (binding_ == rig.Binding() && shared_slots_.View().size() == clip_->Bones().size()) return;
  binding_ = rig.Binding();
  slots_.clear();
  for (const int32_t bone : clip_->Bones()) slots_.push_back(rig.SlotOf(bone));
  BindTrackGroups(slots_, groups_);
  reaches_own_groups_ = ReachesOwnGroups(slots_, groups_);
  shared_slots_.Share(slots_);
}

MixerNode::MixerNode(int input_count) {
  if (input_count < 0 || input_count > kMaxInputs) throw Error("a mixer cannot have {} inputs", input_count);
  inputs_.resize(input_count);
}

MixerNode::~MixerNode() {
  while (connected_) Disconnect(std::countr_zero(connected_));
}

void MixerNode::Connect(int input, PoseNode& source) {
  for (const PoseNode* above = this; above; above = above->parent_) {
    if (above == &source) throw Error("a mixer cannot feed itself");
  }
  Disconnect(input);
  if (source.parent_) source.parent_->Disconnect(source.parent_input_);
  inputs_[input].source = &source;
  connected_ |= uint64_t{1} << input;
  source.parent_ = this;
  source.parent_input_ = input;
  AddClips(input, source.ClipCount());
  source.OnConnected();
}

void MixerNode::Disconnect(int input) {
  if (PoseNode* source = std::exchange(inputs_.at(input).source, nullptr)) {
    source->parent_ = nullptr;
    AddClips(input, -inputs_[input].clips);
  }
  connected_ &= ~(uint64_t{1} << input);
}

void MixerNode::PrefetchInputs(int count) const {
  Prefetch(inputs_.data(), std::clamp<size_t>(count, 0, inputs_.size()) * sizeof(Input));
}

void MixerNode::AddClips(int input, int count) {
  for (MixerNode* mixer = this; mixer && count != 0; input = mixer->parent_input_, mixer = mixer->parent_) {
    mixer->inputs_[input].clips += count;
    mixer->clips_ += count;
    ++mixer->changes_;
  }
}

void NodeLines::Add(const void* address, size_t bytes) {
  constexpr uintptr_t kLine = 64;
  if (!address || bytes == 0) return;
  const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(kLine - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(address) + bytes - 1) & ~(kLine - 1);
  for (uintptr_t line = first; line <= last && count < kCapacity; line += kLine)
    lines[count++] = reinterpret_cast<const void*>(line);
}

void NodeLines::Fetch() const {
  for (size_t i = 0; i < count; ++i) Prefetch(lines[i]);
}

// The inputs that Advance reads, and below each that it walks down to the first line of the node, which
// holds all that a clip's step reads, and what the node reads below it.
void MixerNode::ListLines(NodeLines& lines) const {
  if (!connected_) return;
  const int first = std::countr_zero(connected_), last = 63 - std::countl_zero(connected_);
  lines.Add(&inputs_[first], (last - first + 1) * sizeof(Input));
  for (uint64_t left = connected_; left; left &= left - 1) {
    const Input& input = inputs_[std::countr_zero(left)];
    if (input.clips <= 0) continue;
    lines.Add(input.source, 64);
    input.source->ListLines(lines);
  }
}

// A branch without clips would only be walked down: time moves on in clips alone. The nodes lie all over
// the heap, so all of them are asked for before the first is walked down.
void MixerNode::Advance(const Step& step, float weight) {
  for (uint64_t left = connected_; left; left &= left - 1) {
    const Input& input = inputs_[std::countr_zero(left)];
    if (input.clips > 0) Prefetch(input.source);
  }
  for (uint64_t left = connected_; left; left &= left - 1) {
    const Input& input = inputs_[std::countr_zero(left)];
    if (input.clips > 0) input.source->Advance(step, weight * std::max(input.weight, 0.0f));
  }
}

void PoseGraph::SetMask(int layer, Ref<BoneMask> mask) {
  layers_.at(layer).mask = std::move(mask);
  layers_[layer].factors.clear();
  layers_[layer].shared_factors.Reset();
}

void PoseGraph::PrefetchLayers() const {
  Prefetch(inputs_.inputs_.data(), inputs_.inputs_.size() * sizeof(MixerNode::Input));
  Prefetch(layers_.data(), layers_.size() * sizeof(Layer));
}

void PoseGraph::ListNodeLines(NodeLines& lines) const {
  lines.Clear();
  for (const MixerNode::Input& input : inputs_.inputs_) {
    if (input.clips <= 0) continue;
    lines.Add(input.source, 64);
    input.source->ListLines(lines);
  }
}

void PoseGraph::Follow(const Rig& rig) {
  if (std::exchange(binding_, rig.Binding()) == rig.Binding()) return;
  // Room for every bone and a few clips at once, so that clips that play for the first time later on
  // allocate nothing.
  for (Layer& layer : layers_) {
    layer.factors.clear(), layer.factors.reserve(rig.BoneCount());
    layer.shared_factors.Reset(), layer.shared_factors.Reserve(rig.BoneCount());
  }
  Workspace& work = SharedWorkspace();
  const size_t groups = (rig.BoneCount() + 3) / 4;
  work.pose.reserve(groups);
  work.sums.reserve(groups);
  work.flat.reserve(rig.BoneCount());
  work.clips.reserve(kTypicalClips);
  work.lanes.reserve(kTypicalClips);
}

void PoseGraph::Run(float seconds, Rig* rig, std::vector<CrossedEvent>& events) {
  if (rig) Follow(*rig);
  // Posing bones calls their components back. Should one of them evaluate another graph, that one works
  // apart.
  Workspace& shared = SharedWorkspace();
  Workspace own;
  Workspace& work = shared.is_busy ? own : shared;
  struct Hold {
    ~Hold() { work.is_busy = false; }
    Workspace& work;
  } hold{work};
  work.is_busy = true;

  work.is_rest = true;
  work.is_applied = false;
  // The last layer that can lay anything on the pose: those after it have no clips or no weight, so their
  // clips only move on in time and none of them counts. The layers' nodes are asked for on the way.
  size_t last = 0;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const MixerNode::Input& input = inputs_.inputs_[i];
    if (input.clips > 0) Prefetch(input.source);
    if (input.clips > 0 && Clamp01(input.weight) > 0) last = i;
  }
  for (size_t i = 0; i < layers_.size(); ++i) {
    const MixerNode::Input& input = inputs_.inputs_[i];
    work.clips.clear();
    if (input.clips > 0) input.source->Advance({seconds, work.clips, events}, Clamp01(input.weight));
    if (rig && !work.clips.empty()) Blend(layers_[i], *rig, work, i == last);
  }
  if (!rig) return;
  if (work.is_applied) return rig->FinishApplying();
  if (work.is_rest) return rig->Apply(rig->RestLanes(), rig->RestPose().size());
  rig->Apply(work.pose, work.bones);
}

void PoseGraph::Workspace::StartFromRest(Rig& rig) {
  const std::span<const PoseLanes> rest = rig.RestLanes();
  pose.assign(rest.begin(), rest.end());
  bones = rig.RestPose().size();
  is_rest = false;
}

void PoseGraph::Blend(Layer& layer, Rig& rig, Workspace& work, bool last) {
  // A clip that plays for the first time may bring bones in.
  for (const WeightedClip& clip : work.clips) clip.node->BindTo(rig);
  const std::span<const BonePose> rest = rig.RestPose();
  if (!work.is_rest) work.Extend(rest);
  if (!layer.shared_factors.IsCurrent() || layer.shared_factors.View().size() != rest.size()) {
    for (int slot = static_cast<int>(layer.factors.size()); slot < std::ssize(rest); ++slot)
      layer.factors.push_back(!layer.mask || rig.IsInMask(slot, *layer.mask));
    layer.shared_factors.Share(layer.factors);
  }
  const std::span<const float> factors = layer.shared_factors.View();

  // Laid on the rest pose, clips blended one group of slots at a time read it where the rig keeps it, and
  // so write the whole pose without its being copied first.
  const bool one_group_at_a_time =
      !layer.additive && std::ranges::all_of(work.clips, [](const WeightedClip& clip) {
        return clip.node->reaches_own_groups_;
      });
  if (work.is_rest && !one_group_at_a_time) work.StartFromRest(rig);
  if (layer.additive) {
    work.flat.clear();
    for (size_t slot = 0; slot < work.bones; ++slot)
      work.flat.push_back(BoneOfPose(LaneOf(work.pose[slot / 4], slot % 4)));
    for (const auto& [node, weight] : work.clips)
      AddClipMotion(*node->clip_, node->time_, weight, node->shared_slots_.View(), factors, work.flat);
    for (size_t slot = 0; slot < work.bones; ++slot)
      SetLane(work.pose[slot / 4], slot % 4, PoseOfBone(work.flat[slot]));
    return;
  }
  // A clip that plays alone is added up too: laid on from the sums, it comes out as it would on its own.
  if (one_group_at_a_time) {
    work.lanes.clear();
    for (const auto& [node, weight] : work.clips)
      work.lanes.push_back({*node->clip_, node->clip_->FramesAt(node->time_), weight, node->groups_});
    const bool from_rest = std::exchange(work.is_rest, false);
    const std::span<const PoseLanes> below =
        from_rest ? rig.RestLanes() : std::span<const PoseLanes>(work.pose);
    work.bones = rest.size();
    if (last) {
      // Nothing reads the pose of the last layer but the bones, so its groups go to them as they are made,
      // and the marks come once every layer has moved on, as ever.
      rig.StartApplying(work.bones);
      work.is_applied = true;
      return BlendClipLanes(
          work.lanes, factors, below,
          [&rig](size_t first, std::span<const PoseLanes> groups) { rig.ApplyGroups(first, groups); });
    }
    if (!from_rest) return BlendClipLanes(work.lanes, factors, work.pose);
    work.pose.resize(below.size());
    return BlendClipLanes(work.lanes, factors, below, work.pose);
  }
  work.sums.resize(work.pose.size());
  for (const auto& [node, weight] : work.clips) {
    AddClipLanes(*node->clip_, node->time_, weight, node->shared_slots_.View(), node->groups_, work.pose,
                 work.sums);
  }
  ResolveLanes(work.sums, factors, work.pose);
}

}  // namespace qx
