#pragma once

#include "net/web/web_request.h"

namespace qx {

// A GET that tries each of its URLs in turn, in up to six passes. It keeps itself alive until it ends:
//
//   std::make_shared<WebRequestTask>(urls, query, on_end)->StartRequest(20);
class WebRequestTask final : public Tracked,
                             public IWebRequestEventReceiver<std::string>,
                             public IWebRequestEventReceiver<>,
                             public std::enable_shared_from_this<WebRequestTask> {
 public:
  // The text is the answer, or what went wrong last.
  using EndCallback = Callback<void(bool success, const std::string& text)>;

  WebRequestTask(std::vector<std::string> urls, std::string args, EndCallback on_end)
      : urls_(std::move(urls)), args_(std::move(args)), on_end_(std::move(on_end)) {}

  // Called during the first pass only.
  void SetProgressCallback(Callback<void(float)> on_progress) { on_progress_ = std::move(on_progress); }
  // The time-out is for each request.
  void StartRequest(int timeout_seconds);

  void RequestSuccess(const WebRequestInfo&, const std::string& result, const WebRequestContext&) override;
  void RequestError(const WebRequestInfo& info, int64_t response_code, const std::string& error,
                    const WebRequestContext&) override;
  void RequestProgress(const WebRequestInfo&, float progress, const WebRequestContext&) override;

 private:
  static constexpr int kRetryCount = 5;

  std::vector<std::string> urls_;
  std::string args_;
  EndCallback on_end_;
  Callback<void(float)> on_progress_;
  size_t url_index_ = 0;
  int retries_ = 0, timeout_ = 0;
};

}  // namespace qx
