#pragma once

#include <unordered_map>

#include "engine/assets/asset.h"
#include "render/instances/batching/server_instance_info.h"

namespace qx {

class ReadBack;
class RenderTexture;

// How scripts and units reach the server instances, with removals that wait a while: a ground object that the
// server withdraws stays in sight until its timer fires, and stays for good if it is bound again before that.
class AssetInstanceBatcherProxy {
 public:
  static std::shared_ptr<ServerInstanceInfo> GetCreatedServerInstance(uint64_t serverInstanceId);
  static bool ServerInstanceIsCreated(uint64_t serverInstanceId);
  static void CreateServerInstance(uint64_t serverInstanceID,
                                   ServerInstanceInfo::ObjectFunctionCallback callback);
  static void RemoveServerInstance(uint64_t serverInstanceID, bool immediatelyDestory);
  // The first delay of an id stands until it fires or is cancelled.
  static void EnableDelayRemoveServerInstance(float delayTime, uint64_t serverInstanceId);
  static void DisableDelayRemoveServerInstance(uint64_t serverInstanceId);

 private:
  static std::unordered_map<uint64_t, int>& TimerMapping();
};

// Fetches a one-channel render texture from the graphics driver without holding the frame up, at most twice a
// second, and tells for a place on the ground whether its texel is bright.
class AsyncGPUTextureRequest {
 public:
  static inline bool EnableAsyncGPU = false;  // Whether the driver can read back without waiting.

  void AsyncRequest(const Ref<RenderTexture>& Rt, float GameTime);
  // The main thread's: takes up finished read-backs.
  void UpdateRquest(float GameTime);
  // Copies the last finished read-back into the image that GetColorBlack reads. False while switched off.
  bool ThreadUpdateRequest();
  // `coord` maps x and z onto the texture: (scale x, scale z, offset x, offset z). False without an image.
  bool GetColorBlack(const Vector3& WorldPosition, const Vector4& coord, bool& Black) const;

 private:
  std::vector<std::shared_ptr<ReadBack>> Requests;
  std::vector<std::shared_ptr<ReadBack>> FinishBuffers;
  float RequestTime = -1;
  std::vector<uint8_t> RequestBuffer;
  int Width = 0, Height = 0;
};

}  // namespace qx
