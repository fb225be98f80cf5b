/*
 * Posts named sound events on scene objects and carries them through each frame. LoadBank fills a
 * table from names to events; Post takes a spare posting and chooses a clip by switch or state;
 * Update then advances the fades and voices, calls the callbacks of ended postings and gives them
 * back as spares. All of it shares one state, whose event pointers lead into the banks it holds,
 * so a bank must stay in the list while they are in use.
 */
#include "engine/audio/sound.h"

#include <list>

#include "engine/assets/catalogue.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(SoundEmitter, Component) {}
QX_TYPE(SoundListener, Component) { type.Field("isDefault", &SoundListener::is_default); }
QX_TYPE(SoundBank, DataAsset) { type.Field("events", &SoundBank::events); }
QX_TYPE(SoundEvent) {
  type.Field("clips", &SoundEvent::clips).Field("cases", &SoundEvent::cases);
  type.Field("switch", &SoundEvent::switch_group).Field("state", &SoundEvent::state_group);
  type.Field("loop", &SoundEvent::loop).Field("single", &SoundEvent::single);
  type.Field("volume", &SoundEvent::volume).Field("volumeParameter", &SoundEvent::volume_parameter);
  type.Field("pitchVariation", &SoundEvent::pitch_variation).Field("range", &SoundEvent::range);
  type.Field("crossFade", &SoundEvent::cross_fade);
}

namespace {

// A level that moves towards 0 or 1.
struct Fade {
  // Returns the gain, while `level` itself moves evenly: in a fade of 2 seconds, half a second
  // takes it from 1 to 0.75. With no length it jumps to the target.
  float Advance(float elapsed) {
    level = seconds > 0 ? MoveTowards(level, target, elapsed / seconds) : target;
    // Indexed by the curve's value, so the order must be that of FadeCurve. At level 0.5 an
    // exponent of 3 gives a gain of 0.125, and one of 0.5 gives about 0.71.
    constexpr float kExponents[] = {3, 1.5f, 2, 1, 1, 1, 0.5f, 0.67f, 0.33f};
    return curve == FadeCurve::S ? SmoothStep(0, 1, level)
                                 : std::pow(level, kExponents[static_cast<size_t>(curve)]);
  }

  float level = 1, target = 1, seconds = 0;
  FadeCurve curve = FadeCurve::Linear;
};

struct Layer {
  std::unique_ptr<Voice> voice;
  Fade fade;
};

// One posting of an event. It has more than one layer only while it cross-fades.
struct Playing {
  std::string name;
  const SoundEvent* event = nullptr;
  Handle<SoundEmitter> emitter;
  Callback<void()> on_end;
  const SoundEvent::Clips* choice = nullptr;
  std::vector<Layer> layers;
  bool stopping = false;
};

struct State {
  std::vector<Ref<SoundBank>> banks;
  TextMap<const SoundEvent*> events;  // Null for one that has been missed.
  TextMap<std::string> states;
  TextMap<float> parameters;
  std::string language;
  std::list<Playing> playing;
  // What ended postings and layers leave, for the next ones. An emitter sounds one event at a time as a rule,
  // so each brings a posting and its voice when it first sounds: posting then allocates nothing once warm.
  std::list<Playing> spare;
  std::vector<std::unique_ptr<Voice>> spare_voices;
  size_t voices = 0;  // All that have been made, which `spare_voices` has room for.
};

// Never destroyed on exit, so it is Shutdown that lets the voices and banks go.
State& state = *new State;

// An event with a switch group looks at the emitter's switches and ignores its state group. If the
// group has no value yet, or no case matches it, the event's own clips are used. The result lies
// inside the event, so FollowChoice can compare addresses.
const SoundEvent::Clips& ClipsFor(const SoundEvent& event, const SoundEmitter& emitter) {
  const std::string* value = event.switch_group.empty() ? FindValue(state.states, event.state_group)
                                                        : FindValue(emitter.switches, event.switch_group);
  const SoundEvent::Clips* clips = value ? FindValue(event.cases, *value) : nullptr;
  return clips ? *clips : event.clips;
}

// Ready for one more posting.
void AddSpare() {
  state.spare.emplace_back().layers.reserve(2);  // Two while it cross-fades.
  state.spare_voices.reserve(++state.voices);
  state.spare_voices.push_back(std::make_unique<Voice>());
}

void FollowChoice(Playing& playing) {
  const SoundEvent& event = *playing.event;
  const SoundEvent::Clips& clips = ClipsFor(event, *playing.emitter);
  // A looping event comes here in each Update until it is stopped, so an unchanged choice must
  // leave its clip playing.
  if (std::exchange(playing.choice, &clips) == &clips) return;

  const float seconds = playing.layers.empty() ? 0 : event.cross_fade;
  for (Layer& layer : playing.layers) layer.fade = {layer.fade.level, 0, seconds};
  const Ref<AudioClip> clip =
      clips.empty() ? nullptr : clips[Random::Shared().Range(0, static_cast<int>(clips.size()))];
  if (!clip) return;
  // A variation of 0.2 gives a pitch from 0.8 to 1.2. The limit of 0.9 keeps it at about 0.1 or
  // more, as the voice divides the clip's length by it.
  const float pitch = 1 + Clamp(event.pitch_variation, 0, 0.9f) * Random::Shared().Range(-1.0f, 1.0f);
  if (state.spare_voices.empty()) AddSpare();
  std::unique_ptr<Voice> voice = std::move(state.spare_voices.back());
  state.spare_voices.pop_back();
  voice->Restart(clip, event.loop, pitch, event.range);
  // With no older layers the time is 0, so the clip starts at full level; otherwise it rises as
  // they fall.
  playing.layers.push_back({std::move(voice), {0, 1, seconds}});
}

void SpareVoiceOf(Layer& layer) {
  layer.voice->Stop();
  state.spare_voices.push_back(std::move(layer.voice));
}

// False once it is over.
bool Advance(Playing& playing, float elapsed) {
  // A posting without an event ends here in the next Update, which is how its callback still gets
  // called.
  if (!playing.emitter || !playing.event) return false;
  // What the layers' advance reads lies apart on the heap: each voice, and the emitter with its object. Asked
  // for together, their misses overlap. Fetching reads nothing.
  playing.emitter.Prefetch();
  for (const Layer& layer : playing.layers) Prefetch(layer.voice.get());
  const SoundEvent& event = *playing.event;
  const bool goes_on = event.loop && !playing.stopping;
  if (goes_on) FollowChoice(playing);

  // No parameter has an empty name, so most events, which have none, need not look.
  const float* parameter =
      event.volume_parameter.empty() ? nullptr : FindValue(state.parameters, event.volume_parameter);
  // Parameters run from 0 to 100, so 50 halves the volume; one that was never set leaves it whole.
  const float volume = event.volume * (parameter ? Clamp01(*parameter / 100) : 1);
  std::erase_if(playing.layers, [&](Layer& layer) {
    const bool sounds = layer.voice->Advance(elapsed, volume * layer.fade.Advance(elapsed),
                                             playing.emitter->Object().Position());
    // Level 0 alone is not the end, since a layer that is about to fade in has it too.
    const bool is_over = !sounds || (layer.fade.level == 0 && layer.fade.target == 0);
    if (is_over) SpareVoiceOf(layer);
    return is_over;
  });
  // A loop goes on even without layers, since a later switch or state may give it a clip.
  return goes_on || !playing.layers.empty();
}

void PlaceListener() {
  const auto& listeners = SoundListener::All();
  const auto found = std::find_if(listeners.begin(), listeners.end(),
                                  [](const SoundListener* listener) { return listener->is_default; });
  if (found != listeners.end())
    Mixer::SetListener((*found)->Object().Position(), (*found)->Object().Rotation());
}

template <class Value>
SoundResult Assign(TextMap<Value>& map, std::string_view name, Value value) {
  // Lookups with an empty group or parameter name rely on finding nothing.
  if (name.empty()) return SoundResult::Fail;
  map[std::string(name)] = std::move(value);
  return SoundResult::Success;
}

}  // namespace

SoundResult Sound::LoadBank(std::string_view name) {
  try {
    // In the language "French", the bank "Ui" is first sought as sound/banks/french/ui_asset and
    // then as sound/banks/ui_asset.
    const std::string localised = ToLower(fmt::format("sound/banks/{}/{}_asset", state.language, name));
    const auto bank = Catalogue::Require<SoundBank>(
        Catalogue::Contains(localised) ? localised : ToLower(fmt::format("sound/banks/{}_asset", name)));
    if (std::find(state.banks.begin(), state.banks.end(), bank) == state.banks.end())
      state.banks.push_back(bank);
    // A bank loaded later takes over names that earlier ones have, and fills in those that had
    // been missed.
    for (const auto& [event_name, event] : bank->events) state.events[event_name] = &event;
    return SoundResult::Success;
  } catch (const std::exception& error) {
    Log::Warning("the sound bank {} cannot be loaded: {}", name, error.what());
    return SoundResult::Fail;
  }
}

void Sound::SetLanguage(std::string language) { state.language = std::move(language); }

void Sound::Post(std::string_view name, SceneObject& object, Callback<void()> on_end) {
  // An unknown name is entered as null, so only the first posting of it warns.
  const auto [entry, is_missed] = state.events.try_emplace(std::string(name));
  if (is_missed) Log::Warning("no loaded bank has the sound event {}", name);
  const SoundEvent* event = entry->second;
  SoundEmitter& emitter = object.GetOrAddComponent<SoundEmitter>();
  const auto is_same = [&](const Playing& other) {
    return other.event == event && other.emitter == &emitter && !other.stopping;
  };
  // The posting is still made, only without an event, so its callback comes in the next Update.
  if (event && event->single && std::any_of(state.playing.begin(), state.playing.end(), is_same))
    event = nullptr;

  if (!std::exchange(emitter.has_sounded, true) || state.spare.empty()) AddSpare();
  state.playing.splice(state.playing.end(), state.spare, state.spare.begin());
  Playing& playing = state.playing.back();
  playing.name = event ? std::string_view(entry->first) : std::string_view();
  playing.event = event;
  playing.emitter = emitter;
  playing.on_end = std::move(on_end);
  // Chosen now for good unless the event loops, but heard from the next Update on.
  if (event) FollowChoice(playing);
}

void Sound::Stop(std::string_view name, const SceneObject& emitter, int fade_milliseconds, FadeCurve curve) {
  if (curve < FadeCurve::Log3 || curve > FadeCurve::Exp3) curve = FadeCurve::Linear;
  for (Playing& playing : state.playing) {
    if (playing.name != name || !playing.emitter || &emitter != &playing.emitter->Object()) continue;
    // It stays in the list until its layers are over, and only then does its callback come.
    playing.stopping = true;
    for (Layer& layer : playing.layers)
      layer.fade = {layer.fade.level, 0, static_cast<float>(fade_milliseconds) / 1000, curve};
  }
}

SoundResult Sound::SetSwitch(std::string_view group, std::string_view value, SceneObject& emitter) {
  return Assign(emitter.GetOrAddComponent<SoundEmitter>().switches, group, std::string(value));
}

SoundResult Sound::SetState(std::string_view group, std::string_view value) {
  return Assign(state.states, group, std::string(value));
}

SoundResult Sound::SetParameter(std::string_view name, float value) {
  return std::isnan(value) ? SoundResult::Fail : Assign(state.parameters, name, value);
}

uint32_t Sound::IdOf(std::string_view name) { return static_cast<uint32_t>(NameHash(name)); }

int Sound::CountPlaying(std::string_view name) {
  return static_cast<int>(std::ranges::count(state.playing, name, &Playing::name));
}

void Sound::Update() {
  PlaceListener();
  // Set aside first, since their callbacks may post and stop others.
  std::list<Playing> ended;
  for (auto next = state.playing.begin(); next != state.playing.end();) {
    const auto playing = next++;
    // The list's nodes lie apart: the next one comes in while this one advances.
    if (next != state.playing.end()) Prefetch(&*next, sizeof(Playing));
    if (!Advance(*playing, Time::UnscaledDelta())) ended.splice(ended.end(), state.playing, playing);
  }
  for (const Playing& playing : ended) Guarded(playing.on_end);
  for (Playing& playing : ended) {
    // A posting whose emitter is gone ends with its layers still sounding.
    for (Layer& layer : playing.layers) SpareVoiceOf(layer);
    playing.layers.clear();
    playing.on_end = {};
    playing.emitter = {};
    playing.choice = nullptr;
    playing.stopping = false;
  }
  state.spare.splice(state.spare.end(), ended);
}

void Sound::Shutdown() {
  // Destroys the voices first, as the mixer may only close once they are gone.
  state = {};
  Mixer::Close();
}

}  // namespace qx
