/*
 * Plays a component's clip through one voice that is used again: Play only readies it, and the
 * next LateUpdate makes it heard and later stops it when the clip is over.
 */
#include "engine/audio/clip_source.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(ClipSource, Component) {
  type.Field("clip", &ClipSource::clip).Field("loop", &ClipSource::loop).Field("volume", &ClipSource::volume);
}
QX_TYPE(ClipListener, Component) {}

void ClipSource::Play() {
  if (!clip || !IsRunning()) return Stop();
  voice_.Restart(clip, loop);
  playing_ = true;
}

void ClipSource::Stop() {
  if (std::exchange(playing_, false)) voice_.Stop();
}

void ClipSource::LateUpdate() {
  if (!playing_) return;
  voice_.SetLoop(loop);
  if (!voice_.Advance(Time::UnscaledDelta(), volume, kZero)) Stop();
}

}  // namespace qx
