/*
 * Ties assets into the engine when RegisterAssets is called: it pairs file endings and types with
 * loading functions, hooks background loads into the frame loop's stages, and describes the asset
 * types to Lua. Templates and scenes share one loading function, as only the type of asset made
 * from the tree differs.
 */
#include "engine/assets/asset_loader.h"
#include "engine/assets/background_loading.h"
#include "engine/assets/scene_loading.h"
#include "engine/assets/template_loader.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

template <class T>
Ref<Asset> LoadTree(AssetFile& file) {
  return MakeAsset<T>(BuildTree(file.ReadJson(), file));
}

}  // namespace

void RegisterAssets() {
  RegisterAssetLoader(".template.json", TypeOf<Template>(), LoadTree<Template>);
  RegisterAssetLoader(".scene.json", TypeOf<SceneAsset>(), LoadTree<SceneAsset>);
  RegisterAssetLoader(".asset.json", TypeOf<DataAsset>(), LoadStoredAsset);
  // Scene loads look for their assets in the same frame as they arrive.
  FrameLoop::On(Stage::BackgroundWork).Add(&BackgroundLoading::HandOver);
  FrameLoop::On(Stage::BackgroundWork).Add(&SceneLoading::Update);
  FrameLoop::On(Stage::Shutdown).Add(&SceneLoading::Shutdown);
  FrameLoop::On(Stage::Shutdown).Add(&Catalogue::Shutdown);
  // Loads that still wait, or are finished, are dropped without a HandOver, so their operations
  // never finish.
  FrameLoop::On(Stage::Shutdown).Add(&BackgroundLoading::Shutdown);

  lua::Class<Asset>("Asset")
      .Property("name", &Asset::Name, &Asset::SetName)
      .Method("Destroy", &Asset::Destroy);
  lua::Class<DataAsset>("DataAsset");
  // Both names read the same member, since a Lua string can hold any bytes.
  lua::Class<TextAsset>("TextAsset").Property("text", &TextAsset::Text).Property("bytes", &TextAsset::Text);
  lua::Class<Template>("Template")
      .Property("root", &Template::Root)
      .Method(
          "Instantiate", [](Template & source, std::optional<Handle<SceneObject>> parent) -> auto& {
            // A call that leaves out the parent passes null on.
            return source.Instantiate(parent.value_or(nullptr));
          });
}

}  // namespace qx
