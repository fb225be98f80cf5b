/*
 * Drives one stored callback from the Update of a single scene object.
 */
#include "resources/cdn/cdn_frame_util.h"

#include "engine/scene/scene.h"

namespace qx {
namespace {

Handle<CDNFrameUtil> init;
CDNFrameUtil::OnDelegateCalllback OnUpdateCalllback;

}  // namespace

CDNFrameUtil& CDNFrameUtil::CreateCDNFrameUtil(OnDelegateCalllback callback) {
  if (!init) init = CreatePersistent<CDNFrameUtil>("_CDNManager_");
  OnUpdateCalllback = std::move(callback);
  return *init;
}

// The callback stays stored, but nothing calls it until the object is made again.
void CDNFrameUtil::Destroy() {
  if (init) init->Object().DestroyNow();
}

void CDNFrameUtil::Update() {
  if (OnUpdateCalllback) OnUpdateCalllback();
}

}  // namespace qx
