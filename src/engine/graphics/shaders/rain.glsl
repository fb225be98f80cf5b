// Streaks of rain on the inside of a dome around the camera, leaning along the dome's up axis.
// "_RainColor": w the rain's strength; "_RainUVData": the streaks' scale around and along the dome, and their
// speed in w.
// Three layers, from near to far, each finer, fainter and slower than the last, give the rain depth. A
// streak is about a pixel wide whatever the screen, so that rain reads as threads and never as bars.
#pragma pass Forward _Cull 0 _ZWrite 0 _ZTest 8 _Blend 1
#pragma queue 3900
#include "common.glsl"

VARYING vec3 v_local;

#ifdef VERTEX
void main() {
  v_local = a_position;
  gl_Position = ClipPosition(WorldPoint(a_position));
}
#else
uniform vec4 _RainColor;
uniform vec4 _RainUVData;

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453); }

// How much of one layer's streaks covers this point. `density` multiplies the columns and rows of the
// authored scale; `speed` is in domes a second; `width` is the streak's half width in pixels; `share` its
// share of a row.
float Layer(vec2 uv, float density, float speed, float width, float share, float seed, float strength) {
  vec2 scaled = uv * max(_RainUVData.xy, vec2(1.0)) * vec2(density, density * 0.15);
  float rows = max(_RainUVData.y, 1.0) * density * 0.15;
  float column = floor(scaled.x);
  // Each column falls at its own phase and a little faster or slower, so that rows never line up.
  float phase = Hash(vec2(column, seed));
  scaled.y += u_camera_position.w * speed * rows * (0.8 + 0.4 * phase) + phase * 13.0;
  vec2 cell = vec2(column, floor(scaled.y));
  // More rain, more streaks.
  if (Hash(cell + seed) > 0.2 + 0.6 * strength) return 0.0;
  // A pixel's width across the column, measured away from the seam where the angle wraps.
  float pixel = max(min(fwidth(scaled.x), fwidth(fract(scaled.x + 0.5))), 1e-4);
  float centre = 0.2 + 0.6 * Hash(cell + seed + 0.5);
  float across = abs(fract(scaled.x) - centre) / pixel;
  float along = fract(scaled.y);
  // Bright at the head, thinning out towards the tail.
  float body = smoothstep(1.0 - share, 1.0 - share * 0.6, along) * (1.0 - smoothstep(0.92, 1.0, along));
  // Columns a few pixels apart are seen from afar, on another camera's dome, and would only speckle.
  float resolved = 1.0 - smoothstep(0.15, 0.3, pixel);
  return (1.0 - smoothstep(width, width + 1.0, across)) * body * resolved;
}

void main() {
  float strength = clamp(_RainColor.w, 0.0, 1.0);
  // Around the dome's axis and along it, so that the streaks run down its sides.
  vec2 uv = vec2(atan(v_local.x, v_local.z) * 0.159155 + 0.5, v_local.y + 0.5);
  float speed = max(_RainUVData.w, 1.0) * 0.09;
  float rain = Layer(uv, 4.0, speed, 0.7, 0.45, 1.0, strength) * 0.55 +
               Layer(uv, 7.0, speed * 0.75, 0.45, 0.35, 2.0, strength) * 0.4 +
               Layer(uv, 11.0, speed * 0.55, 0.3, 0.3, 3.0, strength) * 0.3;
  // Lit by the sky, paler than the rain's own tint, and fading where the dome looks straight up or down.
  float light = clamp(dot(u_ambient_sky.rgb, vec3(0.3, 0.59, 0.11)) * 1.6 + 0.15, 0.2, 1.0);
  vec3 color = mix(_RainColor.rgb, vec3(1.0), 0.45) * light;
  float pole = 1.0 - smoothstep(0.35, 0.5, abs(v_local.y));
  o_color = vec4(color, clamp(rain, 0.0, 1.0) * (0.35 + 0.45 * strength) * pole);
}
#endif
