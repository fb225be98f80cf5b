// Lit water that mirrors the world from "_PlanarReflectionTexture", more so at a slant, with a slow ripple.
// "_PlanarReflectionStrength" is 0 while there is no reflection to show.
#pragma pass Forward
#pragma default _ReflectionTint 0.85 0.92 1 1
#pragma default _Ripple 0.006
#include "common.glsl"
#include "surface.glsl"
#include "lighting.glsl"

VARYING vec3 v_world;
VARYING vec4 v_clip;

#ifdef VERTEX
void main() {
  v_world = WorldPoint(a_position);
  gl_Position = ClipPosition(v_world);
  v_clip = gl_Position;
  ColorVertex();
  LightVertex(v_world, WorldNormal(a_normal));
}
#else
uniform sampler2D _PlanarReflectionTexture;
uniform float _PlanarReflectionStrength;
uniform vec4 _ReflectionTint;
uniform float _Ripple;

void main() {
  vec4 surface = SurfaceColor();
  vec3 lit = LitColor(surface.rgb);
  vec2 uv = v_clip.xy / v_clip.w * 0.5 + 0.5;
  float seconds = u_camera_position.w;
  uv += _Ripple * vec2(sin(v_world.x * 0.7 + seconds * 1.3), cos(v_world.z * 0.9 + seconds * 1.1));
  vec3 mirrored = texture(_PlanarReflectionTexture, uv).rgb * _ReflectionTint.rgb;
  vec3 to_eye = normalize(u_camera_position.xyz - v_world);
  float fresnel = 0.25 + 0.6 * pow(1.0 - clamp(to_eye.y, 0.0, 1.0), 3.0);
  o_color = vec4(Fogged(mix(lit, mirrored, fresnel * _PlanarReflectionStrength)), surface.a);
}
#endif
