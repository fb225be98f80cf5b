// The closing full-screen pass of a camera: light shafts through the sun's shadows, the sky fog with the
// marker of the building preview, the rim around what is outlined, then the screen blur and its grey-out. Each part has its keyword, and the
// pipeline runs the pass only while one of them is on.
#pragma keywords _VOLUME_LIGHT _ATMOSPHERE_FOG _OUTLINE _DYNAMIC_BLUR _MAIN_LIGHT_SHADOWS_OFF
#pragma default _OutlineColor 1 0.78 0.25 1
#pragma default _CameraEffectTexture black
#include "fullscreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _CameraColorTexture;
uniform highp sampler2D _CameraDepthTexture;

// The world point of a pixel at a depth of the picture, and whether it is the sky.
vec3 WorldAt(vec2 uv, float depth) {
  vec4 world = u_clip_to_world * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  return world.xyz / world.w;
}
bool IsSky(float depth) { return depth >= 0.99999; }

#if defined(_VOLUME_LIGHT) && !defined(_MAIN_LIGHT_SHADOWS_OFF)
uniform highp sampler2DShadow u_shadow_map;
uniform vec4 _VolumeLightColor;   // The light's colour, with the strength of the fade of the day in it.
uniform vec4 _VolumeLightParams;  // Scattering, how much it goes forward (-1 to 1), steps.

const int kLightSteps = 8;

// How much of the sun reaches a point, from its shadow map; all of it past the shadows' distance.
float SunAt(vec3 world) {
  float away = u_world_to_clip[0].w * world.x + u_world_to_clip[1].w * world.y + u_world_to_clip[2].w * world.z +
               u_world_to_clip[3].w;
  if (away > u_cascade_ends.w) return 1.0;
  vec3 light = (u_world_to_light * vec4(world, 1.0)).xyz;
  vec4 cascade = away < u_cascade_ends.y ? (away < u_cascade_ends.x ? u_cascades[0] : u_cascades[1])
                                         : (away < u_cascade_ends.z ? u_cascades[2] : u_cascades[3]);
  return textureLod(u_shadow_map, vec3(light.xy * cascade.xy + cascade.zw, light.z), 0.0);
}

// The light scattered towards the eye along the ray to the pixel, marched within the shadows' reach.
vec3 LightShafts(vec3 world, bool sky) {
  vec3 from = u_camera_position.xyz;
  vec3 ray = world - from;
  float length_of_ray = sky ? u_cascade_ends.w : min(length(ray), u_cascade_ends.w);
  vec3 direction = normalize(ray);
  // A pattern that shifts each pixel's steps hides the banding of so few steps.
  float shift = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  float step_length = length_of_ray / float(kLightSteps);
  float lit = 0.0;
  for (int i = 0; i < kLightSteps; ++i) lit += SunAt(from + direction * ((float(i) + shift) * step_length));
  // A quarter of the light scatters evenly; the rest mostly forward, so that looking towards the sun shows most.
  float g = _VolumeLightParams.y;
  float forward = (1.0 - g * g) / pow(1.0 + g * g - 2.0 * g * dot(direction, u_to_sun.xyz), 1.5);
  float phase = 0.25 + 0.75 * forward * (1.0 - g) * (1.0 - g) / (1.0 + g);
  float amount = _VolumeLightParams.x * (lit / float(kLightSteps)) * (1.0 - exp(-length_of_ray * 0.02));
  return _VolumeLightColor.rgb * (amount * phase);
}
#endif

#ifdef _ATMOSPHERE_FOG
uniform vec4 _AtmosphereFogParams;  // Strength, whether it thins with height, the height it starts from.
uniform vec4 _GlobalGizmosCenter;
uniform vec4 _GlobalGizmosRadius;  // Inner radius squared, outer radius, (0.2 / the band's width) squared.
uniform vec4 _GlobalGizmosColor;   // Premultiplied; clear when there is no marker.
uniform vec4 _GlobalGizmosOverlapRect;

vec3 SkyFog(vec3 color, vec3 world, bool sky) {
  vec3 ray = world - u_camera_position.xyz;
  float amount;
  if (sky) {
    // A haze that thickens towards the horizon.
    amount = 1.0 - clamp(normalize(ray).y * 4.0, 0.0, 1.0);
  } else {
    amount = 1.0 - exp(-length(ray) / 200.0);
    if (_AtmosphereFogParams.y > 0.5) amount *= exp(-max(world.y - _AtmosphereFogParams.z, 0.0) * 0.02);
  }
  return mix(color, u_horizon_color.rgb, clamp(amount * _AtmosphereFogParams.x, 0.0, 1.0));
}

// The preview's ring on the ground: a band between the two radii that brightens towards its outer edge,
// red where it meets the territory that it overlaps.
vec3 Marker(vec3 color, vec3 world) {
  float outer = _GlobalGizmosRadius.y;
  vec2 offset = world.xz - _GlobalGizmosCenter.xz;
  float squared = dot(offset, offset);
  if (_GlobalGizmosColor.a <= 0.0 || squared < _GlobalGizmosRadius.x || squared > outer * outer ||
      abs(world.y - _GlobalGizmosCenter.y) > outer)
    return color;
  float across = clamp((sqrt(squared) - sqrt(_GlobalGizmosRadius.x)) * sqrt(_GlobalGizmosRadius.z) * 5.0, 0.0, 1.0);
  float share = 0.35 + 0.65 * across * across;
  vec4 marker = _GlobalGizmosColor;
  vec4 rect = _GlobalGizmosOverlapRect;
  if (rect.z > rect.x && all(greaterThanEqual(world.xz, rect.xy)) && all(lessThanEqual(world.xz, rect.zw)))
    marker = vec4(marker.a, 0.1 * marker.a, 0.1 * marker.a, marker.a);
  return color * (1.0 - marker.a * share) + marker.rgb * share;
}
#endif

#ifdef _OUTLINE
uniform sampler2D _CameraEffectTexture;  // The silhouettes of what is outlined, where they are seen.
uniform vec4 _OutlineOffset;             // x: the rim's width in pixels of the picture.
uniform vec4 _OutlineColor;

const int kRimDirections = 12;

// Whatever was drawn into the effect texture counts as silhouette, whatever its alpha.
float Covered(vec2 uv) { return texture(_CameraEffectTexture, uv).a > 0.0 ? 1.0 : 0.0; }

// Whether the rim covers a pixel: a silhouette within the rim's width, in any of a ring of directions at two
// distances, where the pixel itself is not covered. Being found in the picture, the rim runs unbroken round
// corners and hard edges.
float Rim(vec2 uv) {
  if (Covered(uv) > 0.0) return 0.0;
  vec2 texel = 1.0 / vec2(textureSize(_CameraEffectTexture, 0));
  float width = max(_OutlineOffset.x, 1.0);
  float near = 0.0;
  for (int i = 0; i < kRimDirections; ++i) {
    float angle = float(i) * (6.2831853 / float(kRimDirections));
    vec2 step = vec2(cos(angle), sin(angle)) * texel;
    near = max(near, max(Covered(uv + step * width), Covered(uv + step * (width * 0.5))));
  }
  return near;
}
#endif

#ifdef _DYNAMIC_BLUR
uniform sampler2D _BlurTexture, _BlurMaskTexture;
uniform vec4 _BlurIntensity;  // Blur, grey-out, how much the mask keeps sharp.
#endif

void main() {
  vec3 color = texture(_CameraColorTexture, v_uv).rgb;
#if defined(_ATMOSPHERE_FOG) || (defined(_VOLUME_LIGHT) && !defined(_MAIN_LIGHT_SHADOWS_OFF))
  float depth = textureLod(_CameraDepthTexture, v_uv, 0.0).r;
  bool sky = IsSky(depth);
  vec3 world = WorldAt(v_uv, sky ? 0.999 : depth);
#endif
#ifdef _ATMOSPHERE_FOG
  if (!sky) color = Marker(color, world);
  color = SkyFog(color, world, sky);
#endif
#if defined(_VOLUME_LIGHT) && !defined(_MAIN_LIGHT_SHADOWS_OFF)
  color += LightShafts(world, sky);
#endif
#ifdef _OUTLINE
  color = mix(color, _OutlineColor.rgb, Rim(v_uv) * _OutlineColor.a);
#endif
#ifdef _DYNAMIC_BLUR
  float blur = _BlurIntensity.x;
  if (_BlurIntensity.z > 0.0) blur *= 1.0 - _BlurIntensity.z * texture(_BlurMaskTexture, v_uv).r;
  color = mix(color, texture(_BlurTexture, v_uv).rgb, clamp(blur, 0.0, 1.0));
  color = mix(color, vec3(dot(color, vec3(0.299, 0.587, 0.114))), _BlurIntensity.y);
#endif
  o_color = vec4(color, 1.0);
}
#endif
