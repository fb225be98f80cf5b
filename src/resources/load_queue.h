#pragma once

#include <deque>
#include <vector>

#include "engine/base/ordered_map.h"
#include "resources/resource_types.h"

namespace qx {

// The resource manager's asynchronous loads, from the request to the last callback, and the templates that
// they leave behind. Paths have been through the language remap.
class LoadQueue : public Tracked {
 public:
  // Joins a load of the same path if there is one, whatever its type.
  void Request(const TypeInfo& type, const std::string& path, ObjectFunctionCallback callback,
               ResourceLoadPriority priority);
  // Once a frame: starts what fits, and serves the callbacks of the loads that are done.
  void Step(int most_in_flight);
  int InFlight() const { return static_cast<int>(in_flight_.size()); }

  TextMap<AnyRef> sCachedResourceTemplate;

 private:
  struct Load {
    std::string ResPath;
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

  std::deque<std::shared_ptr<Load>> waiting_;
  std::vector<std::shared_ptr<Load>> in_flight_;
  TextMap<std::shared_ptr<Load>> joinable_;
};

}  // namespace qx
