#pragma once

#include "engine/base/block_pool.h"
#include "engine/scene/component.h"
#include "engine/web/web_request.h"

namespace qx {

// One download, which tries its hosts in turn. It may be started again when it has ended.
struct DownloadTask {
  // The transfer began well and then failed with this text.
  bool BrokeOffWith(std::string_view text) const;

  std::string Url;  // Below the host.
  std::vector<std::string> DomainNames;
  // The answer goes to the file of this name in this folder; without a folder, it is the request's body.
  Path DownloadFolder;
  std::string DownloadFileName;
  int64_t DownloadSize = 0;
  Callback<void(const std::shared_ptr<DownloadTask>&)> DownloadCallback;
  int NetworkErrorRetryCount = 0, OtherErrorRetryCount = 0, DecompressErrorRetryCount = 0;

  size_t DomainNameIndex = 0;
  std::shared_ptr<WebRequest> Request;  // The last attempt.
};

// Runs a few downloads at a time, and aborts those that stall.
class CDNDownloadTaskManager : public Component {
 public:
  static CDNDownloadTaskManager& Instance();
  // Aborts everything without a callback, and destroys the instance if there is one.
  static void DestoryRequest();

  void SetQueue(size_t maxQueue) {
    MaxQueue = maxQueue;
    mWebRequest.reserve(MaxQueue);
  }
  // Called with the bytes of the running downloads, in every frame that has any.
  void SetProgressCallback(Callback<void(double)> progress) {
    DownloadProgressCallback = std::move(progress);
  }
  // The task needs a host. It waits if no slot is free.
  void Download(std::shared_ptr<DownloadTask> task);
  bool CheckIsCanDownload() const { return mWebRequest.size() + waiting_.size() < MaxQueue; }

  void Update() override;
  void OnDestroy() override;

  // A host given without a scheme is taken to be plain HTTP: "Http://" goes in front.
  static std::string StandardizationHttpUrl(std::string_view strHttpUrl);

 private:
  struct Slot {
    void Send();
    void CheckProgress();

    std::shared_ptr<DownloadTask> task;
    uint64_t mLastProgress = 0;
    double mIntervalTime = 0;          // When progress was last sampled.
    std::optional<double> mCheckTime;  // When the present stall was first seen.
  };

  // True if the task is over; false if it has gone on to its next host.
  static bool TaskEnd(Slot& slot);
  void FillSlots();

  size_t MaxQueue = 2;
  // In the block pool, since each update makes a new manager.
  PoolVector<Slot> mWebRequest;
  PoolVector<std::shared_ptr<DownloadTask>> waiting_;  // In order of arrival; it keeps its room.
  Callback<void(double)> DownloadProgressCallback;
};

}  // namespace qx
