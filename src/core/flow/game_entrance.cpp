#include "core/game_entrance.h"

#include "core/code_patch.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "render/settings/render_pipeline.h"
#include "resources/atlas_mgr.h"
#include "resources/catalog_resource_manager.h"
#include "resources/cdn/cdn_manager.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "script/proxies/entry_proxies.h"

namespace qx {

QX_TYPE(GameEntrance, Component) {}

void GameEntrance::OnStart() {
  LoadCodePatch();
  // The pipeline comes first, since it loads the stored quality settings that the entry scripts read.
  RenderPipeline::Register();
  Init();
  CreatePersistent<AtlasMgr>("AtlasMgr");
  Log::Info("QXGame VersionCode:{}", GameManager::CODE_VERSION());
}

// The game's log is not active yet, so this writes to the engine's.
void GameEntrance::LoadCodePatch() {
  const Path file = Device::DataFolder() / CodePatch::kFileName;
  if (!FileExists(file)) return Log::Info("Patch not found.");
  try {
    CodePatch::Apply(ReadFile(file));
    Log::Info("Patch applied.");
  } catch (const std::exception& error) {
    Log::Error("Patch not applied: {}", error.what());
  }
}

void GameEntrance::Init() { CatalogResourceManager::Init(&StartGame); }

void GameEntrance::StartGame() {
  // Only now can the catalogue find the downloaded one that belongs to the downloaded scripts.
  if (CDNManager::InitManifest(E_CDNResType::PrepareRes)) CatalogResourceManager::UpdateCataLog();
  SyncCatalog::s_Initialized = true;
  LuaKernel::InitKernel();
  GameManager::StartGameManager();
  LoadLoginScene();
  GameManager::s_bIsOnlineGame = true;
}

void GameEntrance::LoadLoginScene() {
  if (const auto main = LuaKernel::GetProxy<LuaMainProxy>())
    main->GameEntranceBySwitchScene(SwitchSceneGameEntrance(TargetSceneType::LoginScene));
}

}  // namespace qx
