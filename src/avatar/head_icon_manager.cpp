#include "avatar/head_icon_manager.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

// Keys come from scripts, so they may name no other place than the data folder.
Path PortraitFile(const std::string& key) {
  if (key.empty() || key.find_first_of("/\\") != key.npos) throw Error("\"{}\" is no portrait's name", key);
  return PathInside(Device::DataFolder(), key + ".png");
}

Routine CaptureAtEndOfFrame(HeadIconManager& manager, Ref<RenderTexture> rt, std::string key) {
  co_await EndOfFrame{};
  manager.CaptureTexture(*rt, key);
}

}  // namespace

QX_TYPE(HeadIconManager, Component) {}

Ref<Texture> HeadIconManager::GetHeadIcon(const std::string& key) {
  const Path file = PortraitFile(key);
  if (!FileExists(file)) return nullptr;
  auto texture = MakeAsset<Texture>(Image::DecodePng(ReadFile(file)));
  texture->wrap = TextureWrap::Clamp;
  return texture;
}

void HeadIconManager::CaptureCamera(Ref<RenderTexture> rt, const std::string& key) {
  if (!_HeadIconManager) _HeadIconManager = CreatePersistent<HeadIconManager>("HeadIconManager");
  _HeadIconManager->DoCaptureCamera(std::move(rt), key);
}

void HeadIconManager::DoCaptureCamera(Ref<RenderTexture> rt, const std::string& key) {
  if (!rt) throw Error("a portrait needs a render texture");
  PortraitFile(key);  // A bad key fails now, where the scripts can see it.
  StartRoutine(CaptureAtEndOfFrame(*this, std::move(rt), key));
}

void HeadIconManager::CaptureTexture(const RenderTexture& rt, const std::string& key) {
  auto texture = MakeAsset<Texture>(rt.Read());
  texture->wrap = TextureWrap::Clamp;
  texture->mipmaps = true;
  WriteFile(PortraitFile(key), texture->Pixels().EncodePng());
  Log::Info("生成了一张屏幕快照");
  if (OnLoadTextureCallBack) OnLoadTextureCallBack(texture);
}

}  // namespace qx
