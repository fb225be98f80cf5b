#include "animation/state_machine/own_playables.h"

#include "engine/base/log.h"
#include "engine/base/numbers.h"

namespace qx {
namespace {

void Resize(auto& connections, int count) {
  if (count < 0 || count > Playable::c_iMaxNodeInOneBlendTree)
    return Log::Error("ERROR Playable SetInputcount Count invalid {}", count);
  connections.resize(count);
}

}  // namespace

void Playable::SetInputCount(int count) {
  Resize(m_arInputs, count);
  weighted_inputs_ =
      static_cast<int>(std::ranges::count_if(m_arInputs, [](auto& i) { return i.m_fWeight > 0; }));
}
void Playable::SetOutputCount(int count) { Resize(m_arOutputs, count); }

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
    m_arInputs.push_back({1, source, output_port});
    ++weighted_inputs_;
    return true;
  }
  if (!HasIndex(m_arInputs, input_port)) {
    Log::Error("attempting to explicitly set an input connection to a non-existing port");
    return false;
  }
  m_arInputs[input_port].m_rPlayable = source;
  m_arInputs[input_port].m_iOutputPort = output_port;
  return true;
}

bool Playable::Connect(Playable* left, Playable* right, int left_port, int right_port) {
  if (!right || right_port >= right->InputCount()) return true;
  if (left) {
    const int outputs = static_cast<int>(left->m_arOutputs.size());
    if (left_port < outputs && !left->SetOutputConnect(right, left_port)) return false;
    if (left_port == kDefaultPort) left_port = outputs - 1;
  }
  return right->SetInputConnect(left, right_port, left_port);
}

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
