// Lit water that mirrors the world from "_PlanarReflectionTexture", more so at a slant, with a slow ripple.
// "_PlanarReflectionStrength" is 0 while there is no reflection to show. The mirror sees the low, faceted land
// at a grazing angle, where its picture breaks into thin slivers; like the chop of real water, the reflection
// is smeared up and down, most so far away, where the slivers are thinnest.
#pragma pass Forward
#pragma default _ReflectionTint 0.85 0.92 1 1
#pragma default _Ripple 0.006
#pragma default _Smear 0.016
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
uniform float _Smear;  // Of the picture's height, at the horizon.

// Five taps along the picture's height, weighted towards the middle, each pair a little apart across it.
vec3 Mirrored(vec2 uv, float reach) {
  vec2 near = vec2(reach * 0.1, reach * 0.5), far = vec2(-reach * 0.1, reach);
  vec3 sum = texture(_PlanarReflectionTexture, uv).rgb * 0.3;
  sum += (texture(_PlanarReflectionTexture, uv + near).rgb + texture(_PlanarReflectionTexture, uv - near).rgb) * 0.22;
  sum += (texture(_PlanarReflectionTexture, uv + far).rgb + texture(_PlanarReflectionTexture, uv - far).rgb) * 0.13;
  return sum;
}

void main() {
  vec4 surface = SurfaceColor();
  vec3 lit = LitColor(surface.rgb);
  vec2 uv = v_clip.xy / v_clip.w * 0.5 + 0.5;
  float seconds = u_camera_position.w;
  uv += _Ripple * vec2(sin(v_world.x * 0.7 + seconds * 1.3), cos(v_world.z * 0.9 + seconds * 1.1));
  vec3 to_eye = normalize(u_camera_position.xyz - v_world);
  // Seen at a slant the water is far, and its slivers thin.
  float reach = _Smear * (0.35 + 0.65 * (1.0 - clamp(to_eye.y * 3.0, 0.0, 1.0)));
  vec3 mirrored = Mirrored(uv, reach) * _ReflectionTint.rgb;
  float fresnel = 0.25 + 0.6 * pow(1.0 - clamp(to_eye.y, 0.0, 1.0), 3.0);
  o_color = vec4(Fogged(mix(lit, mirrored, fresnel * _PlanarReflectionStrength)), surface.a);
}
#endif
