#pragma once

#include "engine/assets/asset.h"
#include "engine/base/ordered_map.h"

namespace qx {

// Settings of the script binding.
struct LuaConst {
  static constexpr std::string_view osDir = "android";
  static constexpr bool isOpenJit = false, openLuaSocket = false, openLuaDebugger = false;
  static std::string luaResDir();
  static std::string debuggerDir() { return luaResDir() + "/debugger/"; }
};

// Where script states get their scripts from. One loader is current for the whole process.
class LuaFileLoader {
 public:
  virtual ~LuaFileLoader() = default;

  static LuaFileLoader& Current();
  static void Install(std::unique_ptr<LuaFileLoader> loader);

  // By a file's or module's name, such as "main.lua" or "Network/NetworkProxy".
  virtual std::optional<std::string> ReadFile(std::string_view fileName) = 0;
  // Whether each new script state starts with a fresh LuaLoader in this one's place.
  virtual bool IsBundleMode() const = 0;
};

// Serves scripts, and other texts that lie among them, from the catalogue.
class LuaLoader final : public LuaFileLoader {
 public:
  // In bundle mode, installs a new one that holds every script, so that no `require` waits for a load.
  static void LoadAllScripts();

  void AddBundle(std::string bundleName, Ref<TextAsset> asset) {
    assets_[std::move(bundleName)] = std::move(asset);
  }
  std::optional<std::string> ReadFile(std::string_view fileName) override;
  bool IsBundleMode() const override { return true; }

 private:
  TextMap<Ref<TextAsset>> assets_;
};

// Serves scripts from plain files: those in the data folder, then the built-in resources, then the search
// paths.
class LuaResLoader final : public LuaFileLoader {
 public:
  // A pattern in which "?" stands for the script's name.
  void AddSearchPath(std::string pattern) { search_paths_.push_back(std::move(pattern)); }

  std::optional<std::string> ReadFile(std::string_view fileName) override;
  std::optional<std::string> ReadDownLoadFile(std::string_view fileName) const;
  std::optional<std::string> ReadResourceFile(std::string_view fileName) const;
  // Where it has looked, for the error about a script that was not found.
  std::string FindFileError(std::string_view fileName) const;
  bool IsBundleMode() const override { return false; }

 private:
  std::vector<std::string> search_paths_;
};

}  // namespace qx
