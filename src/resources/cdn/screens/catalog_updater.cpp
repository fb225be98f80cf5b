/*
 * Runs a scene's own resource update, from the check to entering the start scene. A routine looks
 * for a pending catalogue while Update() counts against a time limit. If there is an update, the
 * player's button press starts the download. With no update, after a timeout or after the
 * download, the paths meet in the preload, which enters the start scene.
 */
#include "resources/cdn/screens/catalog_updater.h"

#include "core/scenes/game_scene_manager.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/catalogue_updates.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/frame_loop.h"
#include "resources/catalog_resource_manager.h"
#include "resources/sync_catalog.h"

namespace qx {
namespace {

int MillisecondsSince(double start) { return TruncateToInt((Time::Real() - start) * 1000); }

}  // namespace

QX_TYPE(CatalogUpdater, Component) {
  using Self = CatalogUpdater;
  type.Field("statusText", &Self::statusText).Field("progressImage", &Self::progressImage);
  type.Field("updateButton", &Self::updateButton).Field("cancelButton", &Self::cancelButton);
  type.Field("downLoadSizeText", &Self::downLoadSizeText).Field("downLoadTipsUI", &Self::downLoadTipsUI);
}

void CatalogUpdater::OnStart() {
  updateButton->on_click.Add({this, &CatalogUpdater::StartDownLoad});
  cancelButton->on_click.Add([] { FrameLoop::RequestQuit(); });
  statusText->text = "正在检测资源更新...";
  progressImage->fill_amount = 0;
  StartRoutine(checkUpdate());
}

void CatalogUpdater::Update() {
  // Time is added only while the check runs, and clearing the flag below keeps the next frame from
  // starting the preload again.
  if (!checkingUpdate || (checkUpdateTime += Time::Delta()) <= CHECKTIMEMAX) return;
  checkingUpdate = false;
  StopAllRoutines();  // So a late result starts nothing.
  StartRoutine(PreLoadAssets());
  Log::Info("Connect Timed Out");
}

Routine CatalogUpdater::checkUpdate() {
  checkingUpdate = true;
  const double start = Time::Real();
  co_await Catalogue::InitializeAsync();
  SyncCatalog::s_Initialized = true;
  std::optional<uint64_t> size;
  Guarded([&] { size = PendingCatalogueUpdate("Update"); });
  checkingUpdate = false;
  Log::Info("CheckIfNeededUpdate use {}ms", MillisecondsSince(start));
  // The size stays empty unless the query yields one, and an empty size leads straight to the
  // preload.
  if (!size) {
    co_await PreLoadAssets();
    co_return;
  }
  needUpdate = true;
  statusText->text = "有资源需要更新";
  // The shift by 20 bits turns bytes into whole mebibytes, rounded down: 5767168 bytes are 5.5 and
  // show as 5.
  downLoadSizeText->text = fmt::format("本次更新内容：{}MB", *size >> 20);
  downLoadTipsUI->SetActive(true);
}

void CatalogUpdater::StartDownLoad() {
  // The exchange clears the flag, so a second press starts no second download.
  if (std::exchange(needUpdate, false)) StartRoutine(download());
}

Routine CatalogUpdater::download() {
  const double start = Time::Real();
  ShowProgress(0);
  // Gives 0% a frame to be drawn before the catalogue update, which is a plain call and is not
  // awaited.
  co_await NextFrame();
  CatalogResourceManager::UpdateCataLog();
  ShowProgress(100);
  Log::Info("UpdateFinish use {}ms", MillisecondsSince(start));
  co_await PreLoadAssets();
}

void CatalogUpdater::ShowProgress(int percent) {
  statusText->text = fmt::format("正在更新资源... {}%", percent);
  progressImage->fill_amount = static_cast<float>(percent) / 100;
}

Routine CatalogUpdater::PreLoadAssets() {
  statusText->text = "解压资源中....";
  std::vector<std::string> keys;
  Guarded([&] { keys = Catalogue::KeysLabelled("PreLoad"); });
  for (const std::string& key : keys) {
    const auto load = Catalogue::LoadAsync(key, TypeOf<TextAsset>());
    co_await load;
    // A failed load is only logged, and the loop goes on to the next key.
    if (!load->Succeeded()) Log::Error("Load All Lua Error:{}", load->ErrorText());
    Catalogue::Release(key);
  }
  GameSceneManager::EnterStartScene();
}

}  // namespace qx
