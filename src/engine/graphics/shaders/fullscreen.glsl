// The vertex stage and render states of a shader that blits: it is left to write the fragment stage.
#pragma default _ZTest 8
#pragma default _ZWrite 0
#pragma default _Cull 0
#include "common.glsl"

VARYING vec2 v_uv;

#ifdef VERTEX
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_uv * 2.0 - 1.0, 1.0, 1.0);
}
#endif
