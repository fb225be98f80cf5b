// The fog of war's texture, seen from above: a quad for each revealed block, taken at their brightest where
// they overlap, and then blurred down to half the size and back.
#pragma pass Quad _ZTest 8 _ZWrite 0 _Cull 0 _Blend 5
#pragma pass BlurDown _ZTest 8 _ZWrite 0 _Cull 0
#pragma pass BlurUp _ZTest 8 _ZWrite 0 _Cull 0
#include "common.glsl"

VARYING vec2 v_uv;

#ifdef VERTEX
void main() {
  v_uv = a_uv;
#ifdef PASS_Quad
  gl_Position = ClipPosition(WorldPoint(a_position));
#else
  gl_Position = vec4(a_uv * 2.0 - 1.0, 1.0, 1.0);
#endif
}
#else
uniform sampler2D _BaseMap;
uniform sampler2D _BlitTex;
uniform float _BlurScale;  // 1 to 2: the further the map is zoomed out, the softer the edge.

float Revealed(vec2 uv) { return texture(_BlitTex, uv).r; }

void main() {
#ifdef PASS_Quad
  o_color = vec4(texture(_BaseMap, v_uv).r, 0.0, 0.0, 1.0);
#else
  vec2 texel = _BlurScale / vec2(textureSize(_BlitTex, 0));
#ifdef PASS_BlurDown
  float sum = Revealed(v_uv) * 4.0 + Revealed(v_uv + texel * vec2(-0.5, -0.5)) +
              Revealed(v_uv + texel * vec2(0.5, -0.5)) + Revealed(v_uv + texel * vec2(-0.5, 0.5)) +
              Revealed(v_uv + texel * vec2(0.5, 0.5));
  o_color = vec4(sum / 8.0, 0.0, 0.0, 1.0);
#else
  float sum = Revealed(v_uv + texel * vec2(-1.0, 0.0)) + Revealed(v_uv + texel * vec2(1.0, 0.0)) +
              Revealed(v_uv + texel * vec2(0.0, -1.0)) + Revealed(v_uv + texel * vec2(0.0, 1.0)) +
              (Revealed(v_uv + texel * vec2(-0.5, -0.5)) + Revealed(v_uv + texel * vec2(0.5, -0.5)) +
               Revealed(v_uv + texel * vec2(-0.5, 0.5)) + Revealed(v_uv + texel * vec2(0.5, 0.5))) * 2.0;
  o_color = vec4(sum / 12.0, 0.0, 0.0, 1.0);
#endif
#endif
}
#endif
