#pragma once

#include <string_view>

namespace qx {

// Where the updater fetches from: over HTTPS from anywhere, and over plain HTTP (which is also what a host
// without a scheme gets) only from this machine, unless the setting allows it for a test network. Anyone on
// the way could otherwise hold updates back, force them or waste the player's data. The rule holds for the
// hosts of the launcher's reply and for every redirect that they answer with.
struct CDNHosts {
  static constexpr std::string_view kPlainHttpSetting = "cdn_plain_http";

  // `host` is the start of a URL up to its path: "http://127.0.0.1:8000", "cdn.company.com". `name_start` is
  // where the name begins, after the scheme if there is one.
  static bool MayFetchFrom(std::string_view host, size_t name_start);
  // For the web requests' `may_follow`, on the web thread: a redirect's target, as an absolute URL. Logs a
  // refusal.
  static bool MayFollow(std::string_view url);
};

}  // namespace qx
