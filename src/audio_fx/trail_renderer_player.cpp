/*
 * Plays trail templates in reusable slots, each of which is either in PlayingList or in
 * CachedList. Play takes a cached slot, or a new one, and starts an asynchronous load that
 * attaches the trail when it arrives. Stop, called by the user or by the slot's timer, lets the
 * ribbon fade before the trail is collected and the slot returns to the cache.
 */
#include "audio_fx/trail_renderer_player.h"

#include "core/scene_object_helper.h"
#include "core/services/timer_task.h"
#include "core/util/float_compare.h"
#include "engine/assets/template.h"
#include "engine/graphics/ribbons.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"

namespace qx {
namespace {

constexpr int kNoTimer = -1;

// A slot for one play after another. Its loads and fades carry their play's id, so that a late one cannot act
// on the next play. Slots are never freed.
class TrailRendererPlayerInstance {
 public:
  int Play(const std::string& trailName, Handle<SceneObject> attachObj, float duration);
  void Stop();
  bool IsEquals(int id) const { return ID == id; }

 private:
  void TrailOnloaded(int id, Handle<SceneObject> trail);
  void RecycleAfterFade(int id, Handle<SceneObject> trail);
  void OnRecycle(int id);

  static inline int IDCounter = 0;
  int ID = 0;
  bool Playing = false;
  Handle<SceneObject> AttachObj, TrailObj;
  std::shared_ptr<OrdinalResourceLoader> TrailLoader = std::make_shared<OrdinalResourceLoader>();
  int AutoStopTimerID = kNoTimer;
};

using Instance = TrailRendererPlayerInstance;
// Neither list is ever destroyed, so callbacks that run late in shutdown can still use them.
auto& PlayingList = *new std::vector<Instance*>;
auto& CachedList = *new std::vector<Instance*>;

std::vector<Handle<Trail>> RenderersOf(const SceneObject& trail) {
  return trail.GetComponentsInChildren<Trail>(Inactive::Include);
}

int Instance::Play(const std::string& trailName, Handle<SceneObject> attachObj, float duration) {
  // Set before the load starts, because the callback compares its own id with ID. The first play
  // gets 1.
  const int id = ID = ++IDCounter;
  AttachObj = attachObj;
  Playing = true;
  TrailLoader->LoadResource<Template>(
      TrailRendererPlayer::TRAIL_DEFAULT_DIRECTORY_PATH + trailName,
      [this, id](const std::string&, const AnyRef& object) { TrailOnloaded(id, object.As<SceneObject>()); });
  if (FloatCompareExtend::GT(duration, 0)) {
    AutoStopTimerID = TimerTask::NewTimer(duration, 1, [this](int) {
      // The timer is already firing, so its id is dropped before Stop would try to remove it. The
      // callback carries no play id, since Stop removes a pending timer before the slot can be
      // used again.
      AutoStopTimerID = kNoTimer;
      Stop();
    });
  }
  return id;
}

void Instance::TrailOnloaded(int id, Handle<SceneObject> trail) {
  if (!trail) return;
  // The play was stopped, or the slot reused, while the template loaded, so the new instance goes
  // straight back.
  if (id != ID || !Playing) return void(ResourceManager::CollectResourceInstance(trail));
  TrailObj = trail;
  SceneObjectHelper::ObjRecyclable(trail, nullptr);
  SceneObjectHelper::SetSceneObjParent(trail, AttachObj);
  // Cleared after the change of parent, so that the move to the new place leaves no ribbon.
  for (const Handle<Trail>& renderer : RenderersOf(*trail)) renderer->Clear();
}

void Instance::Stop() {
  Playing = false;
  AttachObj = nullptr;
  if (AutoStopTimerID != kNoTimer) TimerTask::RemoveTimer(std::exchange(AutoStopTimerID, kNoTimer));
  const Handle<SceneObject> trail = std::exchange(TrailObj, nullptr);
  // Nothing has loaded, so there is nothing to fade and the slot is free at once.
  if (!trail) return OnRecycle(ID);
  TrailLoader->NewEmptyAction([this, id = ID, trail] { RecycleAfterFade(id, trail); });
}

void Instance::RecycleAfterFade(int id, Handle<SceneObject> trail) {
  if (!trail) return OnRecycle(id);
  float longest = 0;
  // The slowest ribbon sets the wait: times of 0.5 and 2 give 2 s.
  for (const Handle<Trail>& renderer : RenderersOf(*trail)) longest = std::max(longest, renderer->time);
  TimerTask::NewTimer(longest, 1, [this, id, trail](int) {
    if (trail) ResourceManager::CollectResourceInstance(trail);
    OnRecycle(id);
  });
}

void Instance::OnRecycle(int id) {
  // A second Stop during the fade finds TrailObj empty and frees the slot early. When the fade
  // then ends, the id check or the count of erased entries keeps the slot from being cached twice
  // or taken from a newer play.
  if (id == ID && std::erase(PlayingList, this) > 0) CachedList.push_back(this);
}

}  // namespace

int TrailRendererPlayer::Play(const std::string& trailName, Handle<SceneObject> attachObj, float duration) {
  if (CachedList.empty()) CachedList.push_back(new Instance);
  Instance* instance = PlayingList.emplace_back(CachedList.back());
  CachedList.pop_back();
  return instance->Play(trailName, attachObj, duration);
}

void TrailRendererPlayer::Stop(int id) {
  const auto found =
      std::ranges::find_if(PlayingList, [id](const Instance* instance) { return instance->IsEquals(id); });
  if (found != PlayingList.end()) (*found)->Stop();
}

}  // namespace qx
