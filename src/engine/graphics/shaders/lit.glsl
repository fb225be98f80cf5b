#pragma pass Forward
#pragma pass Shadow
#pragma default _EmissionColor 0 0 0 1
#include "common.glsl"
#include "surface.glsl"
#include "lighting.glsl"
#include "weather.glsl"

#ifdef VERTEX
void main() {
  vec3 world = WorldPoint(a_position);
  gl_Position = ClipPosition(world);
  ColorVertex();
  vec3 normal = WorldNormal(a_normal);
  LightVertex(world, normal);
  WeatherVertex(world, normal);
}
#else
uniform vec3 _EmissionColor;

void main() {
  o_color = SurfaceColor();
#ifdef PASS_Forward
  o_color.rgb = Fogged(Rained(LitColor(Wetted(o_color.rgb))) + _EmissionColor);
#endif
}
#endif
