#pragma once

// The controller's own tree of nodes. It plays nothing: it keeps the weights that state evaluation works out,
// and reads back to learn which motions are active.
namespace qx {

class Playable {
 public:
  static constexpr int c_iMaxNodeInOneBlendTree = 256;
  static constexpr int kDefaultPort = -1;

  struct InputConnection {
    Playable* m_rPlayable = nullptr;
    float m_fWeight = 0;
    int m_iOutputPort = kDefaultPort;
  };

  Playable() = default;
  virtual ~Playable() = default;
  Playable(const Playable&) = delete;
  Playable& operator=(const Playable&) = delete;

  std::span<const InputConnection> Inputs() const { return {InputData(), static_cast<size_t>(input_count_)}; }
  int InputCount() const { return input_count_; }
  void SetInputCount(int count);
  void SetOutputCount(int count);

  // A negative weight is ignored, and an input that does not exist reads as -1.
  void SetInputWeight(int input, float weight) {
    if (!(weight >= 0 && input >= 0 && input < InputCount())) return;
    float& stored = InputData()[input].m_fWeight;
    weighted_inputs_ += static_cast<int>(weight > 0) - static_cast<int>(stored > 0);
    stored = weight;
  }
  float GetInputWeight(int input) const {
    return input >= 0 && input < InputCount() ? InputData()[input].m_fWeight : -1;
  }
  void ClearInputWeights() {
    for (InputConnection& input : std::span(InputData(), input_count_)) input.m_fWeight = 0;
    weighted_inputs_ = 0;
  }
  // Those of weight above 0, counted as the weights are set.
  int WeightedInputCount() const { return weighted_inputs_; }

  // All three log a refusal and give false. The default input port is a new one, of weight 1.
  bool SetOutputConnect(Playable* target, int port);
  bool SetInputConnect(Playable* source, int input_port, int output_port);
  static bool Connect(Playable* left, Playable* right, int left_port, int right_port);

 private:
  // Most nodes have a few inputs, and a tick reads the weights of several nodes, so a few inputs lie in the
  // node itself. Beyond that all of them are on the heap.
  static constexpr int kInlineInputs = 3;

  InputConnection* InputData() { return input_count_ > kInlineInputs ? more_inputs_.data() : inputs_.data(); }
  const InputConnection* InputData() const {
    return input_count_ > kInlineInputs ? more_inputs_.data() : inputs_.data();
  }
  // Keeps the first ones; those added are empty.
  void ResizeInputs(int count);

  int input_count_ = 0;
  int weighted_inputs_ = 0;
  std::array<InputConnection, kInlineInputs> inputs_{};
  std::vector<InputConnection> more_inputs_;
  std::vector<Playable*> m_arOutputs{nullptr};
};

// The bits of a state-machine message: what happens to the state that a node belongs to.
struct StateMachineMessage {
  static constexpr int32_t kOnStateEnter = 1, kOnStateExit = 2, kOnStateUpdate = 4, kOnStateMove = 8,
                           kOnStateIK = 16, kOnStateMachineEnter = 32, kOnStateMachineExit = 64,
                           kInvalid = 128;
  static constexpr int32_t kStarts = kOnStateEnter | kOnStateMove | kOnStateIK;  // 25
  static constexpr int32_t kRuns = kOnStateUpdate | kOnStateMove | kOnStateIK;   // 28
  static constexpr int32_t kEnds = kOnStateExit | kOnStateMove | kOnStateIK;     // 26
};

class AnimationPlayable : public Playable {
 public:
  // The nodes play nothing, so none of them acts on a message.
  virtual void SetStateMachineMessage(int32_t /*message*/) {}
};
class AnimationClipPlayable : public AnimationPlayable {};
class AnimationPosePlayable : public AnimationPlayable {};
class AnimationMixerPlayable : public AnimationPlayable {};
class AnimationLayerMixerPlayable : public AnimationPlayable {};
class AnimatorControllerPlayable : public AnimationPlayable {};

// One input for each clip leaf of the widest tree, and a last one for the held pose. Its counts and first
// inputs share a line.
class alignas(64) AnimationBlendTreePlayable : public AnimationMixerPlayable {
 public:
  void CreateInputs(int count);
  int ActiveChildCount() const;

 private:
  std::vector<AnimationClipPlayable> clips_;
  AnimationPosePlayable pose_;
};

// Input 0 is the current state, 1 the next, and 2 an interrupted pose, which is never shown: its index stays
// at 2, so the mixer is never in an interrupted transition.
class alignas(64) AnimationStateMachineMixerPlayable : public AnimationMixerPlayable {
 public:
  explicit AnimationStateMachineMixerPlayable(int clip_count);
  AnimationBlendTreePlayable& GetStateMixerPlayable(bool current) { return sides_[current ? 0 : 1]; }
  void SetBlend(float next_weight) { SetInputWeight(0, 1 - next_weight), SetInputWeight(1, next_weight); }

  // Only 0 to 2; a larger index is refused with an error.
  void SetInterruptedPoseIndex(int index);
  int InterruptedPoseIndex() const { return m_iInterruptedPoseIndex; }
  bool IsInInterruptedTransition() const { return m_iInterruptedPoseIndex == 0; }
  bool InterruptedEmptyState() const { return m_bInterruptedEmptyState; }
  // No interrupted pose is ever held, so there is nothing to start or to end.
  void StartInterruptedTransition(bool /*applyFootIK*/, bool /*interruptedEmptyState*/) {}
  void EndTransition() {}

 private:
  int m_iInterruptedPoseIndex = 2;
  bool m_bInterruptedEmptyState = false;
  std::array<AnimationBlendTreePlayable, 2> sides_;
  AnimationPosePlayable interrupted_pose_;
};

}  // namespace qx
