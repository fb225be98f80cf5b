#pragma once

#include "engine/animation/pose_graph.h"
#include "engine/animation/state_chart.h"

namespace qx {

// One animator's run through a state chart: its parameter values, each layer's states, and the graph they
// drive. What the game asks of it in every frame, a parameter or a layer's state, is found from its first
// line.
class alignas(64) ChartPlayer {
 public:
  explicit ChartPlayer(Ref<StateChart> chart);

  const StateChart& Chart() const { return *chart_; }
  PoseGraph& Graph() { return graph_; }
  // Null if the chart has no such parameter.
  float* Value(int32_t parameter);
  // Where the values lie, for a caller that fetches them ahead.
  const void* ValueLine() const { return values_.data(); }
  // For a caller some while ahead of the next step, which begins with the layers: they lie apart from the
  // player. Then, once they have come, what each layer's showing states read below them.
  void PrefetchLayers() const;
  void PrefetchSides() const;

  // Each of these throws for a layer that does not exist.
  float& LayerWeight(int layer) { return layers_.at(layer).weight; }
  const StateInfo& CurrentState(int layer) const {
    return layers_.at(layer).sides[layers_[layer].current].info;
  }
  bool IsInTransition(int layer) const { return layers_.at(layer).is_fading; }
  // Taken at the next step.
  void RequestState(int layer, int state, float fade_seconds, float normalized_time);

  void Step(Animator& animator, float seconds);

 private:
  using Notice = void (StateBehaviour::*)(Animator&, const StateInfo&, int);

  struct Jump {
    int state;
    float fade_seconds, normalized_time;
  };

  // A state that is showing. Its nodes are made on first use and kept.
  struct Side {
    const StateChart::State* state = nullptr;
    StateInfo info;
    float previous_time = 0;
    MixerNode mixer{MixerNode::kMaxInputs};
    // Those of `state` feed `mixer`, clip by clip, from when it is shown until it is no longer.
    std::unordered_map<const StateChart::State*, std::deque<ClipNode>> nodes;
  };

  // Asking for its current state reads its first line, and for the first side no other.
  struct alignas(64) Layer {
    Side& Current() { return sides[current]; }
    Side& Next() { return sides[1 - current]; }

    int index = 0;
    float weight = 1;
    int current = 0;
    bool has_begun = false, is_fading = false;
    float fade = 0, fade_seconds = 0;
    std::array<Side, 2> sides;
    MixerNode mixer{2};
    std::optional<Jump> request;
  };

  void StepLayer(Animator& animator, Layer& layer, float seconds);
  void Show(Side& side, const StateChart::State* state, float normalized_time);
  void Advance(Side& side, float seconds);
  std::optional<Jump> FindTransition(Layer& layer);
  bool Holds(const StateChart::Condition& condition) const;
  void BeginFade(Animator& animator, Layer& layer, const Jump& jump);
  void EndFade(Animator& animator, Layer& layer);
  static void Tell(Animator& animator, const Layer& layer, const Side& side, Notice notice);

  std::shared_ptr<const StateChart> chart_;
  std::vector<float> values_;
  std::vector<Layer> layers_;
  std::vector<int> used_triggers_;
  PoseGraph graph_;
};

}  // namespace qx
