#pragma once

#include <cstddef>
#include <memory>

namespace qx {

// How much room asynchronous loads take from the game.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// One asynchronous load: `Decode` runs on a loading thread, and then `HandOver` on the main thread.
class BackgroundLoad {
 public:
  virtual ~BackgroundLoad() = default;
  virtual void Decode() = 0;
  virtual void HandOver() = 0;
};

// Asynchronous loads decode on loading threads, and are handed over to the main thread in the stage for
// finished background work. A loading screen raises both limits, since nothing else needs the time then.
class BackgroundLoading {
 public:
  // How many loads decode at once: one for Low and BelowNormal, otherwise the priority's number. Normal by
  // default. Too high a number lets loading threads take the cores that the frame needs.
  static void SetPriority(ThreadPriority priority);
  static ThreadPriority Priority();

  // Milliseconds of each frame's real time in which finished loads are handed over; at least one is, whatever
  // the slice. 2 by default. A long slice makes for a slow frame; a short one for loads that wait frames.
  // Where frames are stepped rather than timed, the slice never runs out unless it is 0.
  static void SetUploadTimeSlice(float milliseconds);
  static float UploadTimeSlice();

  // From the main thread: the load decodes on a loading thread when there is room, and is then handed over on
  // the main thread, in order of finishing.
  static void Run(std::shared_ptr<BackgroundLoad> load);
  // Loads that wait for room, or to be handed over.
  static size_t Waiting();

  // For the frame loop.
  static void HandOver();
  static void Shutdown();
};

}  // namespace qx
