#include "common.glsl"
#include "surface.glsl"

VARYING float v_fog;

#ifdef VERTEX
void main() {
  gl_Position = ClipPosition(WorldPoint(a_position));
  ColorVertex();
  v_fog = FogAmount(gl_Position.w);
}
#else
void main() {
  o_color = SurfaceColor();
  o_color.rgb = mix(o_color.rgb, u_horizon_color.rgb, v_fog);
}
#endif
