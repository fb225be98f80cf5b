#include "engine/scene/scheduler.h"

#include <map>

#include "engine/base/error.h"
#include "engine/base/time.h"

namespace qx {
namespace {

auto& calls = *new std::map<std::pair<double, Scheduler::Id>, Callback<void()>>;
Scheduler::Id last_id = 0;

}  // namespace

Scheduler::Id Scheduler::After(float seconds, Callback<void()> call) {
  calls[{Time::Now() + static_cast<double>(seconds > 0 ? seconds : 0), ++last_id}] = std::move(call);
  return last_id;
}

void Scheduler::Cancel(Id id) {
  std::erase_if(calls, [&](const auto& entry) { return entry.first.second == id; });
}

void Scheduler::RunDue() {
  // A call scheduled by one of these sorts after this limit, even with no delay.
  const std::pair limit(Time::Now(), last_id);
  while (!calls.empty() && calls.begin()->first <= limit) Guarded(calls.extract(calls.begin()).mapped());
}

}  // namespace qx
