// The ring of a hue disk: "_ColorCount" segments from "_Color1" on, blended into each other clockwise from its
// right, between the radii "_MinRadius" and "_MaxRadius" as shares of the picture's width. The disk reads its hue
// from its rotation half a turn round, which is where a pointer on its left stands.
#include "interface.glsl"

#ifndef VERTEX
uniform float _ColorCount, _MinRadius, _MaxRadius;
uniform vec4 _Color1, _Color2, _Color3, _Color4, _Color5, _Color6;

vec4 HueAt(int index) {
  if (index == 0) return _Color1;
  if (index == 1) return _Color2;
  if (index == 2) return _Color3;
  if (index == 3) return _Color4;
  if (index == 4) return _Color5;
  return _Color6;
}

void main() {
  vec2 from_middle = v_uv - 0.5;
  float radius = length(from_middle);
  float edge = fwidth(radius);
  float inside = smoothstep(_MinRadius - edge, _MinRadius, radius) * (1.0 - smoothstep(_MaxRadius, _MaxRadius + edge, radius));
  float hue_angle = mod(-degrees(atan(from_middle.y, from_middle.x)), 360.0);
  float count = clamp(floor(_ColorCount + 0.5), 1.0, 6.0);
  float segment = floor(360.0 / count);
  float place = hue_angle / segment;
  int index = int(min(floor(place), count - 1.0));
  int next = index + 1 == int(count) ? 0 : index + 1;
  o_color = mix(HueAt(index), HueAt(next), fract(place)) * vec4(1.0, 1.0, 1.0, v_color.a * inside);
  vec2 shown = step(_ClipRect.xy, v_position) * step(v_position, _ClipRect.zw);
  o_color.a *= shown.x * shown.y;
}
#endif
