/*
 * Gives the tile tools and the game their file access, asset paths, terrain grids and a table
 * export. File errors are caught and logged here, so they do not reach the caller as exceptions.
 * Asset paths are brought to one form by GetResourcePath, whether they come from an asset's source
 * or from SetAssetResPath, so that both lead to the same entry in a tile's table. The paths that
 * tools set are kept in named_assets, under its mutex. Heights and holes are both resized by
 * Resample.
 */
#include "world/tilescene/serialize_helper.h"

#include <mutex>

#include "engine/assets/catalogue_index.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "engine/graphics/image.h"
#include "engine/graphics/terrain_data.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

// File operations log what goes wrong as an error.
void ToLog(const std::exception& error) { Log::Error("{}", error.what()); }

// Nearest samples of a square grid, `from` a side, on one of `to` a side.
template <class Value>
std::vector<Value> Resample(const std::vector<Value>& source, int from, int to) {
  if (to == -1 || to == from) return source;
  // With `to` at 1, the division by to - 1 below would be by zero.
  if (to < 2 || from < 1) throw Error("a grid cannot be resized from {} to {} a side", from, to);
  std::vector<Value> grid(size_t(to) * size_t(to));
  // Maps the first and last sample onto the first and last, and rounds down between them: going
  // from 5 to 4 a side takes samples 0, 1, 2 and 4.
  const auto near = [&](int i) {
    return static_cast<int>(
        std::floor(static_cast<float>(i) / static_cast<float>(to - 1) * static_cast<float>(from - 1)));
  };
  for (int z = 0; z < to; ++z) {
    for (int x = 0; x < to; ++x) {
      const size_t at = size_t(near(z)) * size_t(from) + size_t(near(x));
      // A source shorter than its grid, such as the empty list of a terrain without holes, gives
      // zero or false.
      grid[size_t(z) * size_t(to) + size_t(x)] = at < source.size() ? source[at] : Value{};
    }
  }
  return grid;
}

std::vector<bool> HolesOf(const TerrainData& data) {
  // Holes belong to the squares between samples, one fewer a side: 3 samples a side make 4
  // squares, stored row by row.
  const int side = data.Resolution() - 1;
  std::vector<bool> holes;
  for (int i = 0; data.HasHoles() && i < side * side; ++i) holes.push_back(data.IsHole(i % side, i / side));
  return holes;
}

// The full-width comma keeps a name from being split over two columns.
std::string Cell(std::string_view field) { return ReplaceAll(field, ",", "，") + ","; }

// The paths that tools gave the assets they made.
struct NamedAssets {
  std::mutex mutex;
  // The weak reference tells a living asset from a later one at the same address.
  std::unordered_map<const Asset*, std::pair<std::weak_ptr<const Asset>, std::string>> paths;
};
// It is never deleted, so it stays usable while other statics are destroyed at exit.
NamedAssets& named_assets = *new NamedAssets;

void Save(const std::filesystem::path& file, ByteView bytes) {
  try {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    WriteFile(file, bytes);
  } catch (const std::exception& error) {
    Log::Error("{} cannot be written: {}", file.string(), error.what());
  }
}

}  // namespace

QX_TYPE(MeshReplacement, Component) {
  type.Field("MeshPath", &MeshReplacement::MeshPath)
      .Field("ColliderMeshPath", &MeshReplacement::ColliderMeshPath);
}
QX_TYPE(TemplateSource, Component) { type.Field("TemplatePath", &TemplateSource::TemplatePath); }
QX_TYPE(ObjDebugInfo, Component) { type.Field("Ower", &ObjDebugInfo::Ower); }
QX_TYPE(ExportTemplateInfo, Component) { type.Field("OutPath", &ExportTemplateInfo::OutPath); }

bool SerializeHelper::CheckPathExsit(const Path& file) {
  return Guarded(
      [&] {
        // A bare file name has no folder to create.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      },
      ToLog);
}

bool SerializeHelper::FileExist(const Path& file) { return FileExists(file); }

bool SerializeHelper::CheckFolderExsit(const Path& folder) {
  std::error_code error;
  // With an error code, a path that cannot be examined gives false and does not throw.
  return std::filesystem::is_directory(folder, error);
}

std::optional<Bytes> SerializeHelper::GetByteFromFile(const Path& file) {
  // A missing file is not logged; one that is there but cannot be read is.
  if (!FileExist(file)) return std::nullopt;
  return GuardedOr(
      std::optional<Bytes>(), [&] { return std::optional(ReadFile(file)); }, ToLog);
}

void SerializeHelper::SaveByteToFile(const Path& file, ByteView bytes) {
  // Empty bytes leave an existing file as it was.
  if (!bytes.empty()) Save(file, bytes);
}

void SerializeHelper::SaveTexureToFile(const Path& file, const Texture& texture) {
  // The guard is for the pixels and their encoding, as Save catches its own errors. The content is
  // PNG whatever the file's extension.
  Guarded([&] { Save(file, texture.Pixels().EncodePng()); }, ToLog);
}

void SerializeHelper::SaveStringToFile(const Path& file, std::string_view text) {
  if (!text.empty()) Save(file, AsBytes(text));
}

void SerializeHelper::DestorySceneObject(Handle<SceneObject> object) {
  if (object) object->DestroyNow();
}

std::string SerializeHelper::SerializedTerrainName(std::string_view name) {
  // Underscores made here are not removed again: "a__b, c" becomes "ab__c".
  return ReplaceAll(ReplaceAll(ReplaceAll(name, "__", ""), ",", "_"), " ", "_");
}

std::string GameSerializerHelper::GetAssetPath(std::string_view path) {
  std::string form = ReplaceAll(path, "\\", "/");
  if (form.starts_with(AssetsBase)) form.erase(0, std::string_view(AssetsBase).size());
  // Without a "/", rfind gives npos and adding 1 wraps to 0, the start of the text. The dot must
  // lie in the name, so "Assets/v1.2/Rock" and "Assets/v1.2/Rock.png" both become "v1.2/Rock".
  const size_t name = form.rfind('/') + 1, dot = form.rfind('.');
  if (dot != std::string::npos && dot >= name) form.erase(dot);
  return form;
}

std::string GameSerializerHelper::GetResourcePath(std::string_view reference) {
  // The cut at "#" comes first: in "Assets/A/Rock.fbx#Body.1" the last dot would otherwise be the
  // one after it. The result is "A/Rock".
  const std::string path = GetAssetPath(reference.substr(0, reference.find('#')));
  return std::string(WithoutExtension(path));
}

std::string GameSerializerHelper::GetAssetResPath(const Asset* asset) {
  if (!asset) return "";
  // The place an asset was loaded from wins over a path set by a tool.
  if (!asset->SourcePath().empty()) return GetResourcePath(asset->SourcePath());
  const std::lock_guard lock(named_assets.mutex);
  const auto* named = FindValue(named_assets.paths, asset);
  // An entry whose asset has died gives nothing, even if a new asset now has its address.
  return named && named->first.lock().get() == asset ? named->second : "";
}

int GameSerializerHelper::GetAssetResHash(const Asset* asset, SubSceneSerializer& tile) {
  return tile.AddTmpAssetResHash(GetAssetResPath(asset));
}

void GameSerializerHelper::SetAssetResPath(const Asset& asset, std::string reference) {
  const std::lock_guard lock(named_assets.mutex);
  // Dead entries are dropped on each call, so the table does not grow with assets long gone.
  std::erase_if(named_assets.paths, [](const auto& entry) { return entry.second.first.expired(); });
  // The asset must be held by a shared reference; otherwise weak_from_this is empty and its path
  // is never found.
  named_assets.paths[&asset] = {asset.weak_from_this(), GetResourcePath(reference)};
}

std::string TerrainToolSerialize::GetCurSceneName(std::string_view scene) {
  return std::string(scene.substr(0, scene.find('#')));
}

std::vector<float> TerrainToolSerialize::ResizeTerrainHeight(const TerrainData& data, int size) {
  return Resample(data.Heights(), data.Resolution(), size);
}

std::vector<bool> TerrainToolSerialize::ResizeTerrainHoles(const TerrainData& data, int size) {
  // Here `size` counts squares, not samples.
  return Resample(HolesOf(data), data.Resolution() - 1, size);
}

Ref<TerrainData> TerrainToolSerialize::InstanceTerrainData(const TerrainData& source, int size) {
  const int resolution = size == -1 ? source.Resolution() : size;
  // A copy with 5 samples a side needs holes for 4 squares a side.
  std::vector<bool> holes =
      source.HasHoles() ? ResizeTerrainHoles(source, resolution - 1) : std::vector<bool>();
  return MakeAsset<TerrainData>(resolution, source.Size(), ResizeTerrainHeight(source, resolution),
                                std::move(holes));
}

void ExportTemplateInfo::Export() {
  OutPath = (Device::DataFolder() / "TemplateCsv").string() + "/";
  // SaveStringToFile adds no byte-order mark, so the table brings its own.
  std::string table = "\xEF\xBB\xBF";
  for (const char* heading : {"Template,", "LOD,", "Pos_X,", "Pos_Y,", "Pos_Z,", "Rot_X,", "Rot_Y,"})
    table += heading;
  table += "Rot_Z,\r\n";
  for (const SceneObject* child : Object().Children()) {
    table += Cell(child->Name());
    // A child without children leaves this field empty, so the columns after it stay in place.
    table += Cell(child->Children().empty() ? "" : child->Children().front()->Name());
    const Vector3 position = child->LocalPosition(), angles = child->LocalEulerAngles();
    for (int i = 0; i < 3; ++i) table += Cell(FloatText(position[i]));
    for (int i = 0; i < 3; ++i) table += Cell(FloatText(angles[i]));
    table += "\r\n";
  }
  SerializeHelper::SaveStringToFile(OutPath + Object().Name() + ".csv", table);
  Log::Info("导出完成");
}

}  // namespace qx
