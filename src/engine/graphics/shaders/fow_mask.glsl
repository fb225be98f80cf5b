// The map's fog, drawn as a picture of the map's interface: "_MainTex" is the fog texture, in which revealed
// ground is bright. Over the rest lies the base picture, with a ragged, slightly wavering edge. "_FOWAlpha" fades
// the whole fog: the map sets it to 0 at the zooms that show no fog, where the texture is no longer refreshed.
#include "interface.glsl"

#ifndef VERTEX
uniform sampler2D _FOWBaseTex, _FOWMaskTex, _FOWDistortTex;
uniform vec4 _FOWOffset;  // y: the map's zoom, from 0 to 1.
uniform float _FOWAlpha;

void main() {
  vec2 distort = (texture(_FOWDistortTex, v_uv * 4.0).rg - 0.5) * (0.01 + 0.02 * _FOWOffset.y);
  float revealed = texture(_MainTex, v_uv + distort).r;
  float edge = texture(_FOWMaskTex, v_uv * 8.0).r;
  vec4 color = texture(_FOWBaseTex, v_uv * 2.0) * v_color;
  color.a *= clamp((1.0 - revealed) * (0.5 + edge), 0.0, 1.0) * clamp(_FOWAlpha, 0.0, 1.0);
  vec2 inside = step(_ClipRect.xy, v_position) * step(v_position, _ClipRect.zw);
  o_color = vec4(color.rgb, color.a * inside.x * inside.y);
}
#endif
