#pragma once

#include <memory>

#include "engine/base/files.h"
#include "engine/base/function_ref.h"
#include "engine/base/operation.h"

namespace qx {

struct WebRequestOptions {
  struct FormPart {
    std::string name, content;
    std::string file_name, content_type;  // Both may be empty.
  };

  std::string url;  // http or https, sent as it is; a trailing "?" stays.
  // With a body or a form it is a POST, otherwise a GET.
  std::optional<std::string> body;
  std::vector<FormPart> form;
  std::vector<std::pair<std::string, std::string>> headers;
  // For the whole transfer, on the system's clock. 0 is the engine's default: no limit while the transfer
  // moves, and "Request timeout" once it connects or moves too slowly for a while (see web_request.cpp).
  float timeout_seconds = 0;
  // The answer goes to this file instead of memory. The file is removed if the request fails.
  Path save_to;
  // If given, the file is this one in the folder `save_to`.
  std::string save_name;
  // Asked on the web thread before a redirect is followed, with its target as an absolute URL. A target that
  // it refuses ends the request with "Redirect refused: " and the target's scheme, host and port. Left empty,
  // every http or https target is followed.
  bool (*may_follow)(std::string_view url) = nullptr;
};

// One HTTP request, carried out on the web thread with certificates verified. Its result arrives on the main
// thread. It runs to its end even if nobody holds it.
class WebRequest : public Operation {
 public:
  static std::shared_ptr<WebRequest> Send(WebRequestOptions options);
  static std::shared_ptr<WebRequest> Get(std::string url) { return Send({.url = std::move(url)}); }
  // The same, with options that `fill` writes into an empty set. A request that has ended and that nobody
  // else holds is used again, so that its strings keep their room and a steady stream of requests allocates
  // nothing on this thread.
  static std::shared_ptr<WebRequest> Send(FunctionRef<void(WebRequestOptions&)> fill);

  // It fails at once with "Request aborted", and its file is not written to again.
  void Abort();

  const std::string& Url() const;
  // Of the download.
  float Progress() const override;
  uint64_t DownloadedBytes() const;

  // What follows is there once it is done. A network error is anything that kept a whole answer from
  // arriving, among them "Request timeout", "Unable to write data" and "Failed to receive data". An HTTP
  // error is an answer with a status of 400 or more, or a redirect that leads nowhere: 300 to 399 with no
  // "Location", or an empty one. Its text is "HTTP/1.1 " and the status.
  bool IsNetworkError() const { return IsDone() && !Succeeded() && !is_http_error_; }
  bool IsHttpError() const { return is_http_error_; }
  int Status() const { return status_; }
  const Bytes& Body() const { return body_; }
  std::string_view Text() const { return AsText(body_); }

  // Fails nothing and calls nobody: the program is ending.
  static void Shutdown();

 private:
  friend class WebThread;
  struct Transfer;

  std::shared_ptr<Transfer> transfer_;
  int status_ = 0;
  bool is_http_error_ = false;
  Bytes body_;
};

// Percent-encodes everything but letters, digits and "-._~".
std::string UrlEncode(std::string_view text);

}  // namespace qx
