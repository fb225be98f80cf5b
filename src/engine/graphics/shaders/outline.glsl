// The hull of a selected thing, pushed out along its normals by a few pixels at any distance and drawn from
// behind, so that it shows as a rim around the thing's silhouette. "_OutlineOffset": x pixels, z metres a
// pixel at one metre's distance.
#pragma pass Forward _Cull 1
#pragma default _OutlineColor 1 0.78 0.25 1
#pragma queue 2010
#include "common.glsl"

#ifdef VERTEX
uniform vec4 _OutlineOffset;

void main() {
  vec3 world = WorldPoint(a_position);
  float metres = _OutlineOffset.x * _OutlineOffset.z * distance(world, u_camera_position.xyz);
  gl_Position = ClipPosition(world + WorldNormal(a_normal) * metres);
}
#else
uniform vec4 _OutlineColor;

void main() { o_color = _OutlineColor; }
#endif
