#pragma once

#include <filesystem>
#include <optional>

#include "engine/assets/asset.h"
#include "engine/base/bytes.h"
#include "engine/scene/component.h"

// What the tools that make tiles share with the game: file helpers, the form of asset paths, and the names
// and places of a tile's files. File helpers log what goes wrong and answer false or nothing.
namespace qx {

class Asset;
class HexagonTerrain;
class Mesh;
class SceneObject;
class SubSceneSerializer;
class Template;
class TerrainData;
class Texture;

struct SerializeHelper {
  using Path = std::filesystem::path;

  // Creates the folder of a file's path.
  static bool CheckPathExsit(const Path& file);
  static bool FileExist(const Path& file);
  static bool CheckFileExsit(const Path& file) { return FileExist(file); }
  static bool CheckFolderExsit(const Path& folder);
  static std::optional<Bytes> GetByteFromFile(const Path& file);
  // These create or overwrite the file; nothing is written for nothing.
  static void SaveByteToFile(const Path& file, ByteView bytes);
  static void SaveTexureToFile(const Path& file, const Texture& texture);
  // As UTF-8 without a byte-order mark.
  static void SaveStringToFile(const Path& file, std::string_view text);

  static std::string GetSerializeScriptePath(const SceneObject&, std::string path) { return path; }
  // Only the tools that made a tile know which template a mesh came from; the game knows none.
  static Ref<Template> FindBestSceneObjectTemplate(const Ref<Mesh>&) { return {}; }
  static void DestorySceneObject(Handle<SceneObject> object);
  // "__" removed, then every "," and " " made "_".
  static std::string SerializedTerrainName(std::string_view name);
};

struct GameSerializerHelper {
  static constexpr const char* AssetsBase = "Assets/";
  // A file's path in the form of a tile's path table: without "Assets/" or extension, with "/" only.
  static std::string GetAssetPath(std::string_view path);
  // The same for a reference to an asset, as the resource layer takes it: without the part of a file after
  // "#" and without every extension.
  static std::string GetResourcePath(std::string_view reference);

  // Where an asset lies in the content, in the form of the path table: where it was loaded from, or where the
  // tool that made it said it would go. Empty for one made at run time, and for none.
  static std::string GetAssetResPath(const Asset* asset);
  // Its path entered in the tile's table; 0 for one without a path.
  static int GetAssetResHash(const Asset* asset, SubSceneSerializer& tile);
  // For tools that make assets and write them into the content themselves. For any thread.
  static void SetAssetResPath(const Asset& asset, std::string reference);
};

struct TerrainToolSerialize {
  static constexpr int MAX_TEXTURE_COUNT = 12;
  static constexpr const char* BASE_PATH = "Assets/Scenes/GameWorld";
  // {0} is the tile's name, Terrain_X_Z, and {1} the map's.
  static constexpr const char* CONTROL_TEXTURE_NAME = "/{0}_L_{1}_C_{2}.tga";
  static constexpr const char* CONTROL_BASE_TEXTURE_NAME = "/{0}_Basemap.tga";
  static constexpr const char* CONTROL_UI_BASE_TEXTURE_NAME = "/{0}_UIbase_editor.png";
  static constexpr const char* CONTROL_NORMAL_TEXTURE_NAME = "/{0}_Normalmap.tga";
  static constexpr const char* CONTROL_GRASS_BAKE_ASSET_SAVE_PATH = "/{0}_grassbake_editor.asset";
  static constexpr const char* CONTROL_GRASS_SAVE_PATH = "/{1}/SubScenes/{0}/{0}_grass.asset";
  static constexpr const char* CONTROL_HEIGHTMAP_SAVE_PATH = "/{1}/SubScenes/{0}/{0}_heightmap.asset";
  static constexpr const char* CONTROL_TERRAIN_DATA_SAVE_PATH = "/{1}/SubScenes/{0}/{0}_terrain.asset";
  static constexpr const char* CONTROL_EDITOR_TERRAIN_DATA_SAVE_PATH = "/{1}/SubScenes/{0}/{0}_editor.asset";
  static constexpr const char* SCENE_DATA_SAVE_PATH = "/{1}/SubScenes/{0}/{0}_scene.scene.json";

  // The text before a "#", of the name of the scene that is being edited.
  static std::string GetCurSceneName(std::string_view scene = "DefaultScene");
  // Nearest samples on a grid of `size` a side; -1 or the present size gives all of them.
  static std::vector<float> ResizeTerrainHeight(const TerrainData& data, int size);
  static std::vector<bool> ResizeTerrainHoles(const TerrainData& data, int size);
  // A copy with `size` samples a side, -1 for as many as it has.
  static Ref<TerrainData> InstanceTerrainData(const TerrainData& source, int size);
};

// On an object whose mesh a tool made: where that mesh and its collider mesh were saved.
class MeshReplacement : public Component {
 public:
  std::string MeshPath, ColliderMeshPath;
};

// On an object of a scene that is exported into a tile: it stands for an instance of the template at
// TemplatePath, which the tile names instead of recording the object's components and children.
class TemplateSource : public Component {
 public:
  std::string TemplatePath;
};

// Which tile's terrain a batched instance was last linked under. Only the tools that made the tile fill it
// in, so the game's linking leaves it as it is.
class ObjDebugInfo : public Component {
 public:
  static void AddOwer(SceneObject&, const SubSceneSerializer&) {}
  static void ClearOwer(SceneObject&) {}

  Handle<HexagonTerrain> Ower;
};

// Writes the children of its object, with their first child and their local poses, as a table.
class ExportTemplateInfo : public Component {
 public:
  // Into OutPath, which it sets to the TemplateCsv folder of the data folder.
  void Export();

  std::string OutPath;
};

}  // namespace qx
