#include "resources/cdn/transfer/cdn_web_request.h"

#include "engine/base/crypto.h"
#include "engine/scene/scene.h"
#include "resources/cdn/cdn_event_manager.h"
#include "resources/cdn/cdn_log_manager.h"

namespace qx {

CDNWebRequest& CDNWebRequest::StartRequest(const CDNWebRequestInfo& info,
                                           Callback<void(const WebRequest&)> onEnd,
                                           Callback<void(float)> onProgress) {
  WebRequestOptions options{
      .url = info.Url, .headers = info.HeaderList, .timeout_seconds = static_cast<float>(info.Timeout)};
  if (info.Method == CDNWebRequestMethodType::Get) {
    options.url += "?" + info.Args;
  } else {
    options.body = info.Args;
    options.headers.emplace_back("Content-Type", info.Method == CDNWebRequestMethodType::Post
                                                     ? "application/x-www-form-urlencoded"
                                                     : "application/json;charset=utf-8");
  }
  auto& request = CreatePersistent<CDNWebRequest>("_CDNWebRequest_" + NewGuid());
  request.CurrentRequest = WebRequest::Send(std::move(options));
  request.on_end_ = std::move(onEnd);
  request.on_progress_ = std::move(onProgress);
  return request;
}

void CDNWebRequest::DestoryRequest() {
  SetEnabled(false);
  Object().Destroy();
}

void CDNWebRequest::Update() {
  on_progress_(CurrentRequest->Progress());
  if (!CurrentRequest->IsDone()) return;
  DestoryRequest();
  on_end_(*CurrentRequest);
}

CDNWebRequestTask::CDNWebRequestTask(std::vector<std::string> hosts, std::string urlPath, int retryCount,
                                     EndCallback onEnd, bool isShowCountdown)
    : m_IPs(std::move(hosts)),
      m_UrlPath(std::move(urlPath)),
      m_RetryCount(retryCount),
      m_IsShowCountdown(isShowCountdown),
      OnEndCallback(std::move(onEnd)) {}

CDNWebRequestTask::~CDNWebRequestTask() {
  if (mReqeust && mReqeust->IsEnabled()) mReqeust->DestoryRequest();
}

void CDNWebRequestTask::StartRequest(int timeoutSeconds) {
  mTimeout = timeoutSeconds;
  if (RetryIPIndex >= m_IPs.size())
    return OnEndCallback({},
                         {E_CDNErrorLogCode::NullPointer, "CDNWebRequestTask -> StartRequest -> ip is null"});
  mReqeust = CDNWebRequest::StartRequest({.Url = m_IPs[RetryIPIndex] + "/" + m_UrlPath, .Timeout = mTimeout},
                                         {this, &CDNWebRequestTask::OnRequestEnd}, OnProgressCallback);
}

void CDNWebRequestTask::OnRequestEnd(const WebRequest& request) {
  if (!request.Succeeded()) return RequestError(request);
  CDNEventManager::HideWaitUI();
  if (request.Text().empty())
    return OnEndCallback(
        {}, {E_CDNErrorLogCode::WebRequestError, "profile requst succeeded, but the content is empty"});
  OnEndCallback(std::string(request.Text()), {});
}

void CDNWebRequestTask::RequestError(const WebRequest& request) {
  if (++RetryIPIndex < m_IPs.size()) return StartRequest(mTimeout);
  const bool was_last_pass = m_CurRetryCount > m_RetryCount;
  if (!was_last_pass && !m_IsShowCountdown) return RetryRequest();
  CDNLogManager::LogError(fmt::format("www异常信息：{}\t url:{}\t ErrorCode:{}", request.ErrorText(),
                                      request.Url(), request.Status()));
  if (!was_last_pass)
    return CDNEventManager::RetryLater(true, E_CDNErrorLogCode::NetworkFail,
                                       {this, &CDNWebRequestTask::RetryRequest});
  CDNEventManager::HideWaitUI();
  OnEndCallback({}, CDNError(E_CDNErrorLogCode::WebRequestError));
}

void CDNWebRequestTask::RetryRequest() {
  RetryIPIndex = 0;
  ++m_CurRetryCount;
  StartRequest(mTimeout);
}

}  // namespace qx
