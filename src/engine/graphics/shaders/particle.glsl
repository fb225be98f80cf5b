// Unlit and blended; it fades away in fog. Without a texture, _SOFT_DOT makes each quad a round spot.
#pragma queue 3000
#pragma keywords _SOFT_DOT
#pragma default _Blend 1
#pragma default _ZWrite 0
#pragma default _Cull 0
#include "common.glsl"
#include "surface.glsl"

#ifdef VERTEX
void main() {
  gl_Position = ClipPosition(WorldPoint(a_position));
  ColorVertex();
  v_color.a *= 1.0 - FogAmount(gl_Position.w);
}
#else
void main() {
  o_color = SurfaceColor();
#ifdef _SOFT_DOT
  vec2 offset = v_uv * 2.0 - 1.0;
  o_color.a *= max(1.0 - dot(offset, offset), 0.0);
#endif
}
#endif
