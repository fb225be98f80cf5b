// Up to twelve layers, weighed by the channels of three control maps. Each layer has a colour in
// "_LayerColors" and, if there are "_Layers", a texture that repeats across the tile as often as the xy of its
// entry in "_UVSmoothMetallicArray" times "_UVScale" say, or else every "_LayerSize" metres. With a depth
// prepass the tile lays its depth down in "DepthOnly" first, and its colour pass tests for equal depth.
#pragma pass Forward
#pragma pass Shadow
#pragma pass DepthOnly
#pragma default _Control1 black
#pragma default _Control2 black
#pragma default _LayerSize 4
#pragma default _LayerColors 0.42 0.6 0.3 1
#pragma default _DetailSize 6
#pragma default _UVScale 1
#include "common.glsl"
#include "lighting.glsl"
#include "weather.glsl"

VARYING vec4 v_uv;  // Across the tile, and in metres.

#ifdef VERTEX
void main() {
  vec3 world = WorldPoint(a_position);
  gl_Position = ClipPosition(world);
  v_uv = vec4(a_uv, a_position.xz);
  LightVertex(world, a_normal);
  WeatherVertex(world, a_normal);
}
#else
uniform sampler2D _Control0, _Control1, _Control2;
uniform sampler2D _Detail;  // Grey is neutral. One fetch gives grain to all layers.
uniform highp sampler2DArray _Layers;
uniform vec4 _LayerColors[12];
uniform float _LayerSize, _DetailSize;
uniform vec4 _UVSmoothMetallicArray[16];  // xy: how often each layer repeats across the tile.
uniform float _UVScale;

vec3 Layer(int index) {
#ifdef HAS_Layers
  vec2 repeats = _UVSmoothMetallicArray[index].xy * _UVScale;
  vec2 uv = repeats.x * repeats.y > 0.0 ? v_uv.xy * repeats : v_uv.zw / _LayerSize;
  return _LayerColors[index].rgb * texture(_Layers, vec3(uv, float(index))).rgb;
#else
  return _LayerColors[index].rgb;
#endif
}

// The weighted sum of four layers, with the sum of their weights.
vec4 Splat(vec4 weights, int first) {
  return mat4(vec4(Layer(first), 1.0), vec4(Layer(first + 1), 1.0), vec4(Layer(first + 2), 1.0),
              vec4(Layer(first + 3), 1.0)) * weights;
}

void main() {
#ifdef PASS_Forward
#ifdef HAS_Control0
  vec4 sum = Splat(textureLod(_Control0, v_uv.xy, 0.0), 0);
#else
  vec4 sum = vec4(Layer(0), 1.0);
#endif
#ifdef HAS_Control1
  sum += Splat(textureLod(_Control1, v_uv.xy, 0.0), 4);
#endif
#ifdef HAS_Control2
  sum += Splat(textureLod(_Control2, v_uv.xy, 0.0), 8);
#endif
  vec3 albedo = sum.rgb / max(sum.a, 1e-3);
#ifdef HAS_Detail
  albedo *= texture(_Detail, v_uv.zw / _DetailSize).rgb * 2.0;
#endif
  o_color = vec4(Fogged(Rained(LitColor(Wetted(albedo)))), 1.0);
#else
  o_color = vec4(1.0);  // Where it covers, for an outline's silhouette.
#endif
}
#endif
