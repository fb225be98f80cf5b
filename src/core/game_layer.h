/*
 * Fixes the numbers of the scene layers and the spelling of the object tags as compile-time
 * constants. A layer appears in two forms: the plain index, with which an object's Layer() is
 * compared, and the bit mask that Mask builds for physics queries. Both are int, so the compiler
 * does not catch a mix-up: index 18 read as a mask would select layers 1 and 4.
 */
#pragma once

namespace qx {

struct GameLayer {
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_TRANSPARENTFX = 1;
  static constexpr int LAYER_IGNORE_RAYCAST = 2;
  // The numbers 3, 6 and 7 have no constant here; from 8 to 31 each number is taken.
  static constexpr int LAYER_WATER = 4;
  static constexpr int LAYER_UI = 5;
  static constexpr int LAYER_POSTPROCESSING = 8;
  static constexpr int LAYER_TREEAIN = 9;  // Terrain.
  static constexpr int LAYER_GRASS = 10;
  static constexpr int LAYER_TREE = 11;
  static constexpr int LAYER_OBJECT = 12;
  static constexpr int LAYER_REFLECTION = 13;
  static constexpr int LAYER_TRANSPARENTFX_FAR = 14;
  static constexpr int LAYER_ACTOR = 15;
  static constexpr int LAYER_PLAYER = 16;
  static constexpr int LAYER_ROAD = 17;
  static constexpr int LAYER_LOCALPLAYER = 18;
  static constexpr int LAYER_ATTACK_DETECT = 19;
  static constexpr int LAYER_UI3D = 20;
  static constexpr int LAYER_Workbench = 21;
  static constexpr int LAYER_LOCALPLAYER_ATTACK_DETECT = 22;
  static constexpr int LAYER_PIECE = 23;
  // A layer index like the others, in spite of its missing prefix.
  static constexpr int REMOVE_CAMERA_COLLIDER_BUILDING = 24;
  static constexpr int LAYER_PROPS = 25;
  static constexpr int LAYER_BUNKER = 26;
  static constexpr int LAYER_BUILDING = 27;
  // The far variants are layers of their own, so a mask of LAYER_BUILDING alone does not select
  // these objects.
  static constexpr int LAYER_BUILDING_FAR = 28;
  static constexpr int LAYER_BUNKER_FAR = 29;
  static constexpr int LAYER_ROLEPREVIEW = 30;
  static constexpr int LAYER_VISUAL = 31;

  // The mask that selects these layers.
  template <class... Layers>
  static constexpr int Mask(Layers... layers) {
    // The shift is unsigned so that layer 31 is well defined, but its mask is negative as an int;
    // test masks with != 0, not > 0. Mask(16, 18) is 65536 + 262144 = 327680. Indices must lie
    // within 0 to 31, and an empty list does not compile.
    return static_cast<int>(((1u << layers) | ...));
  }
};

// These are plain C strings, so == between two of them compares addresses; compare through
// std::string or std::string_view. Case is part of the value.
struct GameTag {
  static constexpr const char* MAIN_CAMERA = "MainCamera";
  static constexpr const char* TAG_UNTAGGED = "Untagged";
  static constexpr const char* TAG_EDITOR = "EditorOnly";
  static constexpr const char* TAG_CHUNK_MAIN = "CHUNK_MAIN";
  static constexpr const char* TAG_CHUNK_TOP = "CHUNK_TOP";
  static constexpr const char* TAG_CHUNK_BASE = "CHUNK_BASE";
  static constexpr const char* TAG_TERRAIN_GRASS = "TerrainGrass";
  static constexpr const char* TAG_ROAD_DIRT = "Road_Dirt";
  static constexpr const char* TAG_ROAD_CONCRETE = "Road_Concrete";
  static constexpr const char* TAG_ROAD_ASPHALT = "Road_Asphalt";
  static constexpr const char* TAG_SCENE_TEMPLATE = "Template_Scene";
  static constexpr const char* TAG_SCENE_INSTANCE = "Instance_Scene";
  static constexpr const char* TAG_PROCEDURAL_INSTANCE = "Procedural_Instance";
  static constexpr const char* TAG_PROCEDURAL_CLIFF = "Procedural_Cliff";
  static constexpr const char* TAG_ShieldInteractiveBlock = "ShieldInteractiveBlock";
  static constexpr const char* TAG_WATER_FALL_TOP = "WaterFall_Top";
  static constexpr const char* TAG_WATER_FALL_MIDDLE = "WaterFall_Middle";
  static constexpr const char* TAG_WATER_FALL_Bottom = "WaterFall_Bottom";
  static constexpr const char* TAG_WATER_SHOAL = "Water_Shoal";
  static constexpr const char* TAG_WATER_MEDIUM = "Water_Medium";
  static constexpr const char* TAG_WATER_SHALLOW = "Water_Shallow";
  static constexpr const char* TAG_WATER_DEEP = "Water_Deep";
};

}  // namespace qx
