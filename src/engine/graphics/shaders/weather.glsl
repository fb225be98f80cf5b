// Wet surfaces and the rings of raindrops on them, which the pipeline switches on with the weather. Upward
// faces take the most: call WeatherVertex in the vertex stage, then Wetted on the albedo and Rained on the
// lit colour. Without the keywords they cost nothing.
#pragma keywords _WEATHER_WETNESS _WEATHER_RAIN
// The globals supply the rings and their scale; without them there are none.

#if defined(_WEATHER_WETNESS) || defined(_WEATHER_RAIN)
VARYING vec3 v_weather;  // The world's x and z; how much the face looks up.
#endif

#ifdef VERTEX
void WeatherVertex(vec3 world, vec3 normal) {
#if defined(_WEATHER_WETNESS) || defined(_WEATHER_RAIN)
  v_weather = vec3(world.xz, clamp(normal.y * 2.0 - 1.0, 0.0, 1.0));
#endif
}
#else
uniform vec4 _GlobalWeatherParam;  // Wetness, one over the porosity, one less the snow, rain.

vec3 Wetted(vec3 albedo) {
#ifdef _WEATHER_WETNESS
  // Porous ground darkens more as it soaks the water up.
  float soaked = clamp(_GlobalWeatherParam.x * (0.5 + 0.5 * v_weather.z), 0.0, 1.0);
  return albedo * (1.0 - 0.45 * soaked * clamp(1.0 / max(_GlobalWeatherParam.y, 1e-3), 0.3, 1.0));
#else
  return albedo;
#endif
}

#ifdef _WEATHER_RAIN
uniform sampler2D _RainRippleTex;  // r: the distance from a drop's centre; g: when it falls; b: in a drop.
uniform float _RainRippleScale;    // Rings across 30 metres.

float Ripple(vec2 uv, float seconds) {
  vec3 drop = texture(_RainRippleTex, uv).rgb;
  float age = fract(seconds * 0.9 + drop.g);
  float ring = max(1.0 - abs(drop.r - age) * 10.0, 0.0);
  return drop.b * ring * (1.0 - age);
}
#endif

vec3 Rained(vec3 color) {
#ifdef _WEATHER_RAIN
#ifdef HAS_RainRippleTex
  vec2 uv = v_weather.xy * (_RainRippleScale / 30.0);
  float seconds = u_camera_position.w;
  // Two layers, shifted, so that the pattern does not show its tiles.
  float rings = Ripple(uv, seconds) + Ripple(uv * 0.73 + vec2(0.37, 0.61), seconds + 0.5);
  return color + u_ambient_sky.rgb * (rings * 0.6 * _GlobalWeatherParam.w * v_weather.z);
#endif
#endif
  return color;
}
#endif
