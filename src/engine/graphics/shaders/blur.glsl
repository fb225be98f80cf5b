// The screen blur, in two passes over a smaller copy of the picture: across, then up and down. Each takes
// five bilinear fetches, which reach about six of the destination's pixels to either side; fetches are what
// a software rasteriser pays for.
#pragma pass Across
#pragma pass Along
#include "fullscreen.glsl"

#ifdef FRAGMENT
uniform sampler2D _BlitTexture;

const float kWeights[3] = float[3](0.3, 0.23, 0.12);
const float kOffsets[3] = float[3](0.0, 1.5, 3.5);

void main() {
#ifdef PASS_Across
  vec2 axis = vec2(1.0, 0.0);
#else
  vec2 axis = vec2(0.0, 1.0);
#endif
  vec2 texel = axis * 1.7 / vec2(textureSize(_BlitTexture, 0));
  vec3 sum = texture(_BlitTexture, v_uv).rgb * kWeights[0];
  float total = kWeights[0];
  for (int i = 1; i < 3; ++i) {
    sum += (texture(_BlitTexture, v_uv + texel * kOffsets[i]).rgb +
            texture(_BlitTexture, v_uv - texel * kOffsets[i]).rgb) * kWeights[i];
    total += 2.0 * kWeights[i];
  }
  o_color = vec4(sum / total, 1.0);
}
#endif
