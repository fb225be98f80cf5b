// Streaks of rain on the inside of a dome around the camera, leaning along the dome's up axis.
// "_RainColor": w the rain's strength; "_RainUVData": the streaks' scale and their offset.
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

void main() {
  float seconds = u_camera_position.w;
  // Around the dome's axis and along it, so that the streaks run down its sides.
  vec2 uv = vec2(atan(v_local.x, v_local.z) * 0.159155 + 0.5, v_local.y + 0.5);
  vec2 scaled = uv * max(_RainUVData.xy, vec2(1.0));
  scaled.y += seconds * max(_RainUVData.w, 1.0) * 0.5;
  vec2 cell = floor(scaled);
  float drop = Hash(vec2(cell.x, 0.0));
  float along = fract(scaled.y + drop * 7.0);
  float across = abs(fract(scaled.x) - 0.5);
  float streak = step(across, 0.04) * smoothstep(0.0, 0.6, along) * step(0.45, Hash(cell));
  o_color = vec4(_RainColor.rgb, streak * _RainColor.w * 0.5);
}
#endif
