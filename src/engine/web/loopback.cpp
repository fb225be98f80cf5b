#include "engine/web/loopback.h"

#include <arpa/inet.h>

#include "engine/base/text.h"

namespace qx {

bool IsLoopbackHost(std::string_view host) {
  if (ToLower(host) == "localhost") return true;
  // The parser reads up to the first zero byte, which would hide the rest of the text from it.
  if (host.find('\0') != host.npos) return false;
  if (host.starts_with('[') && host.ends_with(']')) {
    const std::string text(host.substr(1, host.size() - 2));
    in6_addr address{};
    if (inet_pton(AF_INET6, text.c_str(), &address) != 1) return false;
    return IN6_IS_ADDR_LOOPBACK(&address);
  }
  const std::string text(host);
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace qx
