// The volumes in which grass, trees and objects are taken away, seen from above. Each instance is one volume:
// its matrix places a flat quad, and its row 3 holds (grass channel, tree channel, strength, shape), the
// shape being 0.5 for a box and 0 for a circle. Overlapping volumes keep the strongest.
// "_BaseMap" holds the two shapes side by side, a circle on the left half and a box on the right, in its red
// channel; the quad reads the left half, and the shape moves it to the right one for a box.
#include "common.glsl"
#pragma pass Forward _Blend 5 _ZWrite 0 _ZTest 8 _Cull 0

VARYING vec2 v_uv;
VARYING vec2 v_local;
VARYING vec4 v_params;

#ifdef VERTEX
void main() {
  gl_Position = ClipPosition(WorldPoint(a_position));
  v_params = vec4(a_model[0].w, a_model[1].w, a_model[2].w, a_model[3].w);
  v_uv = a_uv + vec2(v_params.w, 0.0);
  v_local = a_position.xz * 2.0;
}
#else
uniform sampler2D _BaseMap;

void main() {
#ifdef HAS_BaseMap
  float inside = texture(_BaseMap, v_uv).r;
#else
  // Soft for the last tenth towards the rim.
  float reach = v_params.w > 0.25 ? max(abs(v_local.x), abs(v_local.y)) : length(v_local);
  float inside = 1.0 - smoothstep(0.9, 1.0, reach);
#endif
  o_color = vec4(v_params.xy * (v_params.z * inside), 0.0, 0.0);
}
#endif
