#pragma once

#include "engine/scene/component.h"
#include "engine/web/web_request.h"
#include "resources/cdn/cdn_error.h"

namespace qx {

enum class CDNWebRequestMethodType { Get, Post, PostJson };

struct CDNWebRequestInfo {
  std::string Url;
  std::string Args;  // The query, or the body.
  CDNWebRequestMethodType Method = CDNWebRequestMethodType::Get;
  int Timeout = 0;  // Seconds; 0 is no limit.
  std::vector<std::pair<std::string, std::string>> HeaderList;
};

// One request, on a scene object of its own. It reports its progress every frame, and removes itself when it
// has delivered its result.
class CDNWebRequest : public Component {
 public:
  static CDNWebRequest& StartRequest(const CDNWebRequestInfo& info, Callback<void(const WebRequest&)> onEnd,
                                     Callback<void(float)> onProgress = {});
  // Without a result.
  void DestoryRequest();

  void Update() override;
  void OnDestroy() override { CurrentRequest->Abort(); }

 private:
  std::shared_ptr<WebRequest> CurrentRequest;
  Callback<void(const WebRequest&)> on_end_;
  Callback<void(float)> on_progress_;
};

// Fetches a small text, trying each host in turn, in several passes. Destroying it gives up.
class CDNWebRequestTask : public Tracked {
 public:
  using EndCallback = Callback<void(std::string text, CDNError error)>;

  // `retryCount` passes follow the first; with `isShowCountdown` each after a pause under the waiting
  // overlay.
  CDNWebRequestTask(std::vector<std::string> hosts, std::string urlPath, int retryCount, EndCallback onEnd,
                    bool isShowCountdown);
  ~CDNWebRequestTask() override;
  void SetProgressCallback(Callback<void(float)> onProgress) { OnProgressCallback = std::move(onProgress); }
  void StartRequest(int timeoutSeconds);

 private:
  void OnRequestEnd(const WebRequest& request);
  void RequestError(const WebRequest& request);
  void RetryRequest();

  std::vector<std::string> m_IPs;
  std::string m_UrlPath;
  size_t RetryIPIndex = 0;
  int m_RetryCount, m_CurRetryCount = 1;
  bool m_IsShowCountdown;
  EndCallback OnEndCallback;
  Callback<void(float)> OnProgressCallback;
  Handle<CDNWebRequest> mReqeust;
  int mTimeout = 0;
};

}  // namespace qx
