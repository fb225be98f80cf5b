// Massed grass, trees and objects, drawn instanced. Row 3 of an instance's matrix carries what the batcher
// worked out for it:
//   trees and objects: the position in server coordinates (x, y, z), which seeds the wind, and the fade (w);
//   grass (_GRASS):    the wind's phase, the alpha cut-off, the fade, and the slice of "_DiffuseArryTex".
// A fading tree or object dissolves in a fixed pattern of pixels, so that two levels of detail can cross-fade
// without blending; a fading tuft shrinks into the ground instead, which costs nothing.
// With _TREE_BROKEN a tree is breaking: it leans over and crumbles in chunks (see Break and BrokenAway).
// With a depth prepass the materials test depth for equality and leave their cut-out to "TreeDepthOnly", which
// moves, fades and cuts exactly as the colour pass does.
#pragma pass Forward
#pragma pass Shadow
#pragma pass TreeDepthOnly
#pragma keywords _GRASS _VEGETATION_WAVING _VEGETATION_WAVING_FAST _GRASS_INTERACT_OFF _VEGETATION_ELIMINATE_ON
#pragma keywords _VEGETATION_ADDITIONAL_VERTEX_LIGHTS _SHADOWS_SOFT_ON _MAIN_LIGHT_SHADOWS_CASCADE_OFF
#pragma keywords _TERRAIN_MESH_BLEND _TREE_BROKEN
#pragma default _LODFactor 1 1 0 0
#pragma default _WavingTint 1 1 1 0
#pragma default _MotionParameters 1 1 0 0.125
#pragma default _WaveAndDistance 10000 0.0002 5 -0.0002
#pragma default _PlayerGrassParameters 0.75 0.75 0 0
#pragma default _TerrainBlendMax 0.5
#pragma default _BrokenDir 0 0 1 0
#pragma default _BrokenParams 0 1 0 0
// The ground's textures and the eliminate texture are the renderer's globals, so they have no defaults here,
// which every material would copy and which would hide them.
// Far levels leave out the lights besides the sun, and soft or cascaded shadows: shadows are soft only where
// the pipeline has them and the material asks for them too.
#ifndef _VEGETATION_ADDITIONAL_VERTEX_LIGHTS
#define NO_EXTRA_LIGHTS
#endif
#ifndef _SHADOWS_SOFT_ON
#undef _SOFT_SHADOWS
#endif
#if defined(_MAIN_LIGHT_SHADOWS_CASCADE_OFF) && !defined(_MAIN_LIGHT_SHADOWS_OFF)
#define _MAIN_LIGHT_SHADOWS_OFF
#endif
#include "common.glsl"
#include "surface.glsl"
#include "lighting.glsl"

// x: how much of the instance shows; yz: the slice and, for grass, the cut-off; w: a breaking tree's
// material slot.
VARYING vec4 v_fade;

#ifdef _TREE_BROKEN
VARYING vec3 v_break;  // The point in the mesh's own space, which the chunks of the break are cut from.

// From 0 to 1, the same for every point of a cell of the grid of unit cells.
float ChunkNoise(vec3 point) { return fract(sin(dot(floor(point), vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
#endif

#ifdef VERTEX
uniform vec4 _WindDirection;   // xyz: whither; w: 0 hides vegetation in a debug view.
// Frequency, strength, the wind's time, amplitude; the global wind of the kind is already multiplied in.
uniform vec4 _MotionParameters;
uniform vec4 _LODFactor;
uniform vec4 _WavingTint;
uniform vec4 _WaveAndDistance;  // xy: where the wind of trees dies away; zw: where grass shrinks with distance.
uniform vec4 _PlayerPosition;
uniform vec4 _PlayerGrassParameters;  // Radius, strength, and how much the player has moved.
uniform vec4 _SphereNormalFactor;      // y: how far the normals turn to those of a ball about the foot.
uniform vec4 _LocalSphereLightMinMax;  // w: how much of the sun shines through from behind.
uniform vec4 _TerrainBlendCoord;
uniform float _TerrainBlendMax;
uniform sampler2D _TerrainNormalTexture;
uniform vec4 _EliminateVolumeCoord;
uniform vec4 _BlockEliminateVolumeCoord;  // The same over the box within which trees and objects may be hidden.
uniform sampler2D _EliminateTexture;
// The ground's height over the tiles about the camera, sixteen bits over red and green, from the lowest (z) to
// the highest (w) ground of them all.
uniform sampler2D _TerrainHeightTexture;
uniform vec4 _TerrainHeightCoord;
uniform vec4 _TerrainHeightMinMaxHeight;
// Only for the objects that stand in for one instance: where it was placed, and its shake while gathered.
uniform vec4 _WavingOffsetFactor;  // w: 1 for the batcher's instances.
uniform vec4 _GloablWorldCenter;   // The server's place of the client origin.
uniform vec4 _GatherShake;  // When the shake began, and how strong it is.
// x: the slice of "_DiffuseArryTex" that a tree or an object is painted from; z: a breaking tree's material
// slot, whose cut-off "_CutoffArray" holds.
uniform vec4 _TextureIndex;

vec4 Payload() { return vec4(a_model[0].w, a_model[1].w, a_model[2].w, a_model[3].w); }

// How far the wind bends a point that lies `height` metres above the instance's foot.
vec3 Wind(float phase, float height) {
#ifdef _VEGETATION_WAVING
#ifdef _GRASS
  // The fill has put the wind's time into each tuft's phase already.
  float time = phase;
#else
  float time = _MotionParameters.z * _MotionParameters.x + phase;
#endif
  float sway = sin(time);
#ifndef _VEGETATION_WAVING_FAST
  sway += 0.35 * sin(time * 2.7 + 1.3);  // A flutter on top of the sway, for the nearest level.
#endif
  float bend = height * height * _MotionParameters.w * _MotionParameters.y * _LODFactor.x;
  return normalize(_WindDirection.xyz + vec3(1e-4)) * (sway * bend);
#else
  return vec3(0.0);
#endif
}

#ifdef _TREE_BROKEN
uniform vec4 _BrokenDir;     // Whither the tree falls; only its course over the ground counts.
uniform vec4 _BrokenParams;  // How far it has broken, from 0 to 1, and how unevenly.

// The tree leans over along "_BrokenDir", the more the higher a point stands, and each chunk of it leans a
// little more or less by the noise, so that it splinters rather than bends. A point swings about the foot, so
// the tree keeps its length.
vec3 Break(vec3 world, vec3 root, float height) {
  vec2 fall = dot(_BrokenDir.xz, _BrokenDir.xz) > 1e-8 ? normalize(_BrokenDir.xz) : vec2(0.0, 1.0);
  float jitter = 1.0 + _BrokenParams.y * 0.5 * (ChunkNoise(a_position * 2.0) - 0.5);
  float lean = min(_BrokenParams.x * height * height * 0.08 * jitter, height);
  world.xz += fall * lean;
  world.y -= height - sqrt(max(height * height - lean * lean, 0.0));
  return world;
}
#endif

// Within "_PlayerGrassParameters".x of the player, a point that is `at` leans away from him by up to `lean`
// times its strength, the more while he moves.
vec2 AwayFromPlayer(vec3 at, float lean) {
  vec2 from_player = at.xz - _PlayerPosition.xz;
  float near = 1.0 - clamp(length(from_player) / _PlayerGrassParameters.x, 0.0, 1.0);
  return normalize(from_player + vec2(1e-4)) *
         (near * _PlayerGrassParameters.y * lean * (0.5 + 0.5 * _PlayerGrassParameters.z));
}

// How much of an instance that stands at `root` the eliminate volumes leave: grass by the red channel of their
// texture, the rest by the green. A volume's strength is what it wrote there; from half strength on nothing is
// left, and below that the more the stronger it is, so that a volume fades in as its strength grows.
float Kept(vec3 root) {
#ifdef _VEGETATION_ELIMINATE_ON
#ifdef HAS_EliminateTexture
  // The texture covers only the ground about the player; its rim must not reach out beyond it.
  vec2 eliminate_uv = root.xz * _EliminateVolumeCoord.xy + _EliminateVolumeCoord.zw;
  vec2 covered = step(vec2(0.0), eliminate_uv) * step(eliminate_uv, vec2(1.0));
  vec4 eliminated = textureLod(_EliminateTexture, eliminate_uv, 0.0) * (covered.x * covered.y);
#ifdef _GRASS
  float hidden = eliminated.r;
#else
  // Only within the box about the player whose volumes hide trees and objects; their volumes further out are
  // not even counted. At the renderer's sizes the texture lies well within it.
  vec2 block_uv = root.xz * _BlockEliminateVolumeCoord.xy + _BlockEliminateVolumeCoord.zw;
  vec2 in_block = step(vec2(0.0), block_uv) * step(block_uv, vec2(1.0));
  float hidden = eliminated.g * (in_block.x * in_block.y);
#endif
  return clamp(1.0 - 2.0 * hidden, 0.0, 1.0);
#endif
#endif
  return 1.0;
}

void main() {
  vec4 payload = Payload();
  vec3 root = a_model[3].xyz;
  vec3 world = WorldPoint(a_position);
  float height = max(world.y - root.y, 0.0);
  float kept = Kept(root);
#ifdef _GRASS
  float fade = payload.z;
  // Far tufts shrink before they are left out, and fading ones sink. Distances are the fill's own, from the
  // centre of the view (the player's place, which the player position holds half a metre up), not from the
  // camera behind him.
  vec3 centre = _PlayerPosition.xyz - vec3(0.0, 0.5, 0.0);
  float away2 = dot(root - centre, root - centre);
  // Within an eliminate volume a tuft sinks into the ground.
  float size = fade * clamp(_WaveAndDistance.z + away2 * _WaveAndDistance.w, 0.0, 1.0) * _WindDirection.w * kept;
  world = root + (world - root) * size;
  world += Wind(payload.x, height * size);
#ifndef _GRASS_INTERACT_OFF
  // Each blade leans away from the player by its own height, as far as it has grown.
  world.xz += AwayFromPlayer(world, height * size);
#endif
  v_fade = vec4(1.0, payload.w, payload.y, 0.0);
#else
  // The wind's phase follows the server's place of the instance, which the batcher gives in row 3, so that an
  // object that stands in for a tree (w 0) and gives its client place sways as the tree did. One that gives
  // no place sways by where it is drawn.
  vec3 own = dot(_WavingOffsetFactor.xyz, _WavingOffsetFactor.xyz) > 0.0 ? _WavingOffsetFactor.xyz : root;
  vec3 seed = _WavingOffsetFactor.w > 0.5 ? payload.xyz : own + _GloablWorldCenter.xyz;
  // The wind dies away towards the near distance (x, squared, and y, two over it), past which a tree's sway is
  // too small to see.
  vec3 centre = _PlayerPosition.xyz - vec3(0.0, 0.5, 0.0);
  float away2 = dot(root - centre, root - centre);
  float waving = clamp((_WaveAndDistance.x - away2) * _WaveAndDistance.y, 0.0, 1.0);
  world += Wind(dot(seed.xz, vec2(0.013, 0.021)), height * 0.1) * waving;
#ifndef _GRASS_INTERACT_OFF
  // A tree whose asset asks for it bends away from the player near its foot as one body, as it does in the
  // wind, so that its crown does not tear from its trunk.
  world.xz += AwayFromPlayer(root, height * 0.1);
#endif
#ifdef _TREE_BROKEN
  world = Break(world, root, height);
  v_break = a_position;
#endif
  float shaking = u_camera_position.w - _GatherShake.x;
  world.xz += vec2(sin(shaking * 40.0), cos(shaking * 33.0)) *
              (_GatherShake.y * 0.05 * height * clamp(1.0 - shaking, 0.0, 1.0));
  // Within an eliminate volume a tree or an object dissolves.
  v_fade = vec4(payload.w * _WindDirection.w * kept, _TextureIndex.x, 0.0, _TextureIndex.z);
#endif
  // What an eliminate volume takes away entirely is not even rasterised.
  gl_Position = kept > 0.0 ? ClipPosition(world) : vec4(2.0, 2.0, 2.0, 1.0);
  ColorVertex();
#ifdef _GRASS
  v_color.rgb *= _WavingTint.rgb;
#ifdef HAS_TerrainNormalTexture
  // The foot of a tuft takes the colour of the ground it grows from.
  vec3 ground = textureLod(_TerrainNormalTexture, root.xz * _TerrainBlendCoord.zw + _TerrainBlendCoord.xy, 0.0).rgb;
  float blend = _TerrainBlendMax * (1.0 - clamp(height * 4.0, 0.0, 1.0));
  v_color.rgb = mix(v_color.rgb, ground, blend);
#endif
#elif defined(_TERRAIN_MESH_BLEND)
#ifdef HAS_TerrainHeightTexture
#ifdef HAS_TerrainNormalTexture
  // Where a tree or an object meets the ground it takes on the ground's colour, so that it seems to stand in it
  // rather than on it. Only the near tiles have colours to give.
  vec2 coded = textureLod(_TerrainHeightTexture, world.xz * _TerrainHeightCoord.zw + _TerrainHeightCoord.xy, 0.0).rg;
  float ground = mix(_TerrainHeightMinMaxHeight.z, _TerrainHeightMinMaxHeight.w, coded.r + coded.g / 255.0);
  vec2 near_uv = world.xz * _TerrainBlendCoord.zw + _TerrainBlendCoord.xy;
  vec2 inside = step(vec2(0.0), near_uv) * step(near_uv, vec2(1.0));
  float foot = _TerrainBlendMax * inside.x * inside.y * (1.0 - clamp((world.y - ground) * 2.0, 0.0, 1.0));
  v_color.rgb = mix(v_color.rgb, textureLod(_TerrainNormalTexture, near_uv, 0.0).rgb, foot);
#endif
#endif
#endif
  // A crown or a tuft takes the light as one rounded body, rather than as the many faces it is made of, and
  // leaves and blades let some of the sun through to the side that looks away from it.
  vec3 normal = WorldNormal(a_normal);
  normal = normalize(mix(normal, normalize(world - root + vec3(0.0, 1e-3, 0.0)), _SphereNormalFactor.y));
  LightVertex(world, normal);
  v_light.w += 0.5 * _LocalSphereLightMinMax.w * max(-dot(normal, u_to_sun.xyz), 0.0);
}
#else
uniform highp sampler2DArray _DiffuseArryTex;
uniform vec4 _Dissolve;  // When an object began to dissolve, and how fast.
#ifdef _TREE_BROKEN
uniform vec4 _BrokenParams;
uniform float _CutoffArray[32];  // The alpha cut-off of each material slot.

// By "_BrokenParams".x every chunk loses alpha, as much as its noise says, or all alike without noise
// ("_BrokenParams".y 0); where it falls below the cut-off of the slot, the pixel goes.
bool BrokenAway(float alpha) {
  float noise = mix(1.0, ChunkNoise(v_break * 3.0), clamp(_BrokenParams.y, 0.0, 1.0));
  return alpha * (1.0 - _BrokenParams.x * noise) < _CutoffArray[clamp(int(v_fade.w + 0.5), 0, 31)];
}
#endif

// Ordered dithering: a fade of f shows about f of the pixels, and the pattern of LOD0 complements LOD1's.
float Dither() {
  ivec2 at = ivec2(gl_FragCoord.xy) & 3;
  int index = at.x * 4 + at.y;
  const float kOrder[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0,
                                     13.0, 5.0);
  return (kOrder[index] + 0.5) / 16.0;
}

void main() {
  if (v_fade.x < 1.0 && v_fade.x < Dither()) discard;
  if (_Dissolve.y > 0.0 && (u_camera_position.w - _Dissolve.x) * _Dissolve.y * 0.25 > Dither()) discard;
  // The cut-off tests the alpha that the slice has painted. Shadows and depth always keep to it, since with a
  // depth prepass the materials leave the alpha test to them.
  vec4 color = UncutSurfaceColor();
#ifdef HAS_DiffuseArryTex
  color *= texture(_DiffuseArryTex, vec3(v_uv, v_fade.y));
#endif
#ifdef _GRASS
  // Each tuft has the cut-off of its own slice.
  if (color.a < v_fade.z) discard;
#elif defined(_ALPHATEST_ON) || !defined(PASS_Forward)
  if (color.a < _Cutoff) discard;
#endif
#ifdef _TREE_BROKEN
  if (BrokenAway(color.a)) discard;
#endif
  o_color = color;
#ifdef PASS_Forward
  o_color.rgb = ShadePixel(color.rgb);
#endif
}
#endif
