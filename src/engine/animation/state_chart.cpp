/*
 * Declares the stored fields of a state chart and, once they have been read, checks them and turns
 * names into hashes and indices. OnLoaded hashes the parameters first, then takes each layer's
 * states, and its transitions last, because each step looks up what an earlier one filled in. A
 * name looked up in vain throws, which refuses the chart.
 */
#include "engine/animation/state_chart.h"

#include "engine/animation/pose_graph.h"
#include "engine/reflection/declare.h"

namespace qx {

using Test = StateChart::Condition::Test;

QX_ENUM(ParameterType, {"Float", ParameterType::Float}, {"Int", ParameterType::Int},
        {"Bool", ParameterType::Bool}, {"Trigger", ParameterType::Trigger});
QX_ENUM(Test, {"Set", Test::Set}, {"Clear", Test::Clear}, {"Greater", Test::Greater}, {"Less", Test::Less},
        {"Equal", Test::Equal}, {"NotEqual", Test::NotEqual});

QX_TYPE(StateBehaviour, DataAsset) {}

QX_TYPE(StateChart::Parameter) {
  using T = StateChart::Parameter;
  // The member `type` is stored as "kind". The hash is not stored, since OnLoaded derives it from
  // the name.
  type.Field("name", &T::name).Field("kind", &T::type).Field("value", &T::value);
}

QX_TYPE(StateChart::Condition) {
  using T = StateChart::Condition;
  type.Field("parameter", &T::parameter).Field("test", &T::test).Field("value", &T::value);
}

QX_TYPE(StateChart::Transition) {
  using T = StateChart::Transition;
  type.Field("to", &T::to).Field("duration", &T::duration).Field("exitTime", &T::exit_time);
  type.Field("conditions", &T::conditions);
}

QX_TYPE(StateChart::State) {
  using T = StateChart::State;
  type.Field("name", &T::name).Field("tag", &T::tag).Field("clips", &T::clips);
  type.Field("thresholds", &T::thresholds).Field("blendParameter", &T::blend_parameter);
  type.Field("speed", &T::speed).Field("speedParameter", &T::speed_parameter);
  type.Field("transitions", &T::transitions).Field("behaviours", &T::behaviours);
}

QX_TYPE(StateChart::Layer) {
  using T = StateChart::Layer;
  type.Field("name", &T::name).Field("weight", &T::weight).Field("additive", &T::additive);
  type.Field("mask", &T::mask).Field("states", &T::states).Field("fromAnyState", &T::from_any_state);
}

QX_TYPE(StateChart, Asset) {
  type.Field("parameters", &StateChart::parameters).Field("layers", &StateChart::layers);
}

// Compares with the identities that Resolve fills in, so the layer's states must be resolved
// first. Of two states with the same name in a layer, only the first is found.
int StateChart::Layer::FindState(int32_t hash) const {
  const auto found = std::ranges::find_if(states, [&](const State& state) {
    return state.identity.name_hash == hash || state.identity.full_path_hash == hash;
  });
  return found == states.end() ? kNone : static_cast<int>(found - states.begin());
}

int StateChart::FindParameter(int32_t hash) const {
  const auto found = std::ranges::find(parameters, hash, &Parameter::hash);
  return found == parameters.end() ? kNone : static_cast<int>(found - parameters.begin());
}

void StateChart::OnLoaded() {
  if (layers.size() > MixerNode::kMaxInputs) throw Error("{} layers are too many", layers.size());
  for (Parameter& parameter : parameters) parameter.hash = NameHash(parameter.name);
  for (Layer& layer : layers) {
    if (layer.states.empty()) throw Error("the layer \"{}\" has no states", layer.name);
    for (State& state : layer.states) Resolve(layer, state);
    // This needs a loop of its own: a transition may lead to a state further down the list, whose
    // hashes must be there already.
    for (State& state : layer.states) Resolve(layer, state.transitions);
    Resolve(layer, layer.from_any_state);
  }
}

int StateChart::RequireParameter(const std::string& name) const {
  const int index = FindParameter(NameHash(name));
  if (index == kNone) throw Error("there is no parameter \"{}\"", name);
  return index;
}

void StateChart::Resolve(const Layer& layer, State& state) const {
  // Comparing with an empty Ref finds the entries that hold no clip, so `clips[0]` below holds one
  // whenever the list is not empty.
  if (state.clips.size() > MixerNode::kMaxInputs || std::ranges::count(state.clips, Ref<AnimationClip>()))
    throw Error("the state \"{}\" has too many clips, or lacks one", state.name);
  // A state with one clip or none needs no thresholds, and its blend parameter is not looked up.
  // Equal neighbours count as sorted: 0, 1, 1 passes, while 0, 2, 1 is refused.
  if (state.clips.size() > 1) {
    if (state.thresholds.size() != state.clips.size() || !std::ranges::is_sorted(state.thresholds))
      throw Error("the state \"{}\" needs one rising threshold for each clip", state.name);
    state.blend_index = RequireParameter(state.blend_parameter);
  }
  // An empty name leaves `speed_index` at kNone.
  if (!state.speed_parameter.empty()) state.speed_index = RequireParameter(state.speed_parameter);
  // In a layer "Base", the state "Run" gets the hashes of "Run" and "Base.Run", either of which
  // FindState accepts. The first clip alone decides whether the state loops; without clips it does
  // not.
  state.identity = {.full_path_hash = NameHash(layer.name + "." + state.name),
                    .name_hash = NameHash(state.name),
                    .tag_hash = NameHash(state.tag),
                    .speed = state.speed,
                    .loops = !state.clips.empty() && state.clips[0]->loops};
}

// Targets are sought in this layer only, by name or as "Layer.State", while conditions may test
// any parameter of the chart.
void StateChart::Resolve(const Layer& layer, std::vector<Transition>& transitions) const {
  for (Transition& transition : transitions) {
    transition.state_index = layer.FindState(NameHash(transition.to));
    if (transition.state_index == kNone)
      throw Error("the layer \"{}\" has no state \"{}\"", layer.name, transition.to);
    for (Condition& condition : transition.conditions)
      condition.parameter_index = RequireParameter(condition.parameter);
  }
}

}  // namespace qx
