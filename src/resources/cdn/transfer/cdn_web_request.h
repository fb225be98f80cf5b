#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "engine/web/web_request.h"
#include "resources/cdn/cdn_error.h"

namespace qx {

class Bundle;
class Texture;

enum class CDNWebRequestMethodType { Get, Post, PostJson };

struct CDNWebRequestInfo {
  std::string Url;
  std::string Args;  // The query, or the body.
  CDNWebRequestMethodType Method = CDNWebRequestMethodType::Get;

  // The "?" stays when there are no arguments.
  std::string GetMethodUrl() const { return Url + "?" + Args; }
};

// Handed back to the receivers as the requester gave it.
struct CDNWebRequestContext {
  std::string RequestId;
};

// With no argument, it hears how a request fails and how far it has come; with a type, it gets the answer as
// that type: std::string for text, Bytes for the raw answer, Ref<Texture> for a decoded image,
// std::shared_ptr<Bundle> for a bundle, which is refused unless the publisher signed it under the name of the
// URL's last segment. A receiver
// must be Tracked, and one that is destroyed is told nothing more. The context is null when the requester
// gave none.
template <class T = void>
class ICDNWebRequestEventReceiver {
 public:
  virtual ~ICDNWebRequestEventReceiver() = default;
  virtual void RequestSuccess(const CDNWebRequestInfo& info, const T& result,
                              const CDNWebRequestContext* context) = 0;
};

template <>
class ICDNWebRequestEventReceiver<void> {
 public:
  virtual ~ICDNWebRequestEventReceiver() = default;
  // `responseCode` is the HTTP status, 0 when no answer came.
  virtual void RequestError(const CDNWebRequestInfo& info, int64_t responseCode, const std::string& error,
                            const CDNWebRequestContext* context) = 0;
  // From 0 to 1, in every frame while the request runs, and 1 once at its end.
  virtual void RequestProgress(const CDNWebRequestInfo& info, float progress,
                               const CDNWebRequestContext* context) = 0;
};

// One request, on a scene object of its own. It reports its progress every frame, and removes itself when it
// has delivered its result. It serves one request only.
class CDNWebRequest : public Component {
 public:
  static CDNWebRequest& NewRequest();

  // Kept for the caller: bodies are always sent as UTF-8.
  CDNWebRequest& SetEncoding(std::string encoding) {
    RequestEncoding = std::move(encoding);
    return *this;
  }
  // Seconds; 0 or less is the engine's default, which ends only a request that stops moving.
  CDNWebRequest& SetTimeout(int seconds) {
    Timeout = seconds;
    return *this;
  }
  CDNWebRequest& SetHttpHeaders(std::vector<std::pair<std::string, std::string>> headers) {
    HeaderList = std::move(headers);
    return *this;
  }
  CDNWebRequest& AddHttpHeader(std::string name, std::string value) {
    HeaderList.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  // False, and the request removes itself, when there is nobody to take a result of type T.
  template <class T>
  bool StartRequest(const CDNWebRequestInfo& info, ICDNWebRequestEventReceiver<T>* onSuccess,
                    ICDNWebRequestEventReceiver<>* events,
                    std::optional<CDNWebRequestContext> context = std::nullopt);
  // Ends it without a result.
  void DestoryRequest();

  const std::string& Encoding() const { return RequestEncoding; }
  void Update() override;
  void OnDestroy() override;

 private:
  template <class T>
  using SuccessCall = Callback<void(const CDNWebRequestInfo&, const T&, const CDNWebRequestContext*)>;

  void Send();
  void Deliver();
  const CDNWebRequestContext* Context() const { return RequestContext ? &*RequestContext : nullptr; }

  std::shared_ptr<WebRequest> CurrentRequest;
  CDNWebRequestInfo RequestInfo;
  SuccessCall<std::string> TextEventReceiver;
  SuccessCall<Bytes> ByteEventReceiver;
  SuccessCall<Ref<Texture>> Texture2DEventReceiver;
  SuccessCall<std::shared_ptr<Bundle>> AssetBundleEventReceiver;
  Callback<void(const CDNWebRequestInfo&, int64_t, const std::string&, const CDNWebRequestContext*)>
      on_error_;
  Callback<void(const CDNWebRequestInfo&, float, const CDNWebRequestContext*)> on_progress_;
  std::optional<CDNWebRequestContext> RequestContext;
  std::string RequestEncoding = "utf-8";
  int Timeout = 0;
  std::vector<std::pair<std::string, std::string>> HeaderList;
};

template <class T>
bool CDNWebRequest::StartRequest(const CDNWebRequestInfo& info, ICDNWebRequestEventReceiver<T>* onSuccess,
                                 ICDNWebRequestEventReceiver<>* events,
                                 std::optional<CDNWebRequestContext> context) {
  RequestInfo = info;
  RequestContext = std::move(context);
  if (onSuccess) {
    const SuccessCall<T> call{Handle(onSuccess), &ICDNWebRequestEventReceiver<T>::RequestSuccess};
    if constexpr (std::is_same_v<T, std::string>) TextEventReceiver = call;
    if constexpr (std::is_same_v<T, Bytes>) ByteEventReceiver = call;
    if constexpr (std::is_same_v<T, Ref<Texture>>) Texture2DEventReceiver = call;
    if constexpr (std::is_same_v<T, std::shared_ptr<Bundle>>) AssetBundleEventReceiver = call;
  }
  if (events) {
    on_error_ = {Handle(events), &ICDNWebRequestEventReceiver<>::RequestError};
    on_progress_ = {Handle(events), &ICDNWebRequestEventReceiver<>::RequestProgress};
  }
  if (!TextEventReceiver && !ByteEventReceiver && !Texture2DEventReceiver && !AssetBundleEventReceiver) {
    DestoryRequest();
    return false;
  }
  Send();
  return true;
}

// Fetches a small text, trying each host in turn, in several passes. Destroying it gives up.
class CDNWebRequestTask : public Tracked,
                          public ICDNWebRequestEventReceiver<std::string>,
                          public ICDNWebRequestEventReceiver<> {
 public:
  using EndCallback = Callback<void(std::string text, CDNError error)>;

  // `retryCount` passes follow the first; with `isShowCountdown` each after a pause under the waiting
  // overlay.
  CDNWebRequestTask(std::vector<std::string> hosts, std::string urlPath, int retryCount, EndCallback onEnd,
                    bool isShowCountdown);
  ~CDNWebRequestTask() override;
  void SetProgressCallback(Callback<void(float)> onProgress) { OnProgressCallback = std::move(onProgress); }
  void StartRequest(int timeoutSeconds);

  void RequestSuccess(const CDNWebRequestInfo& info, const std::string& text,
                      const CDNWebRequestContext* context) override;
  void RequestError(const CDNWebRequestInfo& info, int64_t responseCode, const std::string& error,
                    const CDNWebRequestContext* context) override;
  void RequestProgress(const CDNWebRequestInfo& info, float progress,
                       const CDNWebRequestContext* context) override;

 private:
  void RetryRequest();
  void RemoveRequest();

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
