// For draw lists: the interface, clipped to its rectangle.
#include "interface.glsl"

#ifndef VERTEX
void main() {
  o_color = SurfaceColor();
  vec2 inside = step(_ClipRect.xy, v_position) * step(v_position, _ClipRect.zw);
  o_color.a *= inside.x * inside.y;
}
#endif
