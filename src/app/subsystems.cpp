#include "app/subsystems.h"

namespace qx {

// Each is defined in its folder's bindings.cpp. It shows the folder's classes to scripts, and in the engine
// it also adds the folder's asset loaders and its part in the frame.
#define QX_SUBSYSTEMS(X) \
  X(Math)                \
  X(Scene)               \
  X(Device)              \
  X(Assets)              \
  X(Input)               \
  X(Web)                 \
  X(Physics)             \
  X(Graphics)            \
  X(AnimationPlayback)   \
  X(Canvas)              \
  X(Tween)               \
  X(Audio)               \
  X(Core)                \
  X(Net)                 \
  X(Protocol)            \
  X(Script)              \
  X(Resources)           \
  X(Units)               \
  X(Movement)            \
  X(Animation)           \
  X(World)               \
  X(Building)            \
  X(Render)              \
  X(BuildingManager)     \
  X(Interaction)         \
  X(CameraInput)         \
  X(Avatar)              \
  X(Map)                 \
  X(Ui)                  \
  X(Sdk)                 \
  X(AudioFx)

#define QX_DECLARE(Name) void Register##Name();
QX_SUBSYSTEMS(QX_DECLARE)

void RegisterSubsystems() {
#define QX_CALL(Name) Register##Name();
  QX_SUBSYSTEMS(QX_CALL)
}

}  // namespace qx
