#pragma once

namespace qx {

class ISyncTransformsEventReceiver {
 public:
  virtual ~ISyncTransformsEventReceiver() = default;
  virtual void OnSyncTransformsExecute() = 0;
};

// Hands the frame's moves to the physics scene, once, at the end of the late step.
class SyncTransformsExecutor {
 public:
  static void StartSyncTransforms();
  // True once that has happened in a later engine frame than this one.
  static bool SyncTransformsExecuted(int frame) { return frame < ExecuteFrame; }

  // A receiver must be Tracked. It is forgotten when it is destroyed.
  static void RegistEventReceiver(ISyncTransformsEventReceiver& receiver);
  static void UnregistEventReceiver(ISyncTransformsEventReceiver& receiver);

 private:
  static inline int ExecuteFrame = 0;
};

}  // namespace qx
