#include "engine/animation/animator.h"

#include "engine/animation/chart_player.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// In order of enabling. A disabled one leaves a gap, so that the list can change while it is walked.
auto& running = *new std::vector<Handle<Animator>>;
// Those of `running` that crossed events in this frame's poses, in the same order. Events arrive only from
// posing, and an animator that is advanced on its own delivers its events at once.
auto& with_events = *new std::vector<Handle<Animator>>;

}  // namespace

// Animators lie all over the heap, and what one's step reads is found through its own fields: its player or
// graph, the graph's layers and the nodes below them, and the renderers that it asks whether they were seen,
// which for most models in a crowd are many and all unseen. Each link is fetched some animators ahead of the
// one that follows it, so that the misses of several animators overlap instead of each waiting for the one
// before. Fetching reads nothing that is observed, and a pointer that has gone stale is only fetched, never
// followed.
void Animator::FetchAhead(std::span<const Handle<Animator>> animators, size_t next) {
  // How many animators ahead each link is fetched.
  constexpr size_t kHandle = 12, kOwnLines = 8, kLinks = 4, kNodes = 3, kRenderers = 2, kLayers = 1;
  // The fields that a step reads, the rig's included, lie in the first lines.
  constexpr size_t kStepBytes = 256;
  if (next + kHandle < animators.size()) animators[next + kHandle].Prefetch();
  if (next + kOwnLines < animators.size()) {
    if (const Animator* animator = animators[next + kOwnLines].Get()) {
      Prefetch(animator, kStepBytes);
      Prefetch(&animator->node_lines_, sizeof(NodeLines));
    }
  }
  if (next + kLinks < animators.size()) {
    if (const Animator* animator = animators[next + kLinks].Get()) {
      if (!animator->renderers_.empty())
        Prefetch(animator->renderers_.data(), animator->renderers_.size() * sizeof(Renderer*));
      if (animator->player_) Prefetch(animator->player_.get(), sizeof(ChartPlayer));
      animator->graph_.Prefetch();
      // Whenever anything anywhere has changed shape, which in a crowd is most frames, asking whether its
      // renderers are seen begins with its own tree's shape, in a line of its object's that nothing else
      // in its step reads.
      animator->Object().PrefetchTreeShape();
    }
  }
  // The nodes below the layers, which the graph reaches one after another, as its last step found them.
  if (next + kNodes < animators.size()) {
    if (const Animator* animator = animators[next + kNodes].Get()) animator->node_lines_.Fetch();
  }
  if (next + kRenderers < animators.size()) {
    if (const Animator* animator = animators[next + kRenderers].Get()) {
      // Of most only the running flag is read; the one that was seen the last time is asked when it was.
      for (const Renderer* renderer : animator->renderers_) Prefetch(renderer);
      if (animator->last_seen_ < animator->renderers_.size())
        Prefetch(animator->renderers_[animator->last_seen_], sizeof(Renderer));
      if (const PoseGraph* graph = animator->graph_.Get()) Prefetch(graph, sizeof(PoseGraph));
      // A chart's step begins with its layers, which lie apart from the player.
      if (animator->player_) animator->player_->PrefetchLayers();
    }
  }
  // Posing, or moving on unseen, begins with the graph's layers.
  if (next + kLayers < animators.size()) {
    if (const Animator* animator = animators[next + kLayers].Get()) {
      if (const PoseGraph* graph = animator->graph_.Get()) {
        graph->PrefetchLayers();
      } else if (animator->player_) {
        animator->player_->Graph().PrefetchLayers();
        animator->player_->PrefetchSides();
      }
    }
  }
}

QX_ENUM(Animator::Culling, {"AlwaysAnimate", Animator::Culling::AlwaysAnimate},
        {"StopWhenUnseen", Animator::Culling::StopWhenUnseen},
        {"CullCompletely", Animator::Culling::CullCompletely});

QX_TYPE(Animator, Component) {
  type.Field("controller", &Animator::controller_).Field("speed", &Animator::speed);
  type.Field("culling", &Animator::culling).Field("firesEvents", &Animator::fires_events);
}

void Animator::OnEnable() { running.push_back(this); }

void Animator::OnDisable() {
  std::ranges::replace(running, Handle(this), Handle<Animator>());
  culled_ = false;
  // A model that is put away and used again must not wake in its last owner's state.
  if (!Object().IsActiveInHierarchy()) player_ = nullptr;
}

void Animator::Play(PoseGraph& graph) { graph_ = graph; }

void Animator::Rebind() {
  rig_.Bind(Object());
  player_ = nullptr;
}

void Animator::SetController(Ref<StateChart> controller) { controller_ = std::move(controller); }

std::vector<Ref<AnimationClip>> Animator::Clips() const {
  std::vector<Ref<AnimationClip>> clips;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    for (const StateChart::State& state : controller_->layers[layer].states)
      clips.insert(clips.end(), state.clips.begin(), state.clips.end());
  }
  return clips;
}

ChartPlayer* Animator::Player() {
  if (!controller_) return nullptr;
  if (!player_ || &player_->Chart() != controller_.Get())
    player_ = std::make_shared<ChartPlayer>(controller_);
  return player_.get();
}

float* Animator::Value(NameId parameter) { return Player() ? player_->Value(parameter.hash) : nullptr; }

std::array<const void*, 3> Animator::ParameterLines() const {
  const ChartPlayer* player = player_.get();
  return {&player_, player, player ? player->ValueLine() : nullptr};
}

float Animator::GetFloat(NameId parameter) {
  const float* value = Value(parameter);
  return value ? *value : 0;
}

int Animator::GetInteger(NameId parameter) { return TruncateToInt(GetFloat(parameter)); }

void Animator::SetFloat(NameId parameter, float value) {
  if (float* stored = Value(parameter); stored && std::isfinite(value)) *stored = value;
}

int Animator::LayerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }
float Animator::LayerWeight(int layer) { return HasLayer(layer) ? Player()->LayerWeight(layer) : 0; }

void Animator::SetLayerWeight(int layer, float weight) {
  if (HasLayer(layer)) Player()->LayerWeight(layer) = weight;
}

StateInfo Animator::CurrentState(int layer) {
  return HasLayer(layer) ? Player()->CurrentState(layer) : StateInfo();
}
bool Animator::IsInTransition(int layer) { return HasLayer(layer) && Player()->IsInTransition(layer); }

bool Animator::CrossFade(NameId state, float seconds, int layer, float normalized_time) {
  for (int i = 0; i < LayerCount(); ++i) {
    const int found = controller_->layers[i].FindState(state.hash);
    if (found == StateChart::kNone || (layer >= 0 && layer != i)) continue;
    Player()->RequestState(i, found, seconds, normalized_time);
    return true;
  }
  return false;
}

bool Animator::IsSeen() {
  // While nothing has changed shape anywhere, its own tree has not either, and the scene's version is one
  // number that stays in the cache.
  if (const uint64_t now = SceneObject::ShapeVersion(); renderers_shape_ != now) {
    if (Object().TreeShapeVersion() > renderers_shape_) {
      renderers_.clear();
      last_seen_ = 0;
      Object().WalkComponents(SceneObject::Scope::Descendants, Inactive::Include, [&](Component& component) {
        if (auto* renderer = dynamic_cast<Renderer*>(&component)) renderers_.push_back(renderer);
        return true;
      });
    }
    renderers_shape_ = now;
  }
  // A renderer that is switched off, or on an inactive object, is never seen, so a model whose renderers are
  // all off stands still. One with no renderer at all has nothing to hide and keeps moving. With levels of
  // detail most of a model's renderers are off, so the one that was seen the last time is asked first.
  if (renderers_.empty()) return true;
  if (last_seen_ < renderers_.size() && renderers_[last_seen_]->IsVisible()) return true;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (i != last_seen_ && renderers_[i]->IsVisible()) return last_seen_ = i, true;
  }
  return false;
}

void Animator::Pose(float seconds) {
  if (rig_.Binding() == 0) rig_.Bind(Object());
  if (graph_) return graph_->Evaluate(seconds, rig_, events_);
  if (!Player()) return;
  // A state behaviour may restart or replace the player that calls it.
  const std::shared_ptr<ChartPlayer> player = player_;
  player->Step(*this, seconds * speed);
  player->Graph().Evaluate(seconds * speed, rig_, events_);
}

// Out of sight it is not posed, but it plays on, unless it stops completely, and is kept ready, so that
// coming into view costs no more than a pose.
void Animator::KeepReady(float seconds) {
  if (rig_.Binding() == 0) rig_.Bind(Object());
  const bool plays_on = culling != Culling::CullCompletely;
  if (graph_) {
    graph_->Follow(rig_);
    if (plays_on) graph_->Advance(seconds, events_);
    return;
  }
  if (!Player()) return;
  const std::shared_ptr<ChartPlayer> player = player_;
  player->Graph().Follow(rig_);
  if (!plays_on) return;
  player->Step(*this, seconds * speed);
  player->Graph().Advance(seconds * speed, events_);
}

const PoseGraph* Animator::StepGraph() const {
  if (graph_) return graph_.Get();
  return player_ ? &player_->Graph() : nullptr;
}

// Just after a step the graph is in the cache, so listing its nodes reads nothing from memory; it is done
// again only once a node that the step walks down to has come or gone.
void Animator::KeepNodeLines() {
  const PoseGraph* graph = StepGraph();
  if (!graph) {
    node_lines_graph_ = nullptr;
    node_lines_.Clear();
    return;
  }
  if (graph == node_lines_graph_ && graph->Changes() == node_lines_changes_) return;
  graph->ListNodeLines(node_lines_);
  node_lines_graph_ = graph;
  node_lines_changes_ = graph->Changes();
}

void Animator::DeliverEvents() {
  const Handle<Animator> self = this;
  // By index: a receiver may add components, or advance this animator again.
  for (size_t i = 0; fires_events && self && i < events_.size(); ++i) {
    const CrossedEvent crossed = std::exchange(events_[i], {});
    for (size_t c = 0; crossed.event && self && c < Object().Components().size(); ++c) {
      if (auto* receiver = dynamic_cast<ClipEventReceiver*>(Object().Components()[c].get()))
        Guarded([&] { receiver->OnClipEvent(*crossed.event); });
    }
  }
  events_.clear();
}

void Animator::Advance(float seconds) {
  Pose(seconds);
  DeliverEvents();
}

void Animator::AdvanceAll() {
  std::erase(running, nullptr);
  const size_t count = running.size();
  for (size_t i = 0; i < count; ++i) {
    FetchAhead(running, i);
    Animator* animator = running[i].Get();
    if (!animator) continue;
    animator->culled_ = animator->culling != Culling::AlwaysAnimate && !animator->IsSeen();
    if (animator->culled_) {
      Guarded([&] { animator->KeepReady(Time::Delta()); });
    } else {
      Guarded([&] { animator->Pose(Time::Delta()); });
    }
    // Posing may have destroyed the animator.
    if (!running[i]) continue;
    animator->KeepNodeLines();
    if (!animator->events_.empty()) with_events.push_back(running[i]);
  }
  // Only those with events are visited again: the others would only be brought back into the cache.
  for (const Handle<Animator>& handle : with_events) {
    if (Animator* animator = handle.Get()) animator->DeliverEvents();
  }
  with_events.clear();
}

bool PosingAnimator::IsCulled(SceneObject& object) {
  // Every change within a tree, an object moving in or out included and the root itself getting a parent,
  // shows at its root: while the root's version stands, so does the answer, and there is no walk up to it.
  const SceneObject* known = root_.Get();
  if (!known || known->TreeShapeVersion() != shape_ || object_.Get() != &object) {
    SceneObject& root = object.Root();
    object_ = object;
    animator_ = object.GetComponentInParent<Animator>(Inactive::Include);
    root_ = root;
    shape_ = root.TreeShapeVersion();
  }
  const Animator* animator = animator_.Get();
  return animator && animator->IsCulled();
}

}  // namespace qx
