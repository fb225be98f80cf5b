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

// Gives what `call` returns, or `otherwise` if an error leaves it. `report` is given the error; by default it
// is logged as an exception.
template <class Result, class Call, class Report = void (*)(const std::exception&)>
Result GuardedOr(Result otherwise, Call&& call, Report&& report = LogException) {
  try {
    return call();
  } catch (const std::exception& error) {
    report(error);
    return otherwise;
  }
}

// Runs `call`, and reports an error that leaves it likewise. False if there was one.
template <class Call, class Report = void (*)(const std::exception&)>
bool Guarded(Call&& call, Report&& report = LogException) {
  return GuardedOr(
      false, [&] { return call(), true; }, report);
}

}  // namespace qx
