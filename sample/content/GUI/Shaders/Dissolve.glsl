// Dissolves a picture of the interface from "_StartPoint" outwards as "_Threshold" rises from 0 to 1, with an
// edge that runs from "_EdgeFirstColor" to "_EdgeSecondColor". "_DistanceEffect" weighs the distance from the
// start point against a cloudy pattern; the invert factors turn the direction round.
#pragma queue 3000
#pragma default _Blend 1
#pragma default _ZWrite 0
#pragma default _Cull 0
#include "common.glsl"
#include "surface.glsl"

uniform vec4 _ClipRect;
VARYING vec2 v_position;
VARYING vec3 v_world;

#ifdef VERTEX
void main() {
  vec3 world = WorldPoint(a_position);
  gl_Position = ClipPosition(world);
  ColorVertex();
  v_position = a_position.xy;
  v_world = world;
}
#else
uniform vec4 _StartPoint, _EdgeFirstColor, _EdgeSecondColor;
uniform float _Threshold, _DistanceEffect, _MaxDistance, _InvertFactor1, _InvertFactor2, _EdgeLength;

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453); }

float Cloud(vec2 point) {
  vec2 cell = floor(point), inside = fract(point);
  inside = inside * inside * (3.0 - 2.0 * inside);
  return mix(mix(Hash(cell), Hash(cell + vec2(1, 0)), inside.x),
             mix(Hash(cell + vec2(0, 1)), Hash(cell + vec2(1, 1)), inside.x), inside.y);
}

void main() {
  vec4 color = SurfaceColor();
  float away = clamp(distance(v_world, _StartPoint.xyz) / max(_MaxDistance, 1e-4), 0.0, 1.0);
  away = _InvertFactor1 - _InvertFactor2 * away;
  float level = mix(Cloud(v_position / 24.0), away, _DistanceEffect);
  float threshold = _Threshold * 1.001;
  if (level < threshold) discard;
  if (_EdgeLength > 0.0 && level < threshold + _EdgeLength) {
    vec4 edge = mix(_EdgeFirstColor, _EdgeSecondColor, (level - threshold) / _EdgeLength);
    color.rgb = edge.rgb;
    color.a *= edge.a;
  }
  vec2 shown = step(_ClipRect.xy, v_position) * step(v_position, _ClipRect.zw);
  o_color = color * vec4(1.0, 1.0, 1.0, shown.x * shown.y);
}
#endif
