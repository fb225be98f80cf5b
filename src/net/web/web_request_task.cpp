/*
 * Chains single requests until one succeeds or the passes run out, then calls the end callback
 * once. Each failure moves the position on and starts a new request from within the old one's
 * report.
 */
#include "net/web/web_request_task.h"

namespace qx {

void WebRequestTask::StartRequest(int timeout_seconds) {
  timeout_ = timeout_seconds;
  // An empty list ends here at once, with no error text.
  if (url_index_ >= urls_.size()) return on_end_(false, "");
  // The request holds its receivers weakly, so KeepAlive is what keeps the task alive.
  // shared_from_this needs the task to be owned by a shared_ptr already.
  Network::WebRequest::NewRequest()
      .SetTimeout(timeout_)
      .KeepAlive(shared_from_this())
      .StartRequest<std::string>({urls_[url_index_], args_}, this, this);
}

void WebRequestTask::RequestSuccess(const WebRequestInfo&, const std::string& result,
                                    const WebRequestContext&) {
  on_end_(true, result);
}

void WebRequestTask::RequestError(const WebRequestInfo& info, int64_t response_code, const std::string& error,
                                  const WebRequestContext&) {
  // With two URLs the order is 0, 1, 0, 1 and so on, twelve requests in all before the last error
  // is reported.
  if (url_index_ + 1 < urls_.size()) {
    ++url_index_;
  } else if (retries_ < kRetryCount) {
    url_index_ = 0;
    ++retries_;
  } else {
    return on_end_(false,
                   fmt::format("www error：{}\t url:{}\t ErrorCode:{}", error, info.Url, response_code));
  }
  StartRequest(timeout_);
}

void WebRequestTask::RequestProgress(const WebRequestInfo&, float progress, const WebRequestContext&) {
  if (retries_ == 0) on_progress_(progress);
}

}  // namespace qx
