// A surface's own colour: the vertex colour, "_Color" and "_MainTex", with an optional cut-out.
// With _FAST_SKIN, vertices that are painted transparent are skin instead, and "_BaseColor" tints them.
#pragma keywords _ALPHATEST_ON _FAST_SKIN
#pragma default _BaseColor 1 1 1 1
#pragma default _Color 1 1 1 1
#pragma default _MainTex_ST 1 1 0 0
#pragma default _Cutoff 0.5

VARYING vec4 v_color;
VARYING vec2 v_uv;

#ifdef VERTEX
uniform vec4 _Color, _BaseColor, _MainTex_ST;

void ColorVertex() {
  v_color = a_color * _Color;
#ifdef _FAST_SKIN
  if (a_color.a < 0.5) v_color = vec4(v_color.rgb * _BaseColor.rgb, _Color.a);
#endif
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
}
#else
uniform sampler2D _MainTex;
uniform float _Cutoff;

// Without the cut-out, for a shader that paints more alpha on before it cuts.
vec4 UncutSurfaceColor() {
  vec4 color = v_color;
#ifdef HAS_MainTex
  color *= texture(_MainTex, v_uv);
#endif
  return color;
}

vec4 SurfaceColor() {
  vec4 color = UncutSurfaceColor();
#ifdef _ALPHATEST_ON
  if (color.a < _Cutoff) discard;
#endif
  return color;
}
#endif
