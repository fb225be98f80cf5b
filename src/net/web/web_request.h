#pragma once

#include "engine/assets/asset.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace qx {

class Texture;
class WebRequest;
class ZipReader;

enum class WebRequestMethodType { Get, Post, PostJson };

struct WebRequestInfo {
  // The question mark is there even without arguments.
  std::string GetMethodUrl() const { return Url + "?" + Args; }

  std::string Url, Args;
  WebRequestMethodType Method = WebRequestMethodType::Get;
};

struct WebRequestContext {
  std::string RequestId;  // The caller's own.
};

// Takes a result: std::string, Bytes, Ref<Texture>, or the ZipReader of a bundle that the publisher signed.
// Receivers are Tracked, and are held weakly.
template <class T = void>
class IWebRequestEventReceiver {
 public:
  virtual ~IWebRequestEventReceiver() = default;
  virtual void RequestSuccess(const WebRequestInfo& info, const T& result,
                              const WebRequestContext& context) = 0;
};

// Takes the error and the progress.
template <>
class IWebRequestEventReceiver<void> {
 public:
  virtual ~IWebRequestEventReceiver() = default;
  virtual void RequestError(const WebRequestInfo& info, int64_t response_code, const std::string& error,
                            const WebRequestContext& context) = 0;
  virtual void RequestProgress(const WebRequestInfo& info, float progress,
                               const WebRequestContext& context) = 0;
};

namespace Network {

// One of the engine's requests on a persistent object of its own, which goes when it has reported.
class WebRequest : public Component {
 public:
  static WebRequest& NewRequest();

  // Kept for the caller to read back; bodies are always sent as UTF-8.
  WebRequest& SetEncoding(std::string encoding) { return encoding_ = std::move(encoding), *this; }
  const std::string& Encoding() const { return encoding_; }
  // 0 is the engine's default, which ends only a request that stops moving.
  WebRequest& SetTimeout(int seconds) { return timeout_ = seconds, *this; }
  WebRequest& SetHttpHeaders(OrderedMap<std::string, std::string> headers) {
    return headers_ = std::move(headers), *this;
  }
  WebRequest& AddHttpHeader(const std::string& key, std::string value) {
    return headers_[key] = std::move(value), *this;
  }
  // For a receiver that has no other owner.
  WebRequest& KeepAlive(std::shared_ptr<void> object) { return kept_alive_ = std::move(object), *this; }

  // Without a receiver for the result, it destroys itself and gives false.
  template <class T>
  bool StartRequest(WebRequestInfo info, Handle<IWebRequestEventReceiver<T>> on_success,
                    Handle<IWebRequestEventReceiver<>> on_event, WebRequestContext context = {}) {
    if (!on_success) return DestoryRequest(), false;
    info_ = std::move(info);
    context_ = std::move(context);
    on_success_ = on_success;
    on_event_ = on_event;
    StartRoutine(Run());
    return true;
  }
  void DestoryRequest();

  void Update() override;
  void OnDestroy() override;

 private:
  template <class... Results>
  using ReceiverOf = std::variant<Handle<IWebRequestEventReceiver<Results>>...>;

  Routine Run();
  void Report(const qx::WebRequest& finished);
  void ReportError(int status, const std::string& error);

  std::shared_ptr<qx::WebRequest> request_;
  WebRequestInfo info_;
  WebRequestContext context_;
  ReceiverOf<std::string, Bytes, Ref<Texture>, ZipReader> on_success_;
  Handle<IWebRequestEventReceiver<>> on_event_;
  std::string encoding_ = "utf-8";
  int timeout_ = 0;
  OrderedMap<std::string, std::string> headers_;
  std::shared_ptr<void> kept_alive_;
};

}  // namespace Network
}  // namespace qx
