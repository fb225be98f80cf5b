/*
 * Builds and wires the tree of nodes that holds blend weights. A mixer owns two blend-tree nodes
 * and a pose, and each blend-tree node owns its clip nodes and a pose. Connect records a link at
 * both ends, as a target in the left node's output and a source in the right node's input. Links
 * are raw pointers to nodes held by their parent, so a linked node must stay where it is.
 */
#include "animation/state_machine/own_playables.h"

#include "engine/base/log.h"
#include "engine/base/numbers.h"

namespace qx {
namespace {

bool IsCount(int count) {
  if (count >= 0 && count <= Playable::c_iMaxNodeInOneBlendTree) return true;
  Log::Error("ERROR Playable SetInputcount Count invalid {}", count);
  return false;
}

}  // namespace

// InputData() picks the storage by input_count_, so the count changes last, after the entries have
// moved. Going from 3 to 4 copies all three to the heap; going from 4 to 2 copies two back.
void Playable::ResizeInputs(int count) {
  if (count > kInlineInputs) {
    if (input_count_ <= kInlineInputs) more_inputs_.assign(inputs_.begin(), inputs_.begin() + input_count_);
    more_inputs_.resize(count);
  } else if (input_count_ > kInlineInputs) {
    std::copy_n(more_inputs_.begin(), count, inputs_.begin());
    more_inputs_.clear();
  } else {
    // Shrinking leaves old entries behind in the array, so growing must blank them: from 1 to 3 it
    // resets places 1 and 2.
    std::fill(inputs_.begin() + std::min(input_count_, count), inputs_.begin() + count, InputConnection());
  }
  input_count_ = count;
}

void Playable::SetInputCount(int count) {
  if (IsCount(count)) ResizeInputs(count);
  // Shrinking may drop inputs that had weight, so the running count is taken afresh.
  weighted_inputs_ =
      static_cast<int>(std::ranges::count_if(Inputs(), [](auto& i) { return i.m_fWeight > 0; }));
}
void Playable::SetOutputCount(int count) {
  if (IsCount(count)) m_arOutputs.resize(count);
}

bool Playable::SetOutputConnect(Playable* target, int port) {
  if (port == kDefaultPort) port = 0;
  if (!HasIndex(m_arOutputs, port)) {
    Log::Error("attempting to explicitely set an output connection to a non-existing port");
    return false;
  }
  if (m_arOutputs[port]) {
    Log::Error(
        "Cannot connect output {}, it is already connected, the tree topology will be invalid. Disconnect it "
        "first",
        port);
    return false;
  }
  m_arOutputs[port] = target;
  return true;
}

bool Playable::SetInputConnect(Playable* source, int input_port, int output_port) {
  if (output_port == kDefaultPort) output_port = 0;
  if (input_port == kDefaultPort) {
    ResizeInputs(input_count_ + 1);
    // The added input was empty, so its weight of 1 raises the weighted count by exactly one.
    InputData()[input_count_ - 1] = {source, 1, output_port};
    ++weighted_inputs_;
    return true;
  }
  if (input_port < 0 || input_port >= input_count_) {
    Log::Error("attempting to explicitly set an input connection to a non-existing port");
    return false;
  }
  // The weight stays as it was, so connecting to an existing port does not make it active.
  InputData()[input_port].m_rPlayable = source;
  InputData()[input_port].m_iOutputPort = output_port;
  return true;
}

// A null right node, or a port past its last input, links nothing and still gives true, so inputs
// must be created before connecting.
bool Playable::Connect(Playable* left, Playable* right, int left_port, int right_port) {
  if (!right || right_port >= right->InputCount()) return true;
  if (left) {
    const int outputs = static_cast<int>(left->m_arOutputs.size());
    if (left_port < outputs && !left->SetOutputConnect(right, left_port)) return false;
    if (left_port == kDefaultPort) left_port = outputs - 1;
  }
  return right->SetInputConnect(left, right_port, left_port);
}

// Clips take ports 0 to count - 1 and the pose takes port count. The inputs point into clips_, so
// that vector must not be resized afterwards.
void AnimationBlendTreePlayable::CreateInputs(int count) {
  SetInputCount(count + 1);
  clips_ = std::vector<AnimationClipPlayable>(count);
  for (int port = 0; port < count; ++port) Connect(&clips_[port], this, kDefaultPort, port);
  Connect(&pose_, this, kDefaultPort, count);
}

int AnimationBlendTreePlayable::ActiveChildCount() const { return WeightedInputCount(); }

void AnimationStateMachineMixerPlayable::SetInterruptedPoseIndex(int index) {
  if (index > 2)
    return Log::Error("Error AnimationStatemachineMixerPlayable SetInterruptedPoseIndex index >= 3");
  m_iInterruptedPoseIndex = index;
}

// Ends with the current side at weight 1 and the next side and the pose at 0.
AnimationStateMachineMixerPlayable::AnimationStateMachineMixerPlayable(int clip_count) {
  SetInputCount(3);
  for (const int side : {0, 1}) {
    sides_[side].CreateInputs(clip_count);
    Connect(&sides_[side], this, kDefaultPort, side);
  }
  Connect(&interrupted_pose_, this, kDefaultPort, 2);
  SetBlend(0);
}

}  // namespace qx
