#pragma once

#include "engine/animation/blending.h"
#include "engine/animation/rig.h"

// A tree that turns clips into a pose: a layer mixer over mixers over clips. It may be rewired at any time.
// Whoever makes a node owns it; a node that dies leaves its mixer's input empty.
namespace qx {

class ClipNode;
class MixerNode;

// A clip that counts in this frame.
struct WeightedClip {
  ClipNode* node;
  float weight;
};

// An event that playback has passed. The reference keeps it in memory until it is delivered.
struct CrossedEvent {
  Ref<AnimationClip> clip;
  const ClipEvent* event;
};

// Addresses of cache lines, gathered while they are at hand for a caller that asks for them some while later:
// they are only ever fetched, never followed, so one that has gone stale costs a fetch in vain.
struct NodeLines {
  static constexpr size_t kCapacity = 24;

  // Each line from `address` for `bytes`, as far as there is room.
  void Add(const void* address, size_t bytes);
  void Clear() { count = 0; }
  void Fetch() const;

  size_t count = 0;  // Ahead of the lines, in the line that is read first.
  std::array<const void*, kCapacity> lines{};
};

class PoseNode {
 public:
  PoseNode() = default;
  PoseNode(const PoseNode&) = delete;
  PoseNode& operator=(const PoseNode&) = delete;
  virtual ~PoseNode();

 protected:
  friend MixerNode;
  friend class PoseGraph;

  struct Step {
    float seconds;
    std::vector<WeightedClip>& clips;
    std::vector<CrossedEvent>& events;
  };
  // Moves time on, and lists the clips below that have weight.
  virtual void Advance(const Step& step, float weight) = 0;
  virtual void OnConnected() {}
  // The clip nodes at or below it.
  virtual int ClipCount() const = 0;
  // Adds the lines that Advance reads below its own first, while there is room.
  virtual void ListLines(NodeLines&) const {}

 private:
  MixerNode* parent_ = nullptr;
  int parent_input_ = 0;
};

class ClipNode final : public PoseNode {
 public:
  explicit ClipNode(Ref<AnimationClip> clip = {});

  const Ref<AnimationClip>& Clip() const { return clip_; }
  // In seconds, and never wrapped. In a frame in which it is set, the clip does not advance by itself.
  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds, time_was_set_ = true; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Seconds of one pass, as its owner sees it; infinite until set.
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  // Whether the feet are to be held where the clip puts them. The clip's pose is the rig's own, with no
  // retargeting, so the feet are there already and this is kept for whoever reads it.
  bool FootIK() const { return foot_ik_; }
  void SetFootIK(bool on) { foot_ik_ = on; }

 private:
  friend class PoseGraph;

  void Advance(const Step& step, float weight) override;
  void OnConnected() override { is_starting_ = true; }
  int ClipCount() const override { return 1; }
  void ListEvents(float from, float to, std::vector<CrossedEvent>& events) const;
  void BindTo(Rig& rig);

  Ref<AnimationClip> clip_;
  float time_ = 0, speed_ = 1, duration_ = kInfinity;
  bool foot_ik_ = false;
  float reported_time_ = 0;  // Events up to here have been dealt with.
  bool time_was_set_ = false, is_starting_ = true;
  int binding_ = -1;
  SharedTable<int> shared_slots_;          // Of `slots_`.
  std::vector<int> slots_;                 // By track.
  std::vector<TrackGroupBinding> groups_;  // By group of four tracks.
  bool reaches_own_groups_ = false;        // See ReachesOwnGroups.
};

// Adds up its inputs by their weights as they are set. Empty inputs cost nothing.
class MixerNode final : public PoseNode {
 public:
  static constexpr int kMaxInputs = 64;

  // All inputs start empty and with weight 0.
  explicit MixerNode(int input_count);
  ~MixerNode() override;

  int InputCount() const { return static_cast<int>(inputs_.size()); }
  // All four throw for an input that does not exist. A node feeds one input at a time.
  void Connect(int input, PoseNode& source);
  void Disconnect(int input);
  float Weight(int input) const { return inputs_.at(input).weight; }
  void SetWeight(int input, float weight) { inputs_.at(input).weight = weight; }
  // Null for an empty input.
  PoseNode* Source(int input) const { return inputs_.at(input).source; }
  // Starts fetching the first `count` inputs, which lie apart from the mixer, for a caller that reads them a
  // while later.
  void PrefetchInputs(int count) const;

 private:
  friend class PoseGraph;

  struct Input {
    PoseNode* source = nullptr;
    float weight = 0;
    // Those of the source, kept here so that a branch without clips is passed over without reading it.
    int clips = 0;
  };

  void Advance(const Step& step, float weight) override;
  int ClipCount() const override { return clips_; }
  void ListLines(NodeLines& lines) const override;
  // For a change below the input, on this mixer and all above it.
  void AddClips(int input, int count);

  std::vector<Input> inputs_;
  uint64_t connected_ = 0;  // One bit an input.
  int clips_ = 0;           // The sum of the inputs' clips.
  // Rises with every change of `clips_` here or below, which is every change of the nodes that Advance
  // walks down to: it passes over inputs without clips.
  uint32_t changes_ = 0;
};

// The root: layers that are laid over the rest pose in order. See Animator::Play.
class PoseGraph : public Tracked {
 public:
  explicit PoseGraph(int layer_count) : inputs_(layer_count), layers_(layer_count) {}

  // One input a layer; its weight is the layer's.
  MixerNode& Layers() { return inputs_; }
  const MixerNode& Layers() const { return inputs_; }
  // Without a mask a layer moves every bone that its clips name.
  void SetMask(int layer, Ref<BoneMask> mask);
  void SetAdditive(int layer, bool additive) { layers_.at(layer).additive = additive; }

  // Advances the clips and poses the rig's bones. An event that several nodes cross at once is listed once.
  // A graph stays with one rig.
  void Evaluate(float seconds, Rig& rig, std::vector<CrossedEvent>& events) { Run(seconds, &rig, events); }
  // The same without posing: the clips move on and their events come, and the bones stay as they are.
  void Advance(float seconds, std::vector<CrossedEvent>& events) { Run(seconds, nullptr, events); }
  // Makes room for all the rig's bones once it has been bound anew, as Evaluate does first. Room is made
  // ahead for a model out of sight, so that it allocates nothing when it comes into view.
  void Follow(const Rig& rig);
  // Starts fetching what the next evaluation reads first, for a caller that comes to it a while later.
  void PrefetchLayers() const;
  // The lines of the nodes below the layers that an evaluation reads, for a caller that fetches them some
  // while ahead of the next. They stand until Changes moves on; a node that moved since is fetched in vain.
  void ListNodeLines(NodeLines& lines) const;
  uint32_t Changes() const { return inputs_.changes_; }

 private:
  struct Layer {
    bool additive = false;
    SharedTable<float> shared_factors;  // Of `factors`.
    std::vector<float> factors;         // The mask, by slot.
    Ref<BoneMask> mask;
  };

  struct Workspace;

  static Workspace& SharedWorkspace();
  void Run(float seconds, Rig* rig, std::vector<CrossedEvent>& events);
  // `last` if no layer after it can lay anything on the pose.
  static void Blend(Layer& layer, Rig& rig, Workspace& work, bool last);

  MixerNode inputs_;
  std::vector<Layer> layers_;
  int binding_ = -1;
};

}  // namespace qx
