#pragma once

#include "engine/animation/pose_graph.h"
#include "engine/animation/state_chart.h"
#include "engine/scene/component.h"

namespace qx {

class ChartPlayer;
class Renderer;

// Names a parameter or a state, by its name or by the NameHash of that.
struct NameId {
  NameId(int32_t id) : hash(id) {}
  NameId(std::string_view name) : hash(NameHash(name)) {}
  NameId(const std::string& name) : hash(NameHash(name)) {}
  NameId(const char* name) : hash(NameHash(name)) {}
  int32_t hash;
};

// Poses the bones below its object in each frame's animation stage, by a state chart of its own or by a graph
// that somebody else drives. Clip events go to the ClipEventReceivers on the same object.
class Animator : public Component {
 public:
  enum class Culling {
    AlwaysAnimate,
    // While it has renderers and no camera sees one, its bones are not posed. Time, states and clip events
    // go on as ever.
    StopWhenUnseen,
    // While it has renderers and no camera sees one, it stands still: no time passes, its states stay and no
    // clip event comes.
    CullCompletely,
  };

  // Plays this graph, for as long as it lives, in place of the chart's.
  void Play(PoseGraph& graph);
  // Finds the bones again and starts the chart afresh, parameters included.
  void Rebind();

  const Ref<StateChart>& Controller() const { return controller_; }
  void SetController(Ref<StateChart> controller);
  std::vector<Ref<AnimationClip>> Clips() const;

  // A parameter that the chart lacks reads as 0, and writing it does nothing.
  float GetFloat(NameId parameter);
  int GetInteger(NameId parameter);
  bool GetBool(NameId parameter) { return GetFloat(parameter) != 0; }
  void SetFloat(NameId parameter, float value);
  void SetInteger(NameId parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
  void SetBool(NameId parameter, bool value) { SetFloat(parameter, value); }
  // It stays set until a transition uses it.
  void SetTrigger(NameId parameter) { SetBool(parameter, true); }
  void ResetTrigger(NameId parameter) { SetBool(parameter, false); }

  // A layer that does not exist has weight 0 and no state. The first layer always counts in full.
  int LayerCount() const;
  float LayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);
  StateInfo CurrentState(int layer);
  bool IsInTransition(int layer);
  // Goes to a state in the next animation stage. A negative layer means the first that has it. False if none
  // has.
  bool CrossFade(NameId state, float seconds, int layer = -1, float normalized_time = 0);
  bool Play(NameId state, int layer = -1, float normalized_time = 0) {
    return CrossFade(state, 0, layer, normalized_time);
  }

  // Lines that reading and writing parameters reads, for a caller that asks for them ahead: they are only to
  // be fetched, never followed.
  std::array<const void*, 3> ParameterLines() const;

  // One step of playback and its events, whether or not it is seen.
  void Advance(float seconds);
  static void AdvanceAll();
  // Whether this frame's animation stage left the bones as they were, because no camera saw them.
  bool IsCulled() const { return culled_; }

  void OnEnable() override;
  void OnDisable() override;

  float speed = 1;
  Culling culling = Culling::AlwaysAnimate;
  bool fires_events = true;

 private:
  friend Declaration<Animator>;

  // Starts fetching what the steps of the animators after `next` will read.
  static void FetchAhead(std::span<const Handle<Animator>> animators, size_t next);
  ChartPlayer* Player();
  void KeepReady(float seconds);
  float* Value(NameId parameter);
  bool HasLayer(int layer) { return layer >= 0 && layer < LayerCount(); }
  bool IsSeen();
  void Pose(float seconds);
  void DeliverEvents();
  // The graph that its step evaluates, if any.
  const PoseGraph* StepGraph() const;
  // Lists again the lines below the graph's layers, if the graph or its nodes have changed since.
  void KeepNodeLines();

  // What each frame's pass reads comes first; the rig's own such fields lead it.
  Handle<PoseGraph> graph_;
  std::shared_ptr<ChartPlayer> player_;
  Ref<StateChart> controller_;
  std::vector<CrossedEvent> events_;
  // Those below it, active or not, as of a shape version of the scene. None can go, or leave the tree,
  // without its tree's version rising past that, so until it does they need not be asked whether they live.
  std::vector<Renderer*> renderers_;
  uint64_t renderers_shape_ = 0;
  size_t last_seen_ = 0;  // The renderer that was seen the last time, which is asked first.
  bool culled_ = false;
  Rig rig_;
  // The lines below the graph's layers that its step read, as of the graph's Changes, which the steps of the
  // animators some places ahead of it fetch. They are only ever fetched, so a stale one costs a fetch in
  // vain.
  NodeLines node_lines_;
  const PoseGraph* node_lines_graph_ = nullptr;
  uint32_t node_lines_changes_ = 0;
};

// Finds the animator that poses an object's bones, on it or above it, and looks again only once the tree
// that holds the object has changed shape. What refines a pose late in the frame, solvers and trailing
// bones, rests with it while it is culled: nobody would see their work.
class PosingAnimator {
 public:
  bool IsCulled(SceneObject& object);

 private:
  Handle<Animator> animator_;
  Handle<SceneObject> object_, root_;
  uint64_t shape_ = 0;
};

}  // namespace qx
