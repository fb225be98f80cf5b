#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/base/callback.h"
#include "engine/base/function_ref.h"

namespace qx {

// A call handed to another thread. Its captures go in a block of the pool, since loading hands over dozens in
// a frame with more to them than a std::function keeps in place; an empty one stays empty.
using HandedCall = Callback<void()>;
template <class F>
HandedCall HandOver(F call) {
  if constexpr (std::is_same_v<F, std::nullptr_t>) {
    return {};
  } else if constexpr (std::is_same_v<F, HandedCall>) {
    return call;
  } else {
    // What a std::function would hold as empty.
    if constexpr (std::is_same_v<F, std::function<void()>> || std::is_pointer_v<F>) {
      if (!call) return {};
    }
    return HandedCall::Pooled(std::move(call));
  }
}

class MainThread {
 public:
  static bool IsCurrent();
  // From any thread: runs `call` in the next frame's stage for finished background work, in order of posting.
  template <class Call>
  static void Post(Call call) {
    PostCall(HandOver(std::move(call)));
  }
  static void RunPosted();

 private:
  static void PostCall(HandedCall call);
};

// Threads for work that must not hold a frame up. A new thread starts whenever all are busy, up to a generous
// limit, so a long task does not starve the short ones.
class ThreadPool {
 public:
  // Runs `work` on a pool thread and then `then` on the main thread. An error in `work` is logged, and `then`
  // still runs. Only `then` may hold things that belong to the main thread, such as script functions.
  template <class Work, class Then = std::nullptr_t>
  static void Run(Work work, Then then = nullptr) {
    Start(HandOver(std::move(work)), HandOver(std::move(then)));
  }

  // Long tasks poll this, and give up when the program is ending.
  static bool IsStopping();
  // Drops what has not started, and waits for what has.
  static void Stop();

 private:
  static void Start(HandedCall work, HandedCall then);
};

// Splits the items [0, count) into runs of `grain`, which a few threads kept for such work take in turn with
// this one, and returns once all are done: for short work within a frame, such as posing the meshes in view.
// `work` may touch nothing that another run touches, nor anything that belongs to the main thread. From one
// thread at a time; it allocates nothing once its threads have started.
void ParallelFor(size_t count, size_t grain, FunctionRef<void(size_t begin, size_t end)> work);

}  // namespace qx
