#include "avatar/head_icon_manager.h"

#include <optional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

// Keys come from scripts, so they may name no other place than the data folder. Another is refused in the
// log, and gives no file.
std::optional<Path> PortraitFile(const std::string& key) {
  if (key.empty() || key.find_first_of("/\\") != key.npos) {
    Log::Error("\"{}\" is no portrait's name", key);
    return std::nullopt;
  }
  return PathInside(Device::DataFolder(), key + ".png");
}

Routine CaptureAtEndOfFrame(HeadIconManager& manager, Ref<RenderTexture> rt, std::string key) {
  co_await EndOfFrame{};
  manager.CaptureTexture(*rt, key);
}

}  // namespace

QX_TYPE(HeadIconManager, Component) {}

Ref<Texture> HeadIconManager::GetHeadIcon(const std::string& key) {
  const std::optional<Path> file = PortraitFile(key);
  if (!file || !FileExists(*file)) return nullptr;
  // A damaged file is as good as none; the next capture replaces it.
  std::optional<Image> image;
  try {
    image = Image::DecodePng(ReadFile(*file));
  } catch (const std::exception& error) {
    Log::Error("the portrait {} cannot be read: {}", key, error.what());
    return nullptr;
  }
  auto texture = MakeAsset<Texture>(std::move(*image));
  texture->wrap = TextureWrap::Clamp;
  return texture;
}

void HeadIconManager::CaptureCamera(Ref<RenderTexture> rt, const std::string& key) {
  if (!_HeadIconManager) _HeadIconManager = CreatePersistent<HeadIconManager>("HeadIconManager");
  _HeadIconManager->DoCaptureCamera(std::move(rt), key);
}

void HeadIconManager::DoCaptureCamera(Ref<RenderTexture> rt, const std::string& key) {
  if (!rt) throw Error("a portrait needs a render texture");
  if (!PortraitFile(key)) return;  // A bad key is refused now rather than at the end of the frame.
  StartRoutine(CaptureAtEndOfFrame(*this, std::move(rt), key));
}

void HeadIconManager::CaptureTexture(const RenderTexture& rt, const std::string& key) {
  auto texture = MakeAsset<Texture>(rt.Read());
  texture->wrap = TextureWrap::Clamp;
  texture->mipmaps = true;
  const std::optional<Path> file = PortraitFile(key);
  if (!file) return;
  WriteFile(*file, texture->Pixels().EncodePng());
  Log::Info("生成了一张屏幕快照");
  if (OnLoadTextureCallBack) OnLoadTextureCallBack(texture);
}

}  // namespace qx
