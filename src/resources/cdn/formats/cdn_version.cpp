/*
 * Turns dotted version texts into numbers and back, and lists versions for the log.
 */
#include "resources/cdn/formats/cdn_version.h"

#include "engine/base/text.h"
#include "resources/cdn/formats/cdn_helper.h"

namespace qx {

template <size_t kParts>
CDNVersionBase<kParts>::CDNVersionBase(std::string_view text, CDNError& error) {
  const auto pieces = CDNStringHelper::StringSplit(text, ".");
  // Too few parts leave the whole version at 0, even those that could be read.
  if (pieces.size() < kParts) {
    error = {E_CDNErrorLogCode::VersionError, fmt::format("版本号位数错误: {}", text)};
    return;
  }
  constexpr const char* kOrdinals[] = {"一", "二", "三", "四"};
  for (size_t i = 0; i < kParts; ++i) {
    const auto part = ParseNumber<int32_t>(pieces[i]);
    // Reading goes on after a bad part, so "1.x.y" gives 1.0.0 and the error names the last bad
    // one. A good text leaves `error` untouched, so callers can pass one error through several
    // versions.
    if (!part)
      error = {E_CDNErrorLogCode::VersionError, fmt::format("版本号第{}位错误: {}", kOrdinals[i], text)};
    parts[i] = part.value_or(0);
  }
}

template <size_t kParts>
std::string CDNVersionBase<kParts>::ToString() const {
  return fmt::format("{}", fmt::join(parts, "."));
}

template <size_t kParts>
std::string CDNVersionBase<kParts>::ToShortString() const {
  // Cannot be read back: 1.12.3 and 11.2.3 both give "1123".
  return fmt::format("{}", fmt::join(parts, ""));
}

// The template bodies are in this source file, so another number of parts needs its own line here
// to link.
template struct CDNVersionBase<3>;
template struct CDNVersionBase<4>;

std::string ListVersions(std::span<const CDNResVersionNum> versions, std::string_view after) {
  std::string text;
  for (const CDNResVersionNum& version : versions) text.append(version.ToString()).append(after);
  return text;
}

}  // namespace qx
