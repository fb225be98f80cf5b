/*
 * Binds C++ constants to the exact strings by which materials and shader globals are addressed.
 * The string is what counts at run time: a constant can be renamed in code, but its string must
 * stay equal to the name the shader uses. The constants hold no state and need no set-up; as
 * static constexpr members they are implicitly inline, so many source files can include them. The
 * material helper writes a few of the strings out again as literals, such as _BaseMap, _BumpMap
 * and _SkinBoobMap, when it asks whether a shader has them, so those must change in both places.
 */
#pragma once

#include "engine/graphics/property_block.h"

namespace qx {

// The names by which the game addresses its shaders.
struct GameShaderIDs {
  // Keywords.
  static constexpr PropertyId _ALPHATEST_ON = "_ALPHATEST_ON";
  static constexpr PropertyId _GRASS_INTERACT_OFF = "_GRASS_INTERACT_OFF";
  static constexpr PropertyId _VEGETATION_WAVING = "_VEGETATION_WAVING";
  static constexpr PropertyId _VEGETATION_WAVING_FAST = "_VEGETATION_WAVING_FAST";
  static constexpr PropertyId _VEGETATION_ELIMINATE_ON = "_VEGETATION_ELIMINATE_ON";
  // Negative switch: the material helper turns it on when there is no normal map or when normals
  // are declined.
  static constexpr PropertyId _NORMALMAP_OFF = "_NORMALMAP_OFF";
  // Negative as well: the material helper sets it to the opposite of the requested highlight flag.
  static constexpr PropertyId _SPECULARHIGHLIGHTS_OFF = "_SPECULARHIGHLIGHTS_OFF";
  static constexpr PropertyId _TREE_BROKEN = "_TREE_BROKEN";
  static constexpr PropertyId _SHADOWS_SOFT_ON = "_SHADOWS_SOFT_ON";
  static constexpr PropertyId _MAIN_LIGHT_SHADOWS_OFF = "_MAIN_LIGHT_SHADOWS_OFF";
  static constexpr PropertyId _MAIN_LIGHT_SHADOWS_CASCADE_OFF = "_MAIN_LIGHT_SHADOWS_CASCADE_OFF";
  // The string differs from the constant's name here; search shader text for the string.
  static constexpr PropertyId _ADDITIONAL_LIGHTS_VERTEX = "_VEGETATION_ADDITIONAL_VERTEX_LIGHTS";

  // Properties.
  static constexpr PropertyId ZWrite = "_ZWrite";
  // Takes a DepthTest value cast to int; the material helper writes Equal after a depth pass and
  // Less otherwise.
  static constexpr PropertyId ZTest = "_ZTest";
  static constexpr PropertyId TextureIndex = "_TextureIndex";
  static constexpr PropertyId LODFactorID = "_LODFactor";
  static constexpr PropertyId DissolveID = "_Dissolve";
  static constexpr PropertyId DetailNormalScaleID = "_DetailNormalScale";
  static constexpr PropertyId GatherShakeID = "_GatherShake";
  static constexpr PropertyId SphereNormalFactorID = "_SphereNormalFactor";
  static constexpr PropertyId LocalSphereLightMinMax = "_LocalSphereLightMinMax";
  static constexpr PropertyId ColorID = "_BaseColor";
  static constexpr PropertyId DeepColorID = "_SkinDeepColor";
  static constexpr PropertyId SkinBlendID = "_SkinBlend";
  static constexpr PropertyId MainTexID = "_BaseMap";
  // Read back as well as written: the material helper tests whether a texture is set here to
  // decide _NORMALMAP_OFF.
  static constexpr PropertyId BumpMapID = "_BumpMap";
  static constexpr PropertyId SkinBoobMapID = "_SkinBoobMap";
  static constexpr PropertyId MetallicGlossMapID = "_MetallicGlossMap";
  // The material helper sets it together with the metallic map and the occlusion strength, and
  // leaves it alone when no map is given.
  static constexpr PropertyId GlossinessID = "_Glossiness";
  static constexpr PropertyId OcclusionStrengthID = "_OcclusionStrength";
  static constexpr PropertyId DiffuseArrayTexID = "_DiffuseArryTex";
  static constexpr PropertyId NormalArrayTexID = "_NormalArrayTex";
  static constexpr PropertyId TerrainControl0ID = "_Control0";
  static constexpr PropertyId TerrainControl1ID = "_Control1";
  static constexpr PropertyId TerrainControl2ID = "_Control2";
  static constexpr PropertyId TerrainControl3ID = "_Control3";
  static constexpr PropertyId TerrainBaseNormalTexID = "_BaseNormalTex";
  static constexpr PropertyId CutoffID = "_Cutoff";
  static constexpr PropertyId WavingOffsetFactor = "_WavingOffsetFactor";
  static constexpr PropertyId CutoffArrayID = "_CutoffArray";
  static constexpr PropertyId TerrainUVSmoothMetillicID = "_UVSmoothMetallicArray";
  static constexpr PropertyId TerrainNormalmapParameters = "_NormalmapParameters";
  static constexpr PropertyId TerrainUVScale = "_UVScale";
  static constexpr PropertyId TerrainLodScaleID = "_TerrainLodScale";
  static constexpr PropertyId WaveAndDistanceID = "_WaveAndDistance";
  static constexpr PropertyId WavingTintID = "_WavingTint";
  static constexpr PropertyId TerrainBlendMax = "_TerrainBlendMax";
  static constexpr PropertyId MotionParametersID = "_MotionParameters";
  static constexpr PropertyId WindDirectionID = "_WindDirection";
  static constexpr PropertyId GlobalGrassWindParametersID = "_GlobalGrassWindParameters";
  static constexpr PropertyId GloablWorldCenterID = "_GloablWorldCenter";
  static constexpr PropertyId WindDirectionCS = "_WindDirectionCS";
  static constexpr PropertyId PlayerPositionID = "_PlayerPosition";
  static constexpr PropertyId PlayerGrassParamID = "_PlayerGrassParameters";
  static constexpr PropertyId GlobalSHID = "_GlobalSH";
  static constexpr PropertyId EliminateVolumeCoordID = "_EliminateVolumeCoord";
  static constexpr PropertyId BlockEliminateVolumeCoordID = "_BlockEliminateVolumeCoord";
  static constexpr PropertyId EliminateTextureID = "_EliminateTexture";
  // Receives the hair colour when that is not meant as the base colour.
  static constexpr PropertyId LayerColorNameID = "_LayerColor";
  static constexpr PropertyId EmissionMapNameID = "_EmissionMap";
  static constexpr PropertyId EmissionColorNameID = "_EmissionColor";
  static constexpr PropertyId SkinDecalMapNameID = "_SkinDecalMap";
  static constexpr PropertyId SkinDecalAlphaNameID = "_SkinDecalAlpha";
};

}  // namespace qx
