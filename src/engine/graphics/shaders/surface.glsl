// A surface's own colour: the vertex colour, "_Color" and "_MainTex", with an optional cut-out.
#pragma keywords _ALPHATEST_ON
#pragma default _Color 1 1 1 1
#pragma default _MainTex_ST 1 1 0 0
#pragma default _Cutoff 0.5

VARYING vec4 v_color;
VARYING vec2 v_uv;

#ifdef VERTEX
uniform vec4 _Color, _MainTex_ST;

void ColorVertex() {
  v_color = a_color * _Color;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
}
#else
uniform sampler2D _MainTex;
uniform float _Cutoff;

vec4 SurfaceColor() {
  vec4 color = v_color;
#ifdef HAS_MainTex
  color *= texture(_MainTex, v_uv);
#endif
#ifdef _ALPHATEST_ON
  if (color.a < _Cutoff) discard;
#endif
  return color;
}
#endif
