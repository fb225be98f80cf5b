#pragma once

#include <deque>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/base/ordered_map.h"
#include "resources/resource_types.h"

namespace qx {

// Maps by texts in blocks of the pool, for the paths that loads keep by the hundred.
struct TextEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
template <class Key, class Value>
using PoolTextMap =
    std::unordered_map<Key, Value, TextHash, TextEqual, PoolAllocator<std::pair<const Key, Value>>>;

// The resource manager's asynchronous loads, from the request to the last callback, and the templates that
// they leave behind. Paths have been through the language remap.
class LoadQueue : public Tracked {
 public:
  // Joins a load of the same path if there is one, whatever its type.
  void Request(const TypeInfo& type, std::string_view path, ObjectFunctionCallback callback,
               ResourceLoadPriority priority);
  // Once a frame: starts what fits, and serves the callbacks of the loads that are done.
  void Step(int most_in_flight);
  int InFlight() const { return static_cast<int>(in_flight_.size()); }

  PoolTextMap<PoolText, AnyRef> sCachedResourceTemplate;
  // Forgets the template of a path, if there is one.
  void ForgetCached(std::string_view path);

 private:
  struct Load {
    PoolText ResPath;
    const TypeInfo* ResType;
    ResourceLoadPriority Priority;
    // What it asks of the loading threads while it is in flight: its own priority, or the global one.
    ResourceLoadPriority LPriority = ResourceLoadPriority::Priority_Normal;
    PoolVector<ObjectFunctionCallback> Callbacks;
    bool isDone = false;
    bool is_answered = false;
    AnyRef Obj;
  };

  void Start(const std::shared_ptr<Load>& load);
  // The loading threads get the highest priority that the global one or a load in flight asks for.
  void UpdateBackgroundPriority() const;
  void Finish(Load& load, const AnyRef& object);
  void ServeCallbacks(Load& load);

  // Its blocks come from the pool, since a queue that loads pass through takes new ones at one end as it
  // gives them back at the other.
  std::deque<std::shared_ptr<Load>, PoolAllocator<std::shared_ptr<Load>>> waiting_;
  std::vector<std::shared_ptr<Load>> in_flight_;
  // By the path that the load keeps.
  PoolTextMap<std::string_view, std::shared_ptr<Load>> joinable_;
};

}  // namespace qx
