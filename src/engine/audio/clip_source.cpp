#include "engine/audio/clip_source.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(ClipSource, Component) {
  type.Field("clip", &ClipSource::clip).Field("loop", &ClipSource::loop).Field("volume", &ClipSource::volume);
}
QX_TYPE(ClipListener, Component) {}

void ClipSource::Play() { voice_ = clip && IsRunning() ? std::make_unique<Voice>(clip, loop) : nullptr; }

void ClipSource::LateUpdate() {
  if (!voice_) return;
  voice_->SetLoop(loop);
  if (!voice_->Advance(Time::UnscaledDelta(), volume, kZero)) Stop();
}

}  // namespace qx
