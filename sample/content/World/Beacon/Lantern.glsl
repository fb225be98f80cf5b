// Lit like any painted surface, and glowing with its emission map on top: the lighthouse's lantern, whose map the
// scene switches between its flash and its dark.
#pragma pass Forward
#pragma default _EmissionMap black
#include "common.glsl"
#include "surface.glsl"
#include "lighting.glsl"

#ifdef VERTEX
void main() {
  vec3 world = WorldPoint(a_position);
  gl_Position = ClipPosition(world);
  ColorVertex();
  LightVertex(world, WorldNormal(a_normal));
}
#else
uniform sampler2D _EmissionMap;

void main() {
  o_color = SurfaceColor();
  o_color.rgb = Fogged(LitColor(o_color.rgb) + texture(_EmissionMap, v_uv).rgb);
}
#endif
