#pragma once

#include "engine/graphics/light.h"

namespace qx {

// Runs the day. It turns its own object and drives a directional light on it, as the sun by day and the moon
// by night, and it writes the Environment. The sun rises at 6 and sets at 18.
class Sky : public Component, public Running<Sky> {
 public:
  // The running one, if there is one.
  static Handle<Sky> Current();

  // From 0 at night to 1 by day.
  float Daylight() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnFieldsChanged() override { Apply(); }
  // How much rain cloud hangs overhead, from 0 to 1: it closes the clouds, greys the sky and dims the sun.
  // The weather sets it every frame.
  void SetOvercast(float amount);
  float Overcast() const { return overcast_; }

  float time_of_day = 10;    // Hours.
  float day_length = 0;      // Seconds for 24 hours; 0 stops the clock.
  bool time_goes = true;     // Off, the clock stands whatever the day's length.
  float noon_heading = 160;  // Degrees from +z towards +x at which the sun stands highest.
  float cloud_cover = 0.52f;
  float fog_start = 60, fog_end = 600;

 private:
  Vector3 ToSun() const;
  void Apply();

  float overcast_ = 0;
};

}  // namespace qx
