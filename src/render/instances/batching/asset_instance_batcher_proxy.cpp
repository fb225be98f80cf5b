/*
 * Passes calls for server instances on to AssetInstanceBatcher, with the same 64 bits taken as
 * signed, and keeps a table of timers for removals that wait. The rest brings a render texture to
 * the CPU in steps: AsyncRequest starts a read-back, UpdateRquest moves it to FinishBuffers once
 * done, ThreadUpdateRequest copies its red channel into RequestBuffer, and GetColorBlack looks a
 * place up there. With EnableAsyncGPU off, these four do nothing or return false.
 */
#include "render/instances/batching/asset_instance_batcher_proxy.h"

#include "core/services/timer_task.h"
#include "engine/base/log.h"
#include "engine/graphics/read_back.h"
#include "render/instances/batching/asset_instance_batcher.h"

namespace qx {
namespace {

constexpr float kRequestInterval = 0.5f;  // Seconds between read-backs.
constexpr uint8_t kBright = 64;

}  // namespace

std::unordered_map<uint64_t, int>& AssetInstanceBatcherProxy::TimerMapping() {
  // Allocated once and not destroyed, so a timer callback can still use it while other statics are
  // torn down at exit.
  static auto& timers = *new std::unordered_map<uint64_t, int>;
  return timers;
}

std::shared_ptr<ServerInstanceInfo> AssetInstanceBatcherProxy::GetCreatedServerInstance(
    uint64_t serverInstanceId) {
  return AssetInstanceBatcher::GetCreatedServerInstance(static_cast<int64_t>(serverInstanceId));
}

bool AssetInstanceBatcherProxy::ServerInstanceIsCreated(uint64_t serverInstanceId) {
  return AssetInstanceBatcher::ServerInstanceIsCreated(static_cast<int64_t>(serverInstanceId));
}

void AssetInstanceBatcherProxy::CreateServerInstance(uint64_t serverInstanceID,
                                                     ServerInstanceInfo::ObjectFunctionCallback callback) {
  AssetInstanceBatcher::CreateServerInstance(static_cast<int64_t>(serverInstanceID), std::move(callback));
}

void AssetInstanceBatcherProxy::RemoveServerInstance(uint64_t serverInstanceID, bool immediatelyDestory) {
  AssetInstanceBatcher::RemoveServerInstance(static_cast<int64_t>(serverInstanceID), immediatelyDestory);
}

void AssetInstanceBatcherProxy::EnableDelayRemoveServerInstance(float delayTime, uint64_t serverInstanceId) {
  if (TimerMapping().contains(serverInstanceId)) return;
  TimerMapping()[serverInstanceId] = TimerTask::NewTimer(delayTime, [serverInstanceId](int) {
    // The entry goes first, so the id is already free for a new delay when the object is removed.
    TimerMapping().erase(serverInstanceId);
    RemoveServerInstance(serverInstanceId, true);
  });
}

void AssetInstanceBatcherProxy::DisableDelayRemoveServerInstance(uint64_t serverInstanceId) {
  const auto at = TimerMapping().find(serverInstanceId);
  if (at == TimerMapping().end()) return;
  TimerTask::RemoveTimer(at->second);
  TimerMapping().erase(at);
}

void AsyncGPUTextureRequest::AsyncRequest(const Ref<RenderTexture>& Rt, float GameTime) {
  // A pending read-back blocks the next one. RequestTime starts at -1, so the first request passes
  // even at time 0, and UpdateRquest moves it on to the moment of success.
  if (!EnableAsyncGPU || !Rt || !Requests.empty() || GameTime - RequestTime <= kRequestInterval) return;
  RequestTime = GameTime;
  Requests.push_back(ReadBack::Request(*Rt));
}

void AsyncGPUTextureRequest::UpdateRquest(float GameTime) {
  if (!EnableAsyncGPU) return;
  // Backwards, because the erase below shifts only entries already visited. The reference points
  // into Requests, so the request is copied to FinishBuffers before that erase.
  for (size_t i = Requests.size(); i-- > 0;) {
    const std::shared_ptr<ReadBack>& request = Requests[i];
    if (!request->IsDone()) continue;
    if (!request->Succeeded()) {
      Log::Error("GPU readback error detected.");
    } else {
      RequestTime = GameTime;
      const Image& image = request->Result();
      if (image.width != Width || image.height != Height) {
        // An empty buffer makes GetColorBlack return false until ThreadUpdateRequest has sized it
        // anew.
        RequestBuffer.clear();
        Width = image.width;
        Height = image.height;
      }
      FinishBuffers.push_back(request);
    }
    Requests.erase(Requests.begin() + static_cast<ptrdiff_t>(i));
  }
}

bool AsyncGPUTextureRequest::ThreadUpdateRequest() {
  if (!EnableAsyncGPU) return false;
  if (RequestBuffer.empty() && Width > 0 && Height > 0)
    RequestBuffer.resize(static_cast<size_t>(Width) * Height);
  for (const std::shared_ptr<ReadBack>& finished : FinishBuffers) {
    const Image& image = finished->Result();
    // A read-back of another size than the image is from before the last change, and is left out.
    if (image.width != Width || image.height != Height) continue;
    for (size_t i = 0; i < RequestBuffer.size(); ++i) RequestBuffer[i] = image.pixels[i].r;
  }
  FinishBuffers.clear();
  return true;
}

bool AsyncGPUTextureRequest::GetColorBlack(const Vector3& WorldPosition, const Vector4& coord,
                                           bool& Black) const {
  if (!EnableAsyncGPU || RequestBuffer.empty()) return false;
  // The clamp gives places outside the texture its edge texels, and Width - 1 keeps the column in
  // range. With coord.x 0.01, coord.z 0.5, x 20 and Width 256, u is 0.7 * 255 = 178.5, so column
  // 178.
  const float u = Clamp01(coord.z + coord.x * WorldPosition.x) * static_cast<float>(Width - 1);
  const float v = Clamp01(coord.w + coord.y * WorldPosition.z) * static_cast<float>(Height - 1);
  Black = RequestBuffer[static_cast<size_t>(TruncateToInt(u) + Width * TruncateToInt(v))] > kBright;
  return true;
}

}  // namespace qx
