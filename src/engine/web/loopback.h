#pragma once

#include <string_view>

namespace qx {

// Whether a URL's host, as written between its user and its port, is this machine in a form that a request
// connects to without asking a resolver: "localhost" in any case, or a numeric address as the system reads
// one, in 127.0.0.0/8 or "[::1]" (also "[::ffff:127.0.0.1]", which the system carries over IPv4 loopback).
// The system's reading refuses "127.0.0.1.", "127.1", "0127.0.0.1" and hexadecimal parts; such a text, and
// "localhost.", is a name that the resolver is asked for, and a resolver may answer with any address.
bool IsLoopbackHost(std::string_view host);

}  // namespace qx
