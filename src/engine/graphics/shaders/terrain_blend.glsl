// Draws tiles' base maps into the textures that vegetation reads: pass 1 their colours, pass 2 their heights.
// Each quad is one tile. "_TerrainMinMaxHeight" holds the tile's lowest and highest ground, the lowest of all
// the tiles drawn, and one over the height of all of them; a base map's alpha is the height across its tile.
#pragma pass Forward
#pragma pass Blend _Cull 0 _ZTest 8 _ZWrite 0
#pragma pass Height _Cull 0 _ZTest 8 _ZWrite 0
#include "common.glsl"

VARYING vec2 v_across;

#ifdef VERTEX
void main() {
  gl_Position = ClipPosition(WorldPoint(a_position));
  v_across = a_uv;
}
#else
uniform sampler2D _BaseMap;
uniform vec4 _TerrainMinMaxHeight;

void main() {
  vec4 base = texture(_BaseMap, v_across);
#ifdef PASS_Height
  float height = mix(_TerrainMinMaxHeight.x, _TerrainMinMaxHeight.y, base.a);
  float share = clamp((height - _TerrainMinMaxHeight.z) * _TerrainMinMaxHeight.w, 0.0, 1.0);
  // Sixteen bits over two channels.
  float high = floor(share * 255.0) / 255.0;
  o_color = vec4(high, (share - high) * 255.0, 0.0, 1.0);
#else
  o_color = vec4(base.rgb, 1.0);
#endif
}
#endif
