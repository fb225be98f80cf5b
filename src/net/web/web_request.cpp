/*
 * Runs one request from sending to reporting, on a scene object made for it. StartRequest stores
 * the receivers and starts Run, which sends, waits, reports and then destroys the object.
 * Meanwhile Update passes on the progress, and OnDestroy aborts a transfer that is still under
 * way. Decoding is chosen at compile time by the type that the success receiver takes.
 */
#include "net/web/web_request.h"

#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "engine/base/zip.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene.h"
#include "engine/web/web_request.h"

namespace qx::Network {
namespace {

const char* ContentTypeOf(WebRequestMethodType method) {
  if (method == WebRequestMethodType::Post) return "application/x-www-form-urlencoded";
  return method == WebRequestMethodType::PostJson ? "application/json;charset=utf-8" : "";
}

// Throws if the body is no such thing.
template <class T>
T ResultOf(const qx::WebRequest& request, std::string_view url) {
  if constexpr (std::is_same_v<T, Ref<Texture>>) {
    return MakeAsset<Texture>(Image::DecodePng(request.Body()));
  } else if constexpr (std::is_same_v<T, ZipReader>) {
    // The name checked with the content is the URL's last segment: "a/b.zip" gives "b.zip".
    // Without a slash, rfind's npos plus one wraps to 0 and the whole URL is the name.
    return ZipReader(VerifiedContent(url.substr(url.rfind('/') + 1), request.Body(), PublisherKey()));
  } else {
    return T(request.Body().begin(), request.Body().end());
  }
}

}  // namespace

WebRequest& WebRequest::NewRequest() { return CreatePersistent<WebRequest>("WebRequest_" + NewGuid()); }

void WebRequest::DestoryRequest() {
  SetEnabled(false);
  StopAllRoutines();
  Object().Destroy();
}

void WebRequest::OnDestroy() {
  if (request_ && !request_->IsDone()) request_->Abort();
}

void WebRequest::Update() {
  if (request_ && !request_->IsDone() && on_event_)
    on_event_->RequestProgress(info_, request_->Progress(), context_);
}

Routine WebRequest::Run() {
  // A negative time-out counts as 0, the engine's default.
  WebRequestOptions options{.url = info_.GetMethodUrl(),
                            .timeout_seconds = static_cast<float>(std::max(timeout_, 0))};
  if (info_.Method != WebRequestMethodType::Get) {
    options.url = info_.Url;
    options.body = info_.Args;
    // try_emplace keeps a Content-Type that the caller has set.
    headers_.try_emplace("Content-Type", ContentTypeOf(info_.Method));
  }
  options.headers.assign(headers_.begin(), headers_.end());
  request_ = qx::WebRequest::Send(std::move(options));
  co_await request_;

  // Whatever a receiver throws, the object must go.
  Guarded([&] { Report(*request_); });
  DestoryRequest();
}

void WebRequest::Report(const qx::WebRequest& finished) {
  // Sent before the outcome is looked at, so a failed request reports full progress too, just
  // ahead of its error.
  if (on_event_) on_event_->RequestProgress(info_, 1, context_);
  if (!finished.Succeeded()) return ReportError(finished.Status(), finished.ErrorText());
  std::visit(
      [&]<class T>(const Handle<IWebRequestEventReceiver<T>>& receiver) {
        // Tells a body that cannot be decoded from an error thrown by the receiver. The first goes
        // to RequestError; the second is rethrown to Run's guard, so that no receiver hears of a
        // success and then of a failure.
        bool decoded = false;
        try {
          const T result = ResultOf<T>(finished, info_.Url);
          decoded = true;
          if (receiver) receiver->RequestSuccess(info_, result, context_);
        } catch (const Error& error) {
          if (decoded) throw;
          ReportError(finished.Status(), error.what());
        }
      },
      on_success_);
}

void WebRequest::ReportError(int status, const std::string& error) {
  if (on_event_) on_event_->RequestError(info_, status, error, context_);
}

}  // namespace qx::Network
