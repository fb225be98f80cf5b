/*
 * Carries resource loads from the request to the last callback. Request joins a load of the same
 * path or puts a new one into waiting_; Step moves loads to in_flight_, serves those that Finish
 * has marked as done, and drops them once they are answered. A load stays in joinable_ through all
 * of this, so a request can still join one that is done but has callbacks left. Only Step changes
 * in_flight_, so a callback may call Request while Step loops over it, but must not call Step.
 */
#include "resources/load_queue.h"

#include "engine/assets/background_loading.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "resources/catalog_resource_manager.h"
#include "resources/resource_manager.h"

namespace qx {

void LoadQueue::Request(const TypeInfo& type, std::string_view path, ObjectFunctionCallback callback,
                        ResourceLoadPriority priority) {
  // A request that joins changes neither type nor priority: those of the first request hold, even
  // if a later one asks for Priority_High.
  auto joined = joinable_.find(path);
  if (joined == joinable_.end()) {
    auto load = MakePooled<Load>(Load{PoolText(path), &type, priority});
    // The key is a view of the text that the load owns, so it stays valid as long as the entry
    // holds the load.
    joined = joinable_.emplace(load->ResPath, load).first;
    // High-priority loads go to the front, so of two that wait together the later one starts
    // first.
    priority == ResourceLoadPriority::Priority_High ? waiting_.push_front(std::move(load))
                                                    : waiting_.push_back(std::move(load));
  }
  joined->second->Callbacks.push_back(std::move(callback));
}

void LoadQueue::ForgetCached(std::string_view path) {
  if (const auto found = sCachedResourceTemplate.find(path); found != sCachedResourceTemplate.end())
    sCachedResourceTemplate.erase(found);
}

void LoadQueue::Step(int most_in_flight) {
  // A high-priority load ignores the limit: with a limit of 4 and 4 in flight it starts as the
  // fifth, while a normal one behind it waits.
  while (!waiting_.empty() &&
         (waiting_.front()->Priority == ResourceLoadPriority::Priority_High || InFlight() < most_in_flight)) {
    in_flight_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
    Start(in_flight_.back());
  }
  // Loads that are answered further down still count here, so their priority is let go at the next
  // Step.
  UpdateBackgroundPriority();
  for (const auto& load : in_flight_) {
    if (load->isDone) ServeCallbacks(*load);
  }
  std::erase_if(in_flight_, [](const auto& load) { return load->is_answered; });
}

void LoadQueue::Start(const std::shared_ptr<Load>& load) {
  load->LPriority = load->Priority == ResourceLoadPriority::Priority_Auto
                        ? ResourceManager::AutoResourceLoadHighPriority()
                        : load->Priority;
  // This is a plain cast, so the values of the two enums must keep matching.
  const auto wanted = static_cast<ThreadPriority>(load->LPriority);
  // The priority is only raised here; UpdateBackgroundPriority, which looks at all loads in
  // flight, may lower it.
  if (BackgroundLoading::Priority() < wanted) BackgroundLoading::SetPriority(wanted);
  CatalogResourceManager::LoadResourceAsync(
      *load->ResType, load->ResPath,
      ObjectFunctionCallback::Pooled(
          [queue = Handle(this), weak = std::weak_ptr(load)](const AnyRef& object) {
            // The load is held weakly, so an answer that comes after the queue has gone finds
            // nothing to finish.
            if (const auto load = weak.lock()) queue->Finish(*load, object);
          }));
}

void LoadQueue::UpdateBackgroundPriority() const {
  ResourceLoadPriority priority = ResourceManager::AutoResourceLoadHighPriority();
  for (const auto& load : in_flight_) priority = std::max(priority, load->LPriority);
  const auto wanted = static_cast<ThreadPriority>(priority);
  if (BackgroundLoading::Priority() != wanted) BackgroundLoading::SetPriority(wanted);
}

void LoadQueue::Finish(Load& load, const AnyRef& object) {
  // A failed load is done as well: its callbacks are served with the empty object.
  load.isDone = true;
  load.Obj = object;
  if (object) {
    if (!sCachedResourceTemplate.contains(load.ResPath))
      sCachedResourceTemplate.emplace(load.ResPath, object);
  } else {
    Log::Error("[ResourceManager] Res Load Failed <{}|{}> {}", load.ResType->name,
               ResourceAsyncTypeHelper::ToString(ResourceAsyncType::Catalog), std::string_view(load.ResPath));
  }
}

// Newest first. A long list gets a fifth of its length, so that it drains in a few frames.
void LoadQueue::ServeCallbacks(Load& load) {
  // With 100 callbacks and a per-frame maximum below 20, this gives 20 + 2 = 22 calls. Callbacks
  // that join during the loop do not raise the number.
  const size_t budget =
      std::max<size_t>(ResourceManager::MAX_CALLBACK_COUNT_PER_FRAME, load.Callbacks.size() / 5) + 2;
  for (size_t served = 0; served < budget && !load.Callbacks.empty(); ++served) {
    // The callback leaves the list before it is called, since it may request the same path and so
    // append to this list.
    const ObjectFunctionCallback callback = std::move(load.Callbacks.back());
    load.Callbacks.pop_back();
    try {
      callback(load.Obj);
    } catch (const std::exception& error) {
      // The requester is called a second time, with an empty object, so a callback that throws
      // must be ready for both calls.
      Guarded([&] { callback({}); });
      const auto* traced = dynamic_cast<const Error*>(&error);
      Log::Write(LogType::Error,
                 fmt::format("[ResourceManager] ResourceSubsystem.UpdateAsyncResourceLoading - {}\n{}",
                             std::string_view(load.ResPath), error.what()),
                 traced ? traced->StackTrace() : "");
    }
  }
  if (!load.Callbacks.empty()) return;
  // From here on a request for the path starts a new load: nobody would answer it on this one.
  load.is_answered = true;
  // in_flight_ still holds the load, so the load outlives this entry.
  joinable_.erase(std::string_view(load.ResPath));
}

}  // namespace qx
