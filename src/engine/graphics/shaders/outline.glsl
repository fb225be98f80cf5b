// The silhouette of a selected thing, laid into the camera's effect texture; the post-processing draws the
// coloured rim around what it finds there.
#pragma pass DepthOnly
#include "common.glsl"

#ifdef VERTEX
void main() { gl_Position = ClipPosition(WorldPoint(a_position)); }
#else
void main() { o_color = vec4(1.0); }
#endif
