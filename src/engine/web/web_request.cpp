#include "engine/web/web_request.h"

#include <curl/curl.h>

#include <thread>

#include "engine/base/text.h"
#include "engine/base/thread_pool.h"
#include "engine/device/device.h"

namespace qx {
namespace {

// An answer kept in memory may not be larger, or a server could exhaust it.
constexpr size_t kMaxBodyInMemory = 256 << 20;

// A request without a time-out of its own fails with "Request timeout" once it has taken this long to
// connect, or has moved less than a byte a second for this long; a large download that keeps moving has no
// limit. A phone on a weak link can fall silent for tens of seconds as it changes cells, and the updater
// gives a stalled download up to 30 s before it tries another host, so this is longer than both; much longer,
// and a host that accepts and then says nothing keeps the player waiting with nothing to do. The device
// setting "web_stall_seconds" changes it.
constexpr long kStallSeconds = 45;

std::string Describe(CURLcode code) {
  // clang-format off
  switch (code) {
    case CURLE_OK: return {};
    case CURLE_WRITE_ERROR: return "Unable to write data";
    case CURLE_RECV_ERROR: case CURLE_PARTIAL_FILE: case CURLE_GOT_NOTHING: return "Failed to receive data";
    case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
    default: return curl_easy_strerror(code);
  }
  // clang-format on
}

// Where a redirect's "Location" leads from the URL that answered, resolved as the transfer itself will
// resolve it; empty if it does not make a URL. `origin` gets its scheme, host and port alone.
std::string RedirectTarget(CURL* easy, std::string_view location, std::string& origin) {
  const char* current = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
  CURLU* url = curl_url();
  char* target = nullptr;
  char* parts[3] = {};
  if (current && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, std::string(location).c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) ==
          CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &target, 0) == CURLUE_OK) {
    curl_url_get(url, CURLUPART_SCHEME, &parts[0], 0);
    curl_url_get(url, CURLUPART_HOST, &parts[1], 0);
    curl_url_get(url, CURLUPART_PORT, &parts[2], 0);
    origin = fmt::format("{}://{}{}{}", parts[0] ? parts[0] : "", parts[1] ? parts[1] : "",
                         parts[2] ? ":" : "", parts[2] ? parts[2] : "");
  }
  std::string result = target ? target : "";
  for (char* part : parts) curl_free(part);
  curl_free(target);
  curl_url_cleanup(url);
  return result;
}

}  // namespace

// The part of a request that both threads touch.
struct WebRequest::Transfer {
  ~Transfer() {
    curl_easy_cleanup(easy);
    curl_mime_free(form);
    curl_slist_free_all(headers);
  }

  // Clears what a finished transfer left, before it is used again.
  void Reset();
  void Prepare();
  void AddForm();
  bool Take(ByteView piece);
  // False if the header leads to a redirect that the options refuse.
  bool MayFollow(std::string_view header);
  bool OpenFile();
  // False if the file did not get all its bytes.
  bool CloseFile(bool keep);

  WebRequestOptions options;
  std::atomic<uint64_t> received = 0, expected = 0;
  std::atomic<bool> aborted = false;
  std::mutex file_mutex;
  std::FILE* file = nullptr;
  Path file_path;  // Web thread, or under the lock once `file` is open.
  Bytes body;
  std::string refused;  // The scheme, host and port of a redirect that was refused.
  CURL* easy = nullptr;
  curl_mime* form = nullptr;
  curl_slist* headers = nullptr;
};

void WebRequest::Transfer::Reset() {
  received = expected = 0;
  aborted = false;
  Bytes().swap(body);
  refused.clear();
  options.url.clear();
  options.body.reset();
  options.form.clear();
  options.headers.clear();
  options.timeout_seconds = 0;
  options.save_to.clear();
  options.save_name.clear();
  options.may_follow = nullptr;
}

void WebRequest::Transfer::Prepare() {
  // One that is used again lets go of what its last transfer set up.
  curl_easy_cleanup(std::exchange(easy, nullptr));
  curl_mime_free(std::exchange(form, nullptr));
  curl_slist_free_all(std::exchange(headers, nullptr));
  file_path = options.save_to;
  if (!file_path.empty() && !options.save_name.empty()) file_path /= options.save_name;
  easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
  const auto timeout = static_cast<long>(std::clamp(options.timeout_seconds, 0.0f, 1e6f) * 1000);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
  if (timeout == 0) {
    const long stall_seconds =
        std::clamp(Device::NumberSetting("web_stall_seconds", kStallSeconds), 1L, 1000000L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, stall_seconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stall_seconds);
  }
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t size, void* self) -> size_t {
        return static_cast<Transfer*>(self)->Take(AsBytes({data, size})) ? size : 0;
      });
  // The headers of every answer on the way, so that each redirect is seen before it is followed.
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(
      easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t, size_t size, void* self) -> size_t {
        return static_cast<Transfer*>(self)->MayFollow({data, size}) ? size : 0;
      });

  for (const auto& [name, value] : options.headers) {
    const std::string line = fmt::format("{}: {}", name, value);
    // A line break would let one header smuggle in others.
    headers = curl_slist_append(headers, line.substr(0, line.find_first_of("\r\n")).c_str());
  }
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  if (!options.form.empty()) return AddForm();
  if (!options.body) return;
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body->size()));
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, options.body->data());
}

void WebRequest::Transfer::AddForm() {
  form = curl_mime_init(easy);
  for (const auto& [name, content, file_name, content_type] : options.form) {
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, name.c_str());
    curl_mime_data(part, content.data(), content.size());
    if (!file_name.empty()) curl_mime_filename(part, file_name.c_str());
    if (!content_type.empty()) curl_mime_type(part, content_type.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_MIMEPOST, form);
}

bool WebRequest::Transfer::OpenFile() {
  if (file || aborted) return !aborted;
  std::error_code ignored;
  std::filesystem::create_directories(file_path.parent_path(), ignored);
  return (file = std::fopen(file_path.c_str(), "wbe"));
}

bool WebRequest::Transfer::Take(ByteView piece) {
  curl_off_t length = 0;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  expected = std::max<curl_off_t>(length, 0);
  received += piece.size();
  if (options.save_to.empty()) {
    body.insert(body.end(), piece.begin(), piece.end());
    return body.size() <= kMaxBodyInMemory;
  }
  const std::lock_guard lock(file_mutex);
  return OpenFile() && std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
}

bool WebRequest::Transfer::MayFollow(std::string_view header) {
  constexpr std::string_view kLocation = "location:";
  if (!options.may_follow || header.size() < kLocation.size() ||
      ToLower(header.substr(0, kLocation.size())) != kLocation)
    return true;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  const std::string_view location = Trim(header.substr(kLocation.size()));
  // Only these lead on, and an empty one leads nowhere.
  if (status < 300 || status >= 400 || location.empty()) return true;
  std::string origin;
  const std::string target = RedirectTarget(easy, location, origin);
  if (!target.empty() && options.may_follow(target)) return true;
  refused = target.empty() ? "a malformed location" : origin;
  return false;
}

bool WebRequest::Transfer::CloseFile(bool keep) {
  if (options.save_to.empty()) return true;
  const std::lock_guard lock(file_mutex);
  if (keep) OpenFile();  // An empty answer still makes a file.
  if (!file) return false;
  const bool written = std::fclose(std::exchange(file, nullptr)) == 0;
  if (!keep || !written) std::remove(file_path.c_str());
  return written;
}

// One thread drives all transfers. Requests themselves stay on the main thread, and are found again by
// transfer.
class WebThread {
 public:
  using Transfer = WebRequest::Transfer;

  static inline std::unique_ptr<WebThread> instance;

  WebThread()
      : multi_((curl_global_init(CURL_GLOBAL_DEFAULT), curl_multi_init())), thread_([this] { Serve(); }) {
    spare_nodes_.reserve(kSpareNodes);
    kept_.reserve(kKeptRequests);
  }

  ~WebThread() {
    stopping_ = true;
    Wake();
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Start(const std::shared_ptr<WebRequest>& request) {
    // The map's nodes are used again, so that a request allocates no node once a few have ended.
    if (spare_nodes_.empty()) {
      requests_[request->transfer_.get()] = request;
    } else {
      Requests::node_type node = std::move(spare_nodes_.back());
      spare_nodes_.pop_back();
      node.key() = request->transfer_.get();
      node.mapped() = request;
      requests_.insert(std::move(node));
    }
    const std::lock_guard lock(mutex_);
    arrivals_.push_back(request->transfer_);
    Wake();
  }

  void Wake() { curl_multi_wakeup(multi_); }

  // A kept request that has been delivered, and that only this list holds, or null. The web thread is done
  // with its transfer once nobody else holds that either.
  std::shared_ptr<WebRequest> Spare() {
    for (const std::shared_ptr<WebRequest>& request : kept_) {
      if (request.use_count() == 1 && request->IsDone() && request->transfer_.use_count() == 1 &&
          !requests_.contains(request->transfer_.get()))
        return request;
    }
    return nullptr;
  }
  void Keep(const std::shared_ptr<WebRequest>& request) {
    if (kept_.size() < kKeptRequests) kept_.push_back(request);
  }

 private:
  void Serve() {
    while (!stopping_) {
      TakeArrivals();
      int running = 0;
      curl_multi_perform(multi_, &running);
      for (int left = 0; const CURLMsg* message = curl_multi_info_read(multi_, &left);)
        End(message->easy_handle, message->data.result);
      for (auto next = active_.begin(); next != active_.end();) {
        const auto& [easy, transfer] = *next++;
        if (transfer->aborted) End(easy, CURLE_ABORTED_BY_CALLBACK);
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    while (!active_.empty()) End(active_.begin()->first, CURLE_ABORTED_BY_CALLBACK);
  }

  void TakeArrivals() {
    const std::lock_guard lock(mutex_);
    // Both lists keep their room, so that the main thread adds to one without allocating.
    taken_.swap(arrivals_);
    // The lists take turns, so the one that the main thread adds to next is given the room that these needed,
    // and at least room for as many as are kept.
    arrivals_.reserve(std::max(taken_.capacity(), kKeptRequests));
    for (const std::shared_ptr<Transfer>& transfer : taken_) {
      transfer->Prepare();
      curl_multi_add_handle(multi_, transfer->easy);
      active_[transfer->easy] = transfer;
    }
    taken_.clear();
  }

  void End(CURL* easy, CURLcode result) {
    const std::shared_ptr<Transfer> transfer = active_.extract(easy).mapped();
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, easy);
    // Every redirect with a place to go has been followed: one that is still the answer at the end named
    // none, and what it carries is not what was asked for.
    const bool good = result == CURLE_OK && status < 300;
    if (!transfer->CloseFile(good) && good) result = CURLE_WRITE_ERROR;
    if (stopping_) return;
    MainThread::Post([transfer, status, result] {
      if (instance) instance->Deliver(*transfer, static_cast<int>(status), result);
    });
  }

  void Deliver(Transfer& transfer, int status, CURLcode result) {
    Requests::node_type node = requests_.extract(&transfer);
    const std::shared_ptr<WebRequest> request = std::move(node.mapped());
    if (spare_nodes_.size() < kSpareNodes) spare_nodes_.push_back(std::move(node));
    if (request->IsDone()) return;
    request->status_ = status;
    request->body_ = std::move(transfer.body);
    request->is_http_error_ = result == CURLE_OK && status >= 300;
    request->Finish(request->is_http_error_     ? fmt::format("HTTP/1.1 {}", status)
                    : !transfer.refused.empty() ? "Redirect refused: " + transfer.refused
                                                : Describe(result));
  }

  using Requests = std::map<const Transfer*, std::shared_ptr<WebRequest>>;
  static constexpr size_t kSpareNodes = 8;
  // Enough for the few downloads that run at once.
  static constexpr size_t kKeptRequests = 8;

  Requests requests_;                                  // Main thread.
  std::vector<Requests::node_type> spare_nodes_;       // Main thread; empty ones, kept for `requests_`.
  std::vector<std::shared_ptr<WebRequest>> kept_;      // Main thread; to be used again.
  std::map<CURL*, std::shared_ptr<Transfer>> active_;  // Web thread.
  std::mutex mutex_;
  std::vector<std::shared_ptr<Transfer>> arrivals_;
  std::vector<std::shared_ptr<Transfer>> taken_;  // Web thread.
  std::atomic<bool> stopping_ = false;
  CURLM* multi_;
  std::thread thread_;
};

std::shared_ptr<WebRequest> WebRequest::Send(WebRequestOptions options) {
  auto request = std::make_shared<WebRequest>();
  request->transfer_ = std::make_shared<Transfer>();
  request->transfer_->options = std::move(options);
  if (!WebThread::instance) WebThread::instance = std::make_unique<WebThread>();
  WebThread::instance->Start(request);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Send(FunctionRef<void(WebRequestOptions&)> fill) {
  if (!WebThread::instance) WebThread::instance = std::make_unique<WebThread>();
  std::shared_ptr<WebRequest> request = WebThread::instance->Spare();
  if (request) {
    request->Restart();
    request->status_ = 0;
    request->is_http_error_ = false;
    Bytes().swap(request->body_);
    request->transfer_->Reset();
  } else {
    request = std::make_shared<WebRequest>();
    request->transfer_ = std::make_shared<Transfer>();
    WebThread::instance->Keep(request);
  }
  fill(request->transfer_->options);
  WebThread::instance->Start(request);
  return request;
}

void WebRequest::Abort() {
  if (IsDone()) return;
  transfer_->aborted = true;
  transfer_->CloseFile(false);
  if (WebThread::instance) WebThread::instance->Wake();
  Finish("Request aborted");
}

const std::string& WebRequest::Url() const { return transfer_->options.url; }
uint64_t WebRequest::DownloadedBytes() const { return transfer_->received; }

float WebRequest::Progress() const {
  if (IsDone()) return 1;
  const uint64_t expected = transfer_->expected;
  return expected == 0
             ? 0
             : std::min(1.0f, static_cast<float>(transfer_->received) / static_cast<float>(expected));
}

void WebRequest::Shutdown() { WebThread::instance.reset(); }

std::string UrlEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    const bool plain =
        (c > 0 && std::isalnum(c)) || std::string_view("-._~").find(c) != std::string_view::npos;
    encoded += plain ? std::string(1, c) : fmt::format("%{:02X}", static_cast<uint8_t>(c));
  }
  return encoded;
}

}  // namespace qx
