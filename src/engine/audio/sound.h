#pragma once

#include "engine/base/callback.h"
#include "engine/base/ordered_map.h"
#include "engine/graphics/running.h"
#include "engine/scene/component.h"

namespace qx {

enum class SoundResult { Success = 1, Fail };
// How a fade runs: the logarithmic ones fall quickly at first, and the exponential ones late.
enum class FadeCurve { Log3, Sine, Log1, InverseS, Linear, S, Exp1, ReciprocalSine, Exp3 };

// Where an object's sounds come from. It is added on demand. Its sounds stop when it is destroyed.
class SoundEmitter : public Component {
 public:
  TextMap<std::string> switches;
  bool has_sounded = false;  // Sound has made room for its postings.
};

// Where sounds are heard. Of those that are running, a default one counts.
class SoundListener : public Component, public Running<SoundListener> {
 public:
  void OnEnable() override { Enlist(); }
  void OnDisable() override { Delist(); }

  bool is_default = true;
};

// Sounds by the names of events, which banks define.
class Sound {
 public:
  // From "Sound/Banks/<language>/<name>", or else "Sound/Banks/<name>". A failure is logged.
  static SoundResult LoadBank(std::string_view name);
  static void SetLanguage(std::string language);

  // `on_end` is called late in a frame, once the event is over for whatever reason. An event that no loaded
  // bank has is logged once, and is over at once.
  static void Post(std::string_view event, SceneObject& emitter, Callback<void()> on_end = {});
  // On that emitter alone.
  static void Stop(std::string_view event, const SceneObject& emitter, int fade_milliseconds = 0,
                   FadeCurve curve = FadeCurve::Linear);

  static SoundResult SetSwitch(std::string_view group, std::string_view value, SceneObject& emitter);
  static SoundResult SetState(std::string_view group, std::string_view value);
  static SoundResult SetParameter(std::string_view name, float value);
  static uint32_t IdOf(std::string_view name);

  // How many are playing, those that are fading out among them.
  static int CountPlaying(std::string_view event);

  static void Update();
  static void Shutdown();
};

}  // namespace qx
