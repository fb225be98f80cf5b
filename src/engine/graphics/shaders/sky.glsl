// Drawn on a dome behind everything else. The gradient and the sun's glow are worked out at its vertices.
#pragma keywords _STARS
#pragma default _ZWrite 0
#pragma default _Cull 0
#include "common.glsl"

VARYING vec3 v_direction;
VARYING vec3 v_color;

#ifdef VERTEX
uniform vec3 _Zenith;

void main() {
  v_direction = a_position;
  gl_Position = (u_world_to_clip * vec4(a_position, 0.0)).xyww;
  float low = 1.0 - max(a_position.y, 0.0);
  float glow = pow(max(dot(a_position, u_to_sun.xyz), 0.0), 12.0) * min((1.0 - low) * 8.0, 1.0);
  v_color = mix(_Zenith, u_horizon_color.rgb, low * low * low) + u_sun_color.rgb * glow * 0.4;
}
#else
uniform sampler2D _CloudNoise;
uniform vec3 _CloudColor;
uniform float _CloudCover, _Stars;

void main() {
  vec3 direction = normalize(v_direction);
  float above = clamp(direction.y * 6.0, 0.0, 1.0);
  float disc = clamp((dot(direction, u_to_sun.xyz) - 0.9992) * 4000.0, 0.0, 1.0);
  vec3 color = v_color + u_sun_color.rgb * (disc * above * 4.0);
#ifdef _STARS
  vec3 cell = floor(direction * 420.0);
  vec3 mixed = fract(cell * vec3(0.1031, 0.1137, 0.0973));
  mixed += dot(mixed, mixed.yzx + 19.19);
  color += max(fract((mixed.x + mixed.y) * mixed.z) - 0.997, 0.0) * 300.0 * _Stars * above;
#endif
  vec2 overhead = direction.xz * (0.16 / (abs(direction.y) + 0.2)) + u_camera_position.w * vec2(0.002, 0.001);
  float density = textureLod(_CloudNoise, overhead, 0.0).r + _CloudCover - 1.0;
  float cloud = clamp(density * 5.0, 0.0, 1.0) * above;
  o_color = vec4(mix(color, _CloudColor * (1.0 - 0.5 * max(density, 0.0)), cloud * 0.92), 1.0);
}
#endif
