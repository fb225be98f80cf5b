// The sample's music and sounds, made of plucked strings and filtered noise.
#include "engine/audio/audio_clip.h"
#include "engine/math/random.h"
#include "sample/generator/generator.h"

namespace qx::sample {
namespace {

constexpr float kRate = 22050;

// What runs past the end wraps round to the start, so any track loops without a seam.
class Track {
 public:
  explicit Track(float seconds) : samples_(RoundToInt<size_t>(seconds * kRate)) {}

  // `wave` gets the seconds since `start`.
  template <class Wave>
  Track& Add(float start, float seconds, Wave wave) {
    const auto first = RoundToInt<size_t>(start * kRate), count = RoundToInt<size_t>(seconds * kRate);
    for (size_t i = 0; i < count; ++i)
      samples_[(first + i) % samples_.size()] += wave(static_cast<float>(i) / kRate);
    return *this;
  }

  // A note is semitones above middle C.
  Track& Pluck(float start, int note, float loudness, float decay) {
    const float turns = 2 * kPi * 261.63f * std::exp2(static_cast<float>(note) / 12);
    return Add(start, 6 / decay, [=](float t) {
      const float fading = std::exp(-decay * t);
      return loudness * std::min(t * 300, 1.0f) * fading *
             (std::sin(turns * t) + 0.35f * fading * std::sin(2 * turns * t));
    });
  }

  // `brightness` runs from 0 (a rumble) to 1 (a hiss), and `peak` is the share of its length at which it is
  // loudest.
  Track& Noise(float start, float seconds, float loudness, float brightness, float peak) {
    return Add(start, seconds, [=, this, level = 0.0f](float t) mutable {
      level = Lerp(level, random_.Range(-1.0f, 1.0f), brightness);
      const float share = t / seconds, envelope = share < peak ? share / peak : (1 - share) / (1 - peak);
      return loudness * level * envelope * envelope / std::sqrt(brightness);
    });
  }

  // A tone that slides between two frequencies; the rougher, the more like a voice.
  Track& Glide(float start, float seconds, float loudness, float from_hertz, float to_hertz,
               float roughness) {
    return Add(start, seconds, [=](float t) {
      const float phase = 2 * kPi * t * Lerp(from_hertz, to_hertz, t / seconds / 2);
      return loudness * std::sin(kPi * t / seconds) * std::sin(phase + roughness * std::sin(phase));
    });
  }

  void Write(const Output& out, std::string_view name) const {
    AudioClip clip;
    clip.rate = RoundToInt(kRate);
    for (const float sample : samples_) clip.samples.push_back(RoundToInt<int16_t>(sample * 32767));
    out.Write(fmt::format("Sound/{}.wav", name), clip.ToWav());
  }

 private:
  std::vector<float> samples_;
  Random random_{samples_.size()};
};

struct Chord {
  int root, third;
};

// Each chord lasts a bar of eight picked notes, over its root.
Track Tune(std::span<const Chord> chords, float beat, std::array<int, 8> picking) {
  Track track(beat * static_cast<float>(picking.size() * chords.size()));
  float time = 0;
  for (const auto& [root, third] : chords) {
    const int notes[] = {0, third, 7, 12, 12 + third};
    track.Pluck(time, root - 12, 0.2f, 1.2f);
    for (const int pick : picking) {
      track.Pluck(time, root + notes[pick], 0.11f, 2.6f);
      time += beat;
    }
  }
  return track;
}

void WriteMusic(const Output& out) {
  constexpr Chord kCamp[] = {{-3, 3}, {-7, 4}, {0, 4}, {-5, 4}};
  constexpr Chord kIsland[] = {{2, 4}, {-3, 4}, {-1, 3}, {-5, 4}, {2, 4}, {-5, 4}, {4, 3}, {-3, 4}};
  Tune(kCamp, 0.42f, {0, 2, 3, 1, 4, 3, 2, 1}).Write(out, "CampMusic");
  Tune(kIsland, 0.3f, {0, 2, 3, 2, 4, 2, 3, 1}).Write(out, "IslandMusic");
}

void WriteSounds(const Output& out) {
  Track(0.16f).Noise(0, 0.16f, 0.5f, 0.1f, 0.1f).Glide(0, 0.07f, 0.3f, 110, 60, 0).Write(out, "Step1");
  Track(0.19f).Noise(0, 0.19f, 0.45f, 0.14f, 0.15f).Glide(0, 0.07f, 0.3f, 100, 55, 0).Write(out, "Step2");
  Track(0.3f).Noise(0, 0.3f, 0.6f, 0.05f, 0.05f).Glide(0, 0.14f, 0.5f, 90, 40, 0).Write(out, "Landing");
  Track(0.25f).Noise(0, 0.25f, 0.4f, 0.3f, 0.6f).Write(out, "Swing");
  Track(0.5f).Noise(0, 0.5f, 0.35f, 0.55f, 0.2f).Glide(0.1f, 0.06f, 0.12f, 500, 900, 0).Write(out, "Splash");
  Track(0.3f).Glide(0, 0.3f, 0.5f, 120, 70, 3).Write(out, "Grunt");
  Track(0.45f).Glide(0, 0.45f, 0.3f, 700, 1100, 1.5f).Write(out, "Squeal");
  Track(0.9f).Glide(0, 0.9f, 0.25f, 220, 233, 1.2f).Glide(0, 0.9f, 0.15f, 330, 349, 1).Write(out, "Horn");

  Track crickets(1.7f), birds(7);
  for (const float start : {0.0f, 0.06f, 0.12f, 0.9f, 0.96f})
    crickets.Glide(start, 0.04f, 0.15f, 4200, 4200, 0);
  for (const float start : {0.2f, 0.38f, 0.56f, 3.1f, 3.24f, 5.0f})
    birds.Glide(start, 0.11f, 0.14f, 2400 + 90 * start, 3500, 0);
  crickets.Write(out, "Crickets");
  birds.Write(out, "Birds");

  // A fire's low roar, with the pops and snaps of its wood.
  Random pops(41);
  Track crackle(2.4f);
  crackle.Noise(0, 2.4f, 0.05f, 0.03f, 0.5f).Noise(1.2f, 2.4f, 0.05f, 0.03f, 0.5f);
  for (int pop = 0; pop < 18; ++pop)
    crackle.Noise(pops.Range(0.0f, 2.4f), pops.Range(0.01f, 0.04f), pops.Range(0.2f, 0.5f), 0.8f, 0.1f);
  crackle.Write(out, "Crackle");

  // Waves breaking on a beach, each a swell of rumble and then the hiss of the backwash.
  for (int wave = 1; wave <= 3; ++wave) {
    const float seconds = 4.5f + 0.8f * static_cast<float>(wave);
    Track surf(seconds);
    surf.Noise(0, seconds, 0.22f, 0.05f, 0.35f).Noise(0.3f * seconds, 0.65f * seconds, 0.1f, 0.5f, 0.25f);
    surf.Write(out, fmt::format("Surf{}", wave));
  }
}

const Generator kMusic(WriteMusic), kSounds(WriteSounds);

}  // namespace
}  // namespace qx::sample
