#include "engine/scene/component_calls.h"

#include <algorithm>

#include "engine/base/prefetch.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr size_t kFetchAhead = 4, kCacheLine = 64;

// A component with the key that places it, so that placing others reads only the list, not the components.
struct Listed {
  int order;
  uint64_t serial;
  Component* component;

  explicit Listed(Component& c) : order(c.Type().order), serial(c.Life().Serial()), component(&c) {}
  bool operator<(const Listed& other) const {
    return std::pair(order, serial) < std::pair(other.order, other.serial);
  }
};

struct CallList {
  std::vector<Listed> ordered;
  // Those that began running since the last pass. They wait here so that a pass never sees its list change.
  std::vector<Listed> arrivals;
  // Some that it holds were destroyed.
  bool has_destroyed = false;
};

struct RunningRoutine {
  const Component* owner;  // Null once it is stopped or done.
  Routine routine;
  bool executing = false;
};

// One of the two.
struct Destruction {
  Handle<SceneObject> object;
  Handle<Component> component;
};

struct State {
  std::array<CallList, Component::kFrameCallCount> lists;
  std::vector<Handle<Component>> unstarted, starting;
  std::vector<std::unique_ptr<RunningRoutine>> routines;
  std::vector<Destruction> destructions;
  std::vector<std::unique_ptr<Tracked>> retired, dying;
  std::vector<const Component*> retired_components;  // Sorted before use.
};

State& state = *new State;

bool RunsBefore(const Component* a, const Component* b) {
  return std::pair(a->Type().order, a->Life().Serial()) < std::pair(b->Type().order, b->Life().Serial());
}

void TakeArrivals(CallList& list) {
  if (list.arrivals.empty()) return;
  std::sort(list.arrivals.begin(), list.arrivals.end());
  // Merges from the back, in place: std::inplace_merge would allocate.
  size_t old = list.ordered.size(), fresh = list.arrivals.size();
  list.ordered.resize(old + fresh, list.arrivals.front());
  while (fresh > 0) {
    Listed& slot = list.ordered[old + fresh - 1];
    slot = old > 0 && list.arrivals[fresh - 1] < list.ordered[old - 1] ? list.ordered[--old]
                                                                       : list.arrivals[--fresh];
  }
  list.arrivals.clear();
}

void Resume(RunningRoutine& running) {
  running.executing = true;
  Guarded([&] { running.routine.Resume(); });
  running.executing = false;
  if (running.routine.IsDone()) running.owner = nullptr;
}

}  // namespace

void ComponentCalls::Enlist(Component& component) {
  if (component.started_) return AddToLists(component);
  state.unstarted.emplace_back(component);
}

void ComponentCalls::AddToLists(Component& component) {
  const uint8_t missing = component.Type().frame_calls & ~component.listed_;
  for (int call = 0; call < Component::kFrameCallCount; ++call) {
    if (missing & 1 << call) state.lists[call].arrivals.emplace_back(component);
  }
  component.listed_ |= missing;
}

void ComponentCalls::RunFirstCalls() {
  // What a first call creates gets its own in the same stage.
  while (!state.unstarted.empty()) {
    state.starting.swap(state.unstarted);
    std::erase(state.starting, nullptr);
    std::sort(state.starting.begin(), state.starting.end(),
              [](auto& a, auto& b) { return RunsBefore(a.Get(), b.Get()); });
    for (const Handle<Component>& handle : state.starting) {
      Component* component = handle.Get();
      if (!component || !component->running_ || std::exchange(component->started_, true)) continue;
      AddToLists(*component);
      Guarded([&] { component->OnStart(); });
    }
    state.starting.clear();
  }
}

void ComponentCalls::Run(Component::FrameCall call) {
  static constexpr void (Component::*kMethods[])() = {&Component::FixedUpdate, &Component::Update,
                                                      &Component::LateUpdate, &Component::OnDebugPanel,
                                                      &Component::OnDebugDraw};
  CallList& list = state.lists[call];
  TakeArrivals(list);
  const auto method = kMethods[call];
  // Those that have stopped running leave the list as the pass comes to them, since it reads them anyway.
  // What a call adds waits among the arrivals, so nothing else moves the list while the pass runs.
  std::vector<Listed>& ordered = list.ordered;
  size_t kept = 0;
  for (size_t i = 0; i < ordered.size(); ++i) {
    // Components and their objects lie all over the heap: fetch them a few steps ahead.
    if (i + 2 * kFetchAhead < ordered.size())
      Prefetch(ordered[i + 2 * kFetchAhead].component, 2 * kCacheLine);
    if (i + kFetchAhead < ordered.size() && ordered[i + kFetchAhead].component->object_)
      ordered[i + kFetchAhead].component->object_->PrefetchPose();
    Component* component = ordered[i].component;
    if (component->running_) {
      ordered[kept++] = ordered[i];
      Guarded([&] { (component->*method)(); });
    } else {
      component->listed_ &= static_cast<uint8_t>(~(1 << call));
    }
  }
  ordered.erase(ordered.begin() + static_cast<std::ptrdiff_t>(kept), ordered.end());
}

void ComponentCalls::DropDestroyed(Component::FrameCall call) {
  CallList& list = state.lists[call];
  if (!std::exchange(list.has_destroyed, false)) return;
  TakeArrivals(list);
  const auto& destroyed = state.retired_components;
  std::erase_if(list.ordered, [&](const Listed& listed) {
    return std::ranges::binary_search(destroyed, static_cast<const Component*>(listed.component));
  });
}

void ComponentCalls::StartRoutine(Component& owner, Routine routine) {
  Resume(*state.routines.emplace_back(new RunningRoutine{&owner, std::move(routine)}));
}

void ComponentCalls::StopRoutines(const Component& owner) {
  for (const auto& running : state.routines) {
    if (running->owner == &owner) running->owner = nullptr;
  }
}

void ComponentCalls::ResumeRoutines(bool end_of_frame) {
  for (size_t i = 0, count = state.routines.size(); i < count; ++i) {
    RunningRoutine& running = *state.routines[i];
    bool due = false;
    if (running.owner && !Guarded([&] { due = running.routine.IsDue(end_of_frame); }))
      running.owner = nullptr;
    if (due && running.owner) Resume(running);
  }
}

void ComponentCalls::DestroyAtEndOfFrame(SceneObject& object) { state.destructions.push_back({object, {}}); }
void ComponentCalls::DestroyAtEndOfFrame(Component& component) {
  state.destructions.push_back({{}, component});
}

void ComponentCalls::Retire(std::unique_ptr<Tracked> destroyed) {
  if (const auto* component = dynamic_cast<Component*>(destroyed.get())) {
    for (int call = 0; call < Component::kFrameCallCount; ++call)
      state.lists[call].has_destroyed |= component->listed_ >> call & 1;
    if (component->listed_) state.retired_components.push_back(component);
  }
  state.retired.push_back(std::move(destroyed));
}

void ComponentCalls::FinishFrame() {
  // Each step may run destructors that ask for more of any of them.
  do {
    for (size_t i = 0; i < state.destructions.size(); ++i) {
      // Taken out first: the list may grow during the call.
      const Destruction destruction = state.destructions[i];
      if (SceneObject* object = destruction.object.Get()) object->DestroyNow();
      if (Component* component = destruction.component.Get()) component->DestroyNow();
    }
    state.destructions.clear();

    for (size_t i = 0; i < state.routines.size();) {
      if (state.routines[i]->owner || state.routines[i]->executing) {
        ++i;
        continue;
      }
      const std::unique_ptr<RunningRoutine> ended = std::move(state.routines[i]);
      state.routines.erase(state.routines.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::ranges::sort(state.retired_components);
    for (int call = 0; call < Component::kFrameCallCount; ++call)
      DropDestroyed(static_cast<Component::FrameCall>(call));
    state.retired_components.clear();
    // Their destructors may retire more, into the other list; both keep their room, and the other takes as
    // much as this one needed, so that the lists taking turns does not make a later frame grow it again.
    if (!state.retired.empty()) {
      state.dying.swap(state.retired);
      state.retired.reserve(state.dying.capacity());
      state.dying.clear();
    }
  } while (!state.destructions.empty() || !state.retired.empty());
}

}  // namespace qx
