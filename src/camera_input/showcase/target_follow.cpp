#include "camera_input/showcase/target_follow.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(TargetFollow, Component) {
  type.Field("target", &TargetFollow::target);
  type.Field("CameraOffset", &TargetFollow::CameraOffset);
  type.Field("LookAtOffset", &TargetFollow::LookAtOffset);
  type.Field("smoothing", &TargetFollow::smoothing);
}

void TargetFollow::Update() {
  if (!target) return;
  const Vector3 wanted = target->Position() + target->TransformDirection(CameraOffset);
  Object().SetPosition(Lerp(Object().Position(), wanted, Time::Delta() * smoothing));
  Object().LookAt(target->Position() + LookAtOffset);
}

}  // namespace qx
