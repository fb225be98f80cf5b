#include "resources/cdn/transfer/cdn_hosts.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/device/device.h"
#include "engine/web/loopback.h"

namespace qx {

bool CDNHosts::MayFetchFrom(std::string_view host, size_t name_start) {
  if (name_start > 0 && ToLower(host.substr(0, name_start)) == "https://") return true;
  if (Device::Setting(kPlainHttpSetting) == "1") return true;
  std::string_view name = host.substr(name_start);
  // These would end the host before an "@" that only seems to name this machine: "http://a.com#@127.0.0.1".
  if (name.find_first_of("?#\\") != name.npos) return false;
  name = name.substr(name.find('@') + 1);
  name = name.substr(0, name.starts_with('[') ? name.find(']') + 1 : name.find(':'));
  return IsLoopbackHost(name);
}

bool CDNHosts::MayFollow(std::string_view url) {
  const size_t scheme_end = url.find("://");
  const size_t name_start = scheme_end == url.npos ? 0 : scheme_end + 3;
  const std::string_view host = url.substr(0, url.find('/', name_start));
  if (MayFetchFrom(host, name_start)) return true;
  // A user and password in the target stay out of the log.
  const size_t user_end = host.find('@', name_start);
  const std::string shown = user_end == host.npos
                                ? std::string(host)
                                : fmt::format("{}{}", host.substr(0, name_start), host.substr(user_end + 1));
  Log::Error(
      "A redirect to CDN host {} is refused: plain HTTP only from this machine, unless the setting {}=1",
      shown, kPlainHttpSetting);
  return false;
}

}  // namespace qx
