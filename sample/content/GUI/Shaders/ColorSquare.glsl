// The square of a colour picker: its colour whitened towards the left and darkened downwards, over the ranges
// that "_ColorPadding" holds (whitening from x to y, darkening from z to w).
#include "interface.glsl"
#pragma default _ColorPadding 0 1 0 1

#ifndef VERTEX
uniform vec4 _ColorPadding;

void main() {
  vec3 hue = mix(vec3(1.0), v_color.rgb, _ColorPadding.x + v_uv.x * (_ColorPadding.y - _ColorPadding.x));
  vec3 shade = mix(hue, vec3(0.0), _ColorPadding.z + (1.0 - v_uv.y) * (_ColorPadding.w - _ColorPadding.z));
  o_color = vec4(shade, v_color.a);
  vec2 shown = step(_ClipRect.xy, v_position) * step(v_position, _ClipRect.zw);
  o_color.a *= shown.x * shown.y;
}
#endif
