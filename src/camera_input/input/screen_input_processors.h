#pragma once

#include "camera_input/input/input_receivers.h"
#include "engine/base/handle.h"

namespace qx {

class SceneObject;

// None if it is not among this frame's touches.
std::optional<Vector3> PositionOfFinger(int finger_id);

// Turns raw input into the drags and pinches of one receiver.
class ScreenInputEventProcessor {
 public:
  using MutexList = std::vector<Handle<IMoveFingerIdMutex>>;

  // `mutexes` is shared, and outlives the processor.
  ScreenInputEventProcessor(IInputMoveEventReceiver* receiver, const MutexList& mutexes);
  virtual ~ScreenInputEventProcessor() = default;
  // Always one for touches: the host reports the mouse as a finger.
  static std::shared_ptr<ScreenInputEventProcessor> CreateInputMoveEventProcessor(
      IInputMoveEventReceiver* receiver, const MutexList& mutexes);

  void Update();
  bool Equals(const IInputMoveEventReceiver* receiver) const { return MoveEventReceiver == receiver; }

 protected:
  virtual void OnUpdate() = 0;

  // A receiver may be gone after any call to it; these are harmless then.
  bool ConfirmIsReceiveThisMoveEvent(const Vector3& pos, int finger_id) const;
  void OnTrigger(ScreenInputMoveOnEventType type, Vector3 begin_pos, Vector3 current_pos) const;
  bool SupportScale() const { return static_cast<bool>(ScaleEventReceiver); }
  float GetTouchZoomFactor() const;
  void OnScale(float scale, Vector3 default_center, Vector3 cur_center) const;
  // Whether a press may start on this widget, or on none.
  bool PassesFilter(Handle<SceneObject> widget) const;

  Handle<IInputMoveEventReceiver> MoveEventReceiver;
  Handle<IInputScaleEventReceiver> ScaleEventReceiver;
  const MutexList& FingerIdMutexList;
};

// One finger drags. A second one ends the drag and pinches, if the receiver takes pinches.
class TouchMoveEventProcessor : public ScreenInputEventProcessor {
 public:
  using ScreenInputEventProcessor::ScreenInputEventProcessor;

 private:
  struct TouchFingerInfo {
    int FingerId;
    Vector3 BeginPos, CurPos;
  };

  void OnUpdate() override;
  bool FingerIdIsEnter(int finger_id) const;
  bool CheckUISceneObjectIsPass(int finger_id) const;
  void AddFinger(int finger_id, const Vector3& pos);
  void RemoveFinger(TouchFingerInfo finger);
  void StopFingerMove();
  void RestartFingerMove();
  void Pinch();

  std::vector<TouchFingerInfo> Fingers;  // At most two, in order of arrival.
  Vector3 DefaultTouchCenterPos;
};

// The receiver's mouse button drags, and the wheel pinches.
class MouseMoveEventProcessor : public ScreenInputEventProcessor {
 public:
  using ScreenInputEventProcessor::ScreenInputEventProcessor;

 private:
  void OnUpdate() override;

  Vector3 BeginPos;
  bool IsVaild = false;
};

}  // namespace qx
