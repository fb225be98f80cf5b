#pragma once

#include <cstddef>
#include <functional>

namespace qx {

// How much room asynchronous loads take from the game.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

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

  // From the main thread: `decode` runs on a loading thread when there is room, and then `hand_over` on the
  // main thread, in order of finishing.
  static void Run(std::function<void()> decode, std::function<void()> hand_over);
  // Loads that wait for room, or to be handed over.
  static size_t Waiting();

  // For the frame loop.
  static void HandOver();
  static void Shutdown();
};

}  // namespace qx
