#pragma once

#include <string_view>

namespace qx {

// Whether a URL's host, as written between its user and its port, is this machine in a form that a request
// connects to without asking a resolver and without a proxy: "localhost" in any case, or an address in
// 127.0.0.0/8 in four plain decimal parts, or "[::1]", as the system's strict parser reads them. Other forms
// are refused: "127.0.0.1." and "localhost." are names that the resolver is asked for, and a resolver may
// answer with any address; "127.1", "0127.0.0.1" and hexadecimal parts read differently from one system to
// another ("0127.0.0.1" may be 87.0.0.1); "[::ffff:127.0.0.1]" would be sent through a proxy.
bool IsLoopbackHost(std::string_view host);

}  // namespace qx
