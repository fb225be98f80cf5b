// Diffuse light, shadows and fog. All but the shadow is worked out at the vertices, which is what keeps a
// software rasteriser fast: call LightVertex there and ShadePixel in the fragment stage.
#pragma keywords _MAIN_LIGHT_SHADOWS_OFF _SOFT_SHADOWS

VARYING vec4 v_light;   // Without the sun; w: the sun's share.
VARYING vec4 v_shadow;  // In the light's space; w: the distance from the camera.

#ifdef VERTEX
vec3 ExtraLights(vec3 world, vec3 normal) {
  vec3 sum = vec3(0.0);
  // All four every time: a loop of fixed length is unrolled, and that is cheaper than leaving it early.
  for (int i = 0; i < 4; ++i) {
    vec3 offset = u_light_positions[i].xyz - world;
    float reach = max(1.0 - dot(offset, offset) * u_light_positions[i].w, 0.0);
    vec3 to_light = offset * inversesqrt(dot(offset, offset) + 1e-4);
    float cone = clamp(u_light_cones[i].w - dot(u_light_cones[i].xyz, to_light), 0.0, 1.0);
    sum += u_light_colors[i].rgb * (reach * reach * cone * max(dot(normal, to_light) * 0.7 + 0.3, 0.0));
  }
  return sum;
}

void LightVertex(vec3 world, vec3 normal) {
  vec3 ambient = normal.y >= 0.0 ? mix(u_ambient_equator.rgb, u_ambient_sky.rgb, normal.y)
                                 : mix(u_ambient_equator.rgb, u_ambient_ground.rgb, -normal.y);
#ifdef NO_EXTRA_LIGHTS
  v_light = vec4(ambient, max(dot(normal, u_to_sun.xyz), 0.0));
#else
  v_light = vec4(ambient + ExtraLights(world, normal), max(dot(normal, u_to_sun.xyz), 0.0));
#endif
  float away = distance(world, u_camera_position.xyz);
  vec3 lifted = world + normal * (u_shadow_bias.x + u_shadow_bias.y * min(away, u_cascade_ends.w));
  v_shadow = vec4((u_world_to_light * vec4(lifted, 1.0)).xyz, 0.0);
  // The depth along the view, since a distance would not interpolate across a large triangle.
  v_shadow.w = u_world_to_clip[0].w * world.x + u_world_to_clip[1].w * world.y + u_world_to_clip[2].w * world.z +
               u_world_to_clip[3].w;
}
#else
#ifdef _MAIN_LIGHT_SHADOWS_OFF
float Sunlight() { return 1.0; }
#else
uniform highp sampler2DShadow u_shadow_map;

float Sunlight() {
  float away = v_shadow.w;
  vec4 cascade = away < u_cascade_ends.y ? (away < u_cascade_ends.x ? u_cascades[0] : u_cascades[1])
                                         : (away < u_cascade_ends.z ? u_cascades[2] : u_cascades[3]);
  vec3 at = vec3(v_shadow.xy * cascade.xy + cascade.zw, v_shadow.z);
#ifdef _SOFT_SHADOWS
  vec3 step = vec3(u_shadow_bias.zw * 0.4, 0.0);
  float lit = 0.5 * (textureLod(u_shadow_map, at + step, 0.0) + textureLod(u_shadow_map, at - step, 0.0));
#else
  float lit = textureLod(u_shadow_map, at, 0.0);
#endif
  return mix(1.0, lit, u_to_sun.w * clamp(away * u_fog.z + u_fog.w, 0.0, 1.0));
}
#endif

vec3 LitColor(vec3 albedo) { return albedo * (v_light.rgb + u_sun_color.rgb * (v_light.w * Sunlight())); }
vec3 Fogged(vec3 color) { return mix(color, u_horizon_color.rgb, FogAmount(v_shadow.w)); }
vec3 ShadePixel(vec3 albedo) { return Fogged(LitColor(albedo)); }
#endif
