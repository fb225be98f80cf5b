#include "engine/animation/chart_player.h"

#include "engine/base/error.h"
#include "engine/base/prefetch.h"

namespace qx {

ChartPlayer::ChartPlayer(Ref<StateChart> chart)
    : chart_(std::static_pointer_cast<const StateChart>(chart.Untyped())),
      layers_(chart->layers.size()),
      graph_(static_cast<int>(chart->layers.size())) {
  for (const StateChart::Parameter& parameter : chart->parameters) values_.push_back(parameter.value);
  for (int i = 0; i < std::ssize(layers_); ++i) {
    const StateChart::Layer& design = chart->layers[i];
    Layer& layer = layers_[i];
    layer.index = i;
    layer.weight = design.weight;
    for (const int side : {0, 1}) layer.mixer.Connect(side, layer.sides[side].mixer);
    graph_.Layers().Connect(i, layer.mixer);
    graph_.SetMask(i, design.mask);
    graph_.SetAdditive(i, design.additive);
    Show(layer.Current(), &design.states[0], 0);
  }
}

float* ChartPlayer::Value(int32_t parameter) {
  const int index = chart_->FindParameter(parameter);
  return index == StateChart::kNone ? nullptr : &values_[index];
}

void ChartPlayer::PrefetchLayers() const {
  Prefetch(layers_.data(), layers_.size() * sizeof(Layer));
  Prefetch(values_.data(), values_.size() * sizeof(float));
}

void ChartPlayer::PrefetchSides() const {
  for (const Layer& layer : layers_) {
    for (const Side& side : layer.sides) {
      // A state's clips feed the first of its mixer's inputs, one each.
      if (side.state) side.mixer.PrefetchInputs(static_cast<int>(side.state->clips.size()));
    }
  }
}

void ChartPlayer::RequestState(int layer, int state, float fade_seconds, float normalized_time) {
  layers_.at(layer).request = Jump{state, fade_seconds, normalized_time};
}

void ChartPlayer::Step(Animator& animator, float seconds) {
  for (Layer& layer : layers_) StepLayer(animator, layer, seconds);
  // Only now, so that one trigger can start a state in several layers.
  for (const int trigger : used_triggers_) values_[trigger] = 0;
  used_triggers_.clear();
}

void ChartPlayer::StepLayer(Animator& animator, Layer& layer, float seconds) {
  if (!std::exchange(layer.has_begun, true))
    Tell(animator, layer, layer.Current(), &StateBehaviour::OnStateEnter);
  for (Side* side : {&layer.Current(), &layer.Next()}) {
    if (!side->state) continue;
    Advance(*side, seconds);
    Tell(animator, layer, *side, &StateBehaviour::OnStateUpdate);
  }
  layer.fade += seconds;

  const std::optional<Jump> jump = layer.request ? std::exchange(layer.request, {}) : FindTransition(layer);
  if (jump) BeginFade(animator, layer, *jump);
  if (layer.is_fading && !(layer.fade < layer.fade_seconds)) EndFade(animator, layer);

  const float blend = layer.is_fading ? layer.fade / layer.fade_seconds : 0;
  layer.mixer.SetWeight(layer.current, 1 - blend);
  layer.mixer.SetWeight(1 - layer.current, blend);
  graph_.Layers().SetWeight(layer.index, layer.index == 0 ? 1 : layer.weight);
}

void ChartPlayer::Show(Side& side, const StateChart::State* state, float normalized_time) {
  for (int i = 0; side.state && i < std::ssize(side.state->clips); ++i) side.mixer.Disconnect(i);
  side.state = state;
  if (!state) return;
  side.info = state->identity;
  side.info.normalized_time = normalized_time;
  std::deque<ClipNode>& nodes = side.nodes[state];
  for (int i = 0; i < std::ssize(state->clips); ++i) {
    if (i == std::ssize(nodes)) nodes.emplace_back(state->clips[i]);
    side.mixer.Connect(i, nodes[i]);
  }
  Advance(side, 0);
}

void ChartPlayer::Advance(Side& side, float seconds) {
  const StateChart::State& state = *side.state;
  const int count = static_cast<int>(state.clips.size());
  float length = 0;
  for (int i = 0; i < count; ++i) {
    const float weight = count == 1 ? 1 : ThresholdWeight(state.thresholds, i, values_[state.blend_index]);
    side.mixer.SetWeight(i, weight);
    // The clip nodes lie all over the heap: they are asked for here, and met in the loop below.
    Prefetch(side.mixer.Source(i));
    if (state.clips[i]) length += weight * state.clips[i]->Length();
  }
  if (!(length > 0)) length = 1;

  StateInfo& info = side.info;
  info.speed_multiplier = state.speed_index == StateChart::kNone ? 1 : values_[state.speed_index];
  const float speed = state.speed * info.speed_multiplier;
  info.length = speed == 0 ? kInfinity : length / std::abs(speed);
  side.previous_time = info.normalized_time;
  info.normalized_time += seconds * speed / length;

  // Blended clips keep in step: all are at the same share of their own length. The state's nodes are
  // reached through the mixer's inputs, whose weights were written just now, rather than through the map
  // entry that keeps them: Show connects one node to each clip's input, and nothing else connects them.
  for (int i = 0; i < count; ++i) {
    const bool counts = side.mixer.Weight(i) > 0;
    // An input is empty only where Show ran out of memory before it connected that clip.
    auto* const source = static_cast<ClipNode*>(side.mixer.Source(i));
    if (!source || !source->Clip()) continue;
    ClipNode& node = *source;
    const AnimationClip& clip = *node.Clip();
    node.SetTime(info.normalized_time * clip.Length());
    node.SetSpeed(speed);
    for (const ClipCurve& curve : clip.curves) {
      float* value = counts ? Value(NameHash(curve.parameter)) : nullptr;
      if (value) *value = curve.curve.Evaluate(clip.LocalTime(node.Time()));
    }
  }
}

std::optional<ChartPlayer::Jump> ChartPlayer::FindTransition(Layer& layer) {
  // A fade may be interrupted, and it is the state being entered that decides how.
  const Side& side = layer.is_fading ? layer.Next() : layer.Current();
  const StateChart::Layer& design = chart_->layers[layer.index];
  const auto is_trigger = [&](const StateChart::Condition& condition) {
    return chart_->parameters[condition.parameter_index].type == ParameterType::Trigger;
  };
  const auto fires = [&](const StateChart::Transition& transition) {
    if (!transition.exit_time) {
      // Without a trigger to use up, a state would restart itself in every frame.
      const bool to_itself = &design.states[transition.state_index] == side.state;
      if (to_itself && std::ranges::none_of(transition.conditions, is_trigger)) return false;
    } else if (!ExitTimeOvershoot(*transition.exit_time, side.previous_time, side.info.normalized_time,
                                  side.info.normalized_time < side.previous_time)) {
      return false;
    }
    return std::ranges::all_of(transition.conditions,
                               [&](const auto& condition) { return Holds(condition); });
  };

  for (const auto* list : {&design.from_any_state, &side.state->transitions}) {
    const auto transition = std::ranges::find_if(*list, fires);
    if (transition == list->end()) continue;
    for (const StateChart::Condition& condition : transition->conditions) {
      if (is_trigger(condition)) used_triggers_.push_back(condition.parameter_index);
    }
    return Jump{transition->state_index, transition->duration, 0};
  }
  return std::nullopt;
}

bool ChartPlayer::Holds(const StateChart::Condition& condition) const {
  using enum StateChart::Condition::Test;
  const float value = values_[condition.parameter_index];
  // clang-format off
  switch (condition.test) {
    case Set: return value != 0;
    case Clear: return value == 0;
    case Greater: return value > condition.value;
    case Less: return value < condition.value;
    case Equal: return value == condition.value;
    case NotEqual: return value != condition.value;
  }
  // clang-format on
  return false;
}

void ChartPlayer::BeginFade(Animator& animator, Layer& layer, const Jump& jump) {
  // Of an interrupted fade, the side that shows more stays.
  if (layer.is_fading && layer.fade * 2 > layer.fade_seconds) EndFade(animator, layer);
  if (layer.is_fading) Tell(animator, layer, layer.Next(), &StateBehaviour::OnStateExit);
  layer.is_fading = true;
  layer.fade = 0;
  layer.fade_seconds = jump.fade_seconds;
  Show(layer.Next(), &chart_->layers[layer.index].states.at(jump.state), jump.normalized_time);
  Tell(animator, layer, layer.Next(), &StateBehaviour::OnStateEnter);
}

void ChartPlayer::EndFade(Animator& animator, Layer& layer) {
  Tell(animator, layer, layer.Current(), &StateBehaviour::OnStateExit);
  Show(layer.Current(), nullptr, 0);
  layer.current = 1 - layer.current;
  layer.is_fading = false;
}

void ChartPlayer::Tell(Animator& animator, const Layer& layer, const Side& side, Notice notice) {
  for (const Ref<StateBehaviour>& behaviour : side.state->behaviours) {
    if (behaviour) Guarded([&] { (*behaviour.*notice)(animator, side.info, layer.index); });
  }
}

}  // namespace qx
