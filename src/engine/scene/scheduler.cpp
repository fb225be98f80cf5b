#include "engine/scene/scheduler.h"

#include <map>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/time.h"

namespace qx {
namespace {

using Calls = std::map<std::pair<double, Scheduler::Id>, Callback<void()>>;

auto& calls = *new Calls;
// Entries that have run or been cancelled, kept so that a call that reschedules itself allocates nothing.
auto& spare = *new std::vector<Calls::node_type>;
constexpr size_t kMaxSpare = 256;
Scheduler::Id last_id = 0;

void Recycle(Calls::node_type entry) {
  entry.mapped() = nullptr;
  if (spare.size() < kMaxSpare) spare.push_back(std::move(entry));
}

}  // namespace

Scheduler::Id Scheduler::After(float seconds, Callback<void()> call) {
  const std::pair key(Time::Now() + static_cast<double>(seconds > 0 ? seconds : 0), ++last_id);
  if (spare.empty()) {
    calls.emplace(key, std::move(call));
  } else {
    Calls::node_type entry = std::move(spare.back());
    spare.pop_back();
    entry.key() = key;
    entry.mapped() = std::move(call);
    calls.insert(std::move(entry));
  }
  return last_id;
}

void Scheduler::Cancel(Id id) {
  for (auto entry = calls.begin(); entry != calls.end();) {
    const auto next = std::next(entry);
    if (entry->first.second == id) Recycle(calls.extract(entry));
    entry = next;
  }
}

void Scheduler::RunDue() {
  // A call scheduled by one of these sorts after this limit, even with no delay.
  const std::pair limit(Time::Now(), last_id);
  while (!calls.empty() && calls.begin()->first <= limit) {
    Calls::node_type entry = calls.extract(calls.begin());
    const Callback<void()> call = std::move(entry.mapped());
    Recycle(std::move(entry));
    Guarded(call);
  }
}

}  // namespace qx
