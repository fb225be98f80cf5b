/*
 * Answers requests for sprite atlases with a synchronous load while the component is enabled.
 */
#include "resources/atlas_mgr.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "resources/resource_manager.h"

namespace qx {

void AtlasMgr::OnEnable() { SpriteAtlas::Requested().Add({this, &AtlasMgr::ReqAtlas}); }
void AtlasMgr::OnDisable() { SpriteAtlas::Requested().Remove({this, &AtlasMgr::ReqAtlas}); }

void AtlasMgr::ReqAtlas(const std::string& tag, SpriteAtlas::Answer answer) {
  // The tag "UI" gives the path "atlas/ui".
  const Ref<SpriteAtlas> atlas = ResourceManager::LoadResourceSync<SpriteAtlas>(ToLower("Atlas/" + tag));
  // After a failed load the request gets no answer.
  if (!atlas) return Log::Error("错误！图集加载失败！");
  answer(atlas);
}

}  // namespace qx
