/*
 * Keeps the loaded scenes in a list, with the persistent one apart from it, and takes them down
 * while their objects may still make new ones. Each scene owns a hidden holder whose children are
 * its top objects, so waking, walking and destroying go through SceneObject. Active passes over
 * scenes that Unload has marked.
 */
#include "engine/scene/scene.h"

#include "engine/base/log.h"

namespace qx {
namespace {

struct State {
  Scene persistent{"Persistent"};
  std::vector<std::unique_ptr<Scene>> loaded;
  Handle<Scene> active;
  Event<Scene&, LoadSceneMode> on_loaded;
  Event<Scene&> on_unloaded;
};

// Never deleted, so no scene is torn down by static destruction at exit.
State& TheState() {
  static State& state = *new State;
  return state;
}

std::vector<Handle<Scene>> LoadedScenes() {
  std::vector<Handle<Scene>> scenes;
  for (const auto& scene : TheState().loaded) scenes.emplace_back(scene.get());
  return scenes;
}

void DestroyObjectsOf(const Scene& scene) {
  // An OnDestroy may make new objects, such as a singleton that it touches. Two that keep making each other
  // must not hang the program.
  constexpr int kMaxRounds = 8;
  for (int round = 0; round < kMaxRounds && !scene.TopObjects().empty(); ++round) {
    // A copy, since destroying edits the list. A call may also destroy or move an object still to
    // come, hence the check below.
    const std::vector<Handle<SceneObject>> objects(scene.TopObjects().begin(), scene.TopObjects().end());
    for (const Handle<SceneObject>& object : objects) {
      if (object && object->GetScene() == &scene) object->DestroyNow();
    }
  }
}

}  // namespace

// The holder has no parent to take activity from, so its flag is set by hand. GetScene climbs to
// it and reads `scene_`.
Scene::Scene(std::string name) : holder_(SceneObject::CreateDormant(std::move(name))) {
  holder_->scene_ = this;
  holder_->holds_scene_ = true;
  holder_->active_ = true;
}

void Scene::Adopt(SceneObject& carrier) {
  const std::vector<Handle<SceneObject>> objects(carrier.Children().begin(), carrier.Children().end());
  // All are in place before the first wakes, since it may look for the others.
  for (const Handle<SceneObject>& object : objects) object->MoveUnder(*holder_);
  // The carrier must be empty by now, since DestroyNow takes all below it along.
  carrier.DestroyNow();
  holder_->SpreadActivity();
}

Scene& Scenes::Active() {
  State& state = TheState();
  if (state.active && !state.active->unloading_) return *state.active;
  for (const auto& scene : state.loaded) {
    if (!scene->unloading_) return *(state.active = scene.get());
  }
  // Additive, as single mode would unload the rest. Open then leaves `active` alone, so it is set
  // here.
  return *(state.active = Open("Untitled", LoadSceneMode::Additive));
}

void Scenes::SetActive(Scene& scene) { TheState().active = scene; }
Scene& Scenes::Persistent() { return TheState().persistent; }

Handle<Scene> Scenes::Named(std::string_view name) {
  for (const auto& scene : TheState().loaded) {
    if (scene->Name() == name) return scene.get();
  }
  return {};
}

Scene& Scenes::Open(std::string name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    // What the old scenes make while they go lands in a fresh scene, which the second pass takes too.
    for (int pass = 0; pass < 2; ++pass) {
      for (const Handle<Scene>& old : LoadedScenes()) {
        if (old) Unload(*old);
      }
    }
  }
  Scene& scene = *TheState().loaded.emplace_back(std::make_unique<Scene>(std::move(name)));
  if (mode == LoadSceneMode::Single) SetActive(scene);
  return scene;
}

void Scenes::Unload(Scene& scene) {
  // Marked first, so that a nested call for the same scene returns and Active gives new objects
  // another home.
  if (&scene == &Persistent() || std::exchange(scene.unloading_, true)) return;
  DestroyObjectsOf(scene);
  // Listeners get the scene while it still exists; the erase below frees it.
  Unloaded().FireGuarded(scene);
  std::erase_if(TheState().loaded, [&](const auto& loaded) { return loaded.get() == &scene; });
}

void Scenes::DestroyEverything() {
  // Leaves a fresh scene for what the persistent objects make as they go; the last Open clears
  // that too.
  Open("Untitled", LoadSceneMode::Single);
  DestroyObjectsOf(Persistent());
  Open("Untitled", LoadSceneMode::Single);
}

Event<Scene&, LoadSceneMode>& Scenes::Loaded() { return TheState().on_loaded; }
Event<Scene&>& Scenes::Unloaded() { return TheState().on_unloaded; }

void Scenes::Walk(Inactive inactive, FunctionRef<bool(SceneObject&)> visit) {
  const auto walk = [&](const Scene& scene) {
    return scene.Holder().Walk(
        inactive, [&](SceneObject& object) { return &object == &scene.Holder() || visit(object); });
  };
  // By index, since `visit` may open a scene and make the list grow.
  for (size_t i = 0; i < TheState().loaded.size(); ++i) {
    if (!walk(*TheState().loaded[i])) return;
  }
  walk(Persistent());
}

Handle<SceneObject> Scenes::Find(std::string_view path) {
  const bool from_top = path.starts_with('/');
  path.remove_prefix(from_top);
  const std::string_view first = path.substr(0, path.find('/'));
  // "/Door/Hinge" gives "Door" and "Hinge". For "Door" alone the min keeps the start at 4, within
  // the text, and the empty rest finds the object itself.
  const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));

  Handle<SceneObject> found;
  Walk(Inactive::Skip, [&](SceneObject& object) {
    if (object.Name() != first || (from_top && object.Parent())) return true;
    // Walk skips inactive objects but SceneObject::Find does not, so the target is checked too.
    if (const auto target = object.Find(rest); target && target->IsActiveInHierarchy()) found = target;
    return !found;
  });
  return found;
}

Handle<SceneObject> Scenes::FindWithTag(std::string_view tag) {
  Handle<SceneObject> found;
  Walk(Inactive::Skip, [&](SceneObject& object) {
    if (object.Tag() == tag) found = object;
    return !found;
  });
  return found;
}

void Scenes::SendMessage(std::string_view object, std::string_view method, std::string_view argument) {
  const Handle<SceneObject> target = Find(object);
  if (!target || !target->SendMessage(method, argument))
    Log::Warning("nobody took the message {} for \"{}\"", method, object);
}

}  // namespace qx
