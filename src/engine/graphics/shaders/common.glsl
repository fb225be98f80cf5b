// What the pipeline gives to every shader that cameras draw. Keep it in step with CameraUniforms.
layout(std140) uniform Camera {
  mat4 u_world_to_clip;
  mat4 u_clip_to_world;
  mat4 u_world_to_light;
  vec4 u_camera_position;  // w: seconds.
  vec4 u_to_sun;           // w: the strength of its shadows.
  vec4 u_sun_color;
  vec4 u_ambient_sky;
  vec4 u_ambient_ground;
  vec4 u_horizon_color;
  vec4 u_fog;              // The amount is distance * x + y. Shadows fade by distance * z + w.
  vec4 u_cascade_ends;
  vec4 u_cascades[4];      // From the light's space to the shadow map: scale, then offset.
  vec4 u_shadow_bias;      // Metres along the normal, and how many more for each metre of distance; a texel.
  vec4 u_light_positions[4];  // w: 1 / range squared.
  vec4 u_light_colors[4];
  vec4 u_light_cones[4];      // The cone's share is dot(xyz, ray) + w.
  vec4 u_ambient_equator;     // Between u_ambient_sky above and u_ambient_ground below.
};

#ifdef VERTEX
#define VARYING out
invariant gl_Position;  // A depth pass and a colour pass must agree.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;

// Both leave row 3 alone, which may be an instance's payload.
vec3 WorldPoint(vec3 point) { return (a_model * vec4(point, 1.0)).xyz; }
vec3 WorldNormal(vec3 normal) { return normalize(mat3(a_model) * normal); }

vec4 ClipPosition(vec3 world) {
  vec4 clip = u_world_to_clip * vec4(world, 1.0);
#ifdef PASS_Shadow
  clip.z = max(clip.z, -1.0);  // Casters between the sun and the map's near plane still count.
#endif
  return clip;
}
#else
#define VARYING in
layout(location = 0) out vec4 o_color;
#endif

float FogAmount(float distance_away) { return clamp(distance_away * u_fog.x + u_fog.y, 0.0, 1.0); }
