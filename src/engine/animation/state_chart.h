#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_behaviour.h"

namespace qx {

// The numbers are those that controller files hold.
enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// The controller of a plain animator, from "*.controller.json": parameters, and layers of states. Loading
// turns names into the indices beside them, and refuses a name that leads nowhere.
class StateChart : public Asset {
 public:
  static constexpr int kNone = -1;

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float value = 0;
    int32_t hash = 0;
  };

  struct Condition {
    enum class Test { Set, Clear, Greater, Less, Equal, NotEqual };
    std::string parameter;
    Test test = Test::Set;
    float value = 0;
    int parameter_index = kNone;
  };

  // It fires when all conditions hold and the exit time, if there is one, is crossed.
  struct Transition {
    std::string to;
    float duration = 0.2f;           // Seconds of cross-fade.
    std::optional<float> exit_time;  // Normalised.
    std::vector<Condition> conditions;
    int state_index = kNone;
  };

  // Without clips it lets the layers below show. Several clips are blended along rising thresholds.
  struct State {
    std::string name, tag;
    std::vector<Ref<AnimationClip>> clips;
    std::vector<float> thresholds;
    std::string blend_parameter, speed_parameter;
    float speed = 1;
    std::vector<Transition> transitions;
    std::vector<Ref<StateBehaviour>> behaviours;
    int blend_index = kNone, speed_index = kNone;
    StateInfo identity;
  };

  // It starts in its first state.
  struct Layer {
    // By the hash of a state's name or full path.
    int FindState(int32_t hash) const;

    std::string name;
    float weight = 1;
    bool additive = false;
    Ref<BoneMask> mask;
    std::vector<State> states;
    std::vector<Transition> from_any_state;
  };

  void OnLoaded() override;
  int FindParameter(int32_t hash) const;

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;

 private:
  int RequireParameter(const std::string& name) const;
  void Resolve(const Layer& layer, State& state) const;
  void Resolve(const Layer& layer, std::vector<Transition>& transitions) const;
};

}  // namespace qx
