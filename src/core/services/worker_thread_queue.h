#pragma once

namespace qx {

class GameThreadTask {
 public:
  virtual ~GameThreadTask() = default;
  virtual void RunThreadTask() = 0;
};

// The one background worker, for one task at a time. The task's data changes hands at DoTask and
// WaitForFinish, and nowhere else. Call these on the main thread.
class WorkerThreadQueue {
 public:
  // Wait for the previous task first: one that has not been taken up yet is replaced. After a task has
  // thrown, no other runs until Shotdown.
  static void DoTask(GameThreadTask& task);
  static void WaitForFinish();
  static bool TaskRunning();
  // Drops a task that has not begun and waits for one that has, so the task may be destroyed afterwards.
  static void Shotdown();
};

}  // namespace qx
