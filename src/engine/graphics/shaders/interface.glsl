// The vertex stage and render states of a picture of the interface: it is left to write the fragment stage.
// "_ClipRect" holds the lower left and upper right corners of what may be drawn.
#pragma queue 3000
#pragma default _Blend 1
#pragma default _ZWrite 0
#pragma default _Cull 0
#include "common.glsl"
#include "surface.glsl"

uniform vec4 _ClipRect;
VARYING vec2 v_position;

#ifdef VERTEX
void main() {
  gl_Position = ClipPosition(WorldPoint(a_position));
  ColorVertex();
  v_position = a_position.xy;
}
#endif
