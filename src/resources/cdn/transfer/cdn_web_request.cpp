/*
 * Runs one HTTP request as a scene component and, on top of that, fetches a text from a list of
 * hosts with retries. Update polls the running request, passes its progress on and, once it is
 * done, lets Deliver call the receiver of the wanted type or the error callback. CDNWebRequestTask
 * is such a receiver: it starts a new request for each attempt, and RequestError moves it to the
 * next host or the next pass. Whatever the outcome, the end callback is the last thing the task
 * does.
 */
#include "resources/cdn/transfer/cdn_web_request.h"

#include "engine/assets/bundle.h"
#include "engine/base/crypto.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"
#include "resources/cdn/transfer/cdn_hosts.h"

namespace qx {
namespace {

// The last segment of the URL's path, under which the publisher signed the file.
std::string BundleNameOf(std::string_view url) {
  // The query is cut off first, as it may hold slashes itself: "a/ui.bundle?v=1/2" gives
  // "ui.bundle", not "2".
  url = url.substr(0, url.find_first_of("?#"));
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
  return std::string(url.substr(url.rfind('/') + 1));
}

}  // namespace

CDNWebRequest& CDNWebRequest::NewRequest() {
  return CreatePersistent<CDNWebRequest>("_CDNWebRequest_" + NewGuid());
}

void CDNWebRequest::Send() {
  WebRequestOptions options{.url = RequestInfo.Url,
                            .headers = HeaderList,
                            .timeout_seconds = static_cast<float>(std::max(Timeout, 0)),
                            .may_follow = &CDNHosts::MayFollow};
  // Only a Get carries Args in its URL; the other methods leave the URL as given and send Args as
  // the body.
  if (RequestInfo.Method == CDNWebRequestMethodType::Get) {
    options.url = RequestInfo.GetMethodUrl();
  } else {
    options.body = RequestInfo.Args;
    options.headers.emplace_back("Content-Type", RequestInfo.Method == CDNWebRequestMethodType::Post
                                                     ? "application/x-www-form-urlencoded"
                                                     : "application/json;charset=utf-8");
  }
  CurrentRequest = WebRequest::Send(std::move(options));
}

void CDNWebRequest::DestoryRequest() {
  // A disabled request is already on its way out, so a second call does nothing, such as Update's
  // after a receiver has removed the request.
  if (!IsEnabled()) return;
  SetEnabled(false);
  Object().Destroy();
}

void CDNWebRequest::OnDestroy() {
  if (CurrentRequest) CurrentRequest->Abort();
  TextEventReceiver = nullptr;
  ByteEventReceiver = nullptr;
  Texture2DEventReceiver = nullptr;
  AssetBundleEventReceiver = nullptr;
  on_error_ = nullptr;
  on_progress_ = nullptr;
}

void CDNWebRequest::Update() {
  if (!CurrentRequest) return;
  if (!CurrentRequest->IsDone()) return on_progress_(RequestInfo, CurrentRequest->Progress(), Context());
  // This is reported for a failed request too, since success is looked at only in Deliver.
  on_progress_(RequestInfo, 1, Context());
  // The receivers may start the next request, or remove this one.
  const Handle self(this);
  Deliver();
  if (self) DestoryRequest();
}

void CDNWebRequest::Deliver() {
  const WebRequest& request = *CurrentRequest;
  if (!request.Succeeded())
    return on_error_(RequestInfo, request.Status(), std::string(request.ErrorText()), Context());
  TextEventReceiver(RequestInfo, std::string(request.Text()), Context());
  ByteEventReceiver(RequestInfo, request.Body(), Context());
  // Building a bundle or a texture can throw. Such an answer ends in the error callback, which
  // then gets the status of a request that did succeed.
  if (AssetBundleEventReceiver) {
    std::shared_ptr<Bundle> bundle;
    try {
      bundle = Bundle::FromDownload(BundleNameOf(RequestInfo.Url), request.Body());
    } catch (const std::exception& error) {
      return on_error_(RequestInfo, request.Status(), error.what(), Context());
    }
    AssetBundleEventReceiver(RequestInfo, bundle, Context());
  }
  if (Texture2DEventReceiver) {
    Ref<Texture> texture;
    try {
      texture = MakeAsset<Texture>(Image::Decode(request.Body()));
    } catch (const std::exception& error) {
      return on_error_(RequestInfo, request.Status(), error.what(), Context());
    }
    Texture2DEventReceiver(RequestInfo, texture, Context());
  }
}

CDNWebRequestTask::CDNWebRequestTask(std::vector<std::string> hosts, std::string urlPath, int retryCount,
                                     EndCallback onEnd, bool isShowCountdown)
    : m_IPs(std::move(hosts)),
      m_UrlPath(std::move(urlPath)),
      m_RetryCount(retryCount),
      m_IsShowCountdown(isShowCountdown),
      OnEndCallback(std::move(onEnd)) {}

CDNWebRequestTask::~CDNWebRequestTask() { RemoveRequest(); }

void CDNWebRequestTask::RemoveRequest() {
  if (mReqeust) mReqeust->DestoryRequest();
}

void CDNWebRequestTask::StartRequest(int timeoutSeconds) {
  mTimeout = timeoutSeconds;
  // On the first call this holds only if the host list is empty.
  if (RetryIPIndex >= m_IPs.size()) {
    RemoveRequest();
    return OnEndCallback({},
                         {E_CDNErrorLogCode::NullPointer, "CDNWebRequestTask -> StartRequest -> ip is null"});
  }
  CDNWebRequest& request = CDNWebRequest::NewRequest();
  // The request of a failed attempt needs no removal here: its own Update removes it after
  // RequestError has returned.
  mReqeust = request;
  request.SetTimeout(mTimeout).StartRequest<std::string>({.Url = m_IPs[RetryIPIndex] + "/" + m_UrlPath}, this,
                                                         this);
}

void CDNWebRequestTask::RequestSuccess(const CDNWebRequestInfo&, const std::string& text,
                                       const CDNWebRequestContext*) {
  // A pause before this pass may have left the waiting overlay up.
  CDNEventManager::HideWaitUI();
  RemoveRequest();
  // An empty answer ends the task with an error at once; no other host is asked.
  if (text.empty())
    return OnEndCallback(
        {}, {E_CDNErrorLogCode::WebRequestError, "profile requst succeeded, but the content is empty"});
  OnEndCallback(text, {});
}

void CDNWebRequestTask::RequestError(const CDNWebRequestInfo& info, int64_t responseCode,
                                     const std::string& error, const CDNWebRequestContext*) {
  if (++RetryIPIndex < m_IPs.size()) return StartRequest(mTimeout);
  // The count starts at 1, so with m_RetryCount 2 the test reads 1 > 2, 2 > 2 and then 3 > 2:
  // three passes in all, and with two hosts six requests before the task gives up.
  const bool was_last_pass = m_CurRetryCount > m_RetryCount;
  if (!was_last_pass && !m_IsShowCountdown) return RetryRequest();
  // Passes that are repeated without a pause are not logged; this is reached before a pause and at
  // the final failure.
  CDNLogManager::LogError(
      fmt::format("www异常信息：{}\t url:{}\t ErrorCode:{}", error, info.GetMethodUrl(), responseCode));
  if (!was_last_pass)
    return CDNEventManager::RetryLater(true, E_CDNErrorLogCode::NetworkFail,
                                       {this, &CDNWebRequestTask::RetryRequest});
  CDNEventManager::HideWaitUI();
  RemoveRequest();
  OnEndCallback({}, CDNError(E_CDNErrorLogCode::WebRequestError));
}

void CDNWebRequestTask::RequestProgress(const CDNWebRequestInfo&, float progress,
                                        const CDNWebRequestContext*) {
  OnProgressCallback(progress);
}

// Begins the next pass at the first host, with the timeout of the first call.
void CDNWebRequestTask::RetryRequest() {
  RetryIPIndex = 0;
  ++m_CurRetryCount;
  StartRequest(mTimeout);
}

}  // namespace qx
