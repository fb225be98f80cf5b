#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace qx {

// A failure that ends the present call: `throw Error("no bone named {}", name)`.
class Error : public std::runtime_error {
 public:
  template <class... Args>
  explicit Error(fmt::format_string<Args...> format, Args&&... args)
      : std::runtime_error(fmt::vformat(format, fmt::make_format_args(args...))) {}

  // Where it happened, for errors that know (those of scripts do).
  virtual std::string StackTrace() const { return {}; }
};

void LogException(const std::exception& error);

// Runs `call`, and logs an error that leaves it. False if there was one.
template <class Call>
bool Guarded(Call&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& error) {
    LogException(error);
    return false;
  }
}

}  // namespace qx
