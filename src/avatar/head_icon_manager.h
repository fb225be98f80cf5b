#pragma once

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/scene/scene_object.h"

namespace qx {

class RenderTexture;
class Texture;

// Saves the head portraits that the scripts render, as PNG files in the data folder named by the scripts'
// key, and loads them again. The files are the only store, so a portrait outlives the game.
class HeadIconManager : public Component {
 public:
  // Called with each captured portrait; empty clears it.
  static void Init(Callback<void(Ref<Texture>)> func) { OnLoadTextureCallBack = std::move(func); }
  // A new texture each call; null if no portrait has that key. A key that is not a plain file name throws.
  static Ref<Texture> GetHeadIcon(const std::string& key);
  // Copies the target at the end of this frame, after it has been drawn, writes it under the key and hands
  // it to the callback. Captures of one frame run in the order asked.
  static void CaptureCamera(Ref<RenderTexture> rt, const std::string& key);

  void DoCaptureCamera(Ref<RenderTexture> rt, const std::string& key);
  void CaptureTexture(const RenderTexture& rt, const std::string& key);

  static inline Callback<void(Ref<Texture>)> OnLoadTextureCallBack;
  static inline Handle<HeadIconManager> _HeadIconManager;
};

}  // namespace qx
