#include "script/lua_loader.h"

#include "engine/assets/catalogue.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "resources/resource_manager.h"
#include "resources/sync_catalog.h"

namespace qx {
namespace {

constexpr std::string_view kEnding = ".lua";

auto& current = *new std::unique_ptr<LuaFileLoader>;

std::string WithoutEnding(std::string_view name) {
  return std::string(name.ends_with(kEnding) ? name.substr(0, name.size() - kEnding.size()) : name);
}

std::optional<std::string> ReadIfPresent(const Path& file) {
  return FileExists(file) ? std::optional(ReadTextFile(file)) : std::nullopt;
}

}  // namespace

std::string LuaConst::luaResDir() { return fmt::format("{}/{}/Lua", Device::DataFolder().string(), osDir); }

LuaFileLoader& LuaFileLoader::Current() {
  if (!current) current = std::make_unique<LuaLoader>();
  return *current;
}

void LuaFileLoader::Install(std::unique_ptr<LuaFileLoader> loader) { current = std::move(loader); }

void LuaLoader::LoadAllScripts() {
  if (!Current().IsBundleMode()) return;
  Install(std::make_unique<LuaLoader>());
  // The engine's log, since the game's log starts only after the first kernel.
  Log::Info("开始加载lua");
  const auto scripts = SyncCatalog::LoadAllLuaAssets();
  Log::Info("lua加载完成：{}", scripts.size());
  for (const auto& [key, asset] : scripts) static_cast<LuaLoader&>(Current()).AddBundle(key, asset);
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view fileName) {
  const std::string name =
      fileName.ends_with(kEnding) ? ReplaceAll(fileName, kEnding, "") : std::string(fileName);
  const std::string key = ToLower(ReplaceAll(name, ".", "/"));
  Ref<TextAsset>& asset = assets_[key];
  if (!asset) asset = ResourceManager::LoadResourceSync<TextAsset>(key);
  return asset ? std::optional<std::string>(asset->Text()) : std::nullopt;
}

std::optional<std::string> LuaResLoader::ReadFile(std::string_view fileName) {
  if (auto text = ReadDownLoadFile(fileName)) return text;
  if (auto text = ReadResourceFile(fileName)) return text;
  for (const std::string& pattern : search_paths_) {
    if (auto text = ReadIfPresent(ReplaceAll(pattern, "?", WithoutEnding(fileName)))) return text;
  }
  return std::nullopt;
}

std::optional<std::string> LuaResLoader::ReadDownLoadFile(std::string_view fileName) const {
  return ReadIfPresent(Path(LuaConst::luaResDir()) /
                       WithoutEnding(fileName).append(kEnding));  // A rooted name stands alone.
}

std::optional<std::string> LuaResLoader::ReadResourceFile(std::string_view fileName) const {
  const auto asset =
      Catalogue::LoadBuiltInSync("Lua/" + WithoutEnding(fileName), TypeOf<TextAsset>())->Result<TextAsset>();
  return asset ? std::optional<std::string>(asset->Text()) : std::nullopt;
}

std::string LuaResLoader::FindFileError(std::string_view fileName) const {
  if (fileName.starts_with('/')) return std::string(fileName);
  std::string text;
  for (const std::string& pattern : search_paths_) text += fmt::format("\n\tno file '{}'", pattern);
  text += fmt::format("\n\tno file './Resources/?.lua'\n\tno file '{}/?.lua'", LuaConst::luaResDir());
  return ReplaceAll(text, "?", WithoutEnding(fileName));
}

}  // namespace qx
