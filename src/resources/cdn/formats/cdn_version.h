#pragma once

#include <array>
#include <compare>
#include <span>

#include "resources/cdn/cdn_error.h"

namespace qx {

// Decimal numbers joined by dots, ordered part by part.
template <size_t kParts>
struct CDNVersionBase {
  CDNVersionBase() = default;
  // Further parts are ignored. One that is missing or no number stays 0 and sets `error`.
  CDNVersionBase(std::string_view text, CDNError& error);
  // The leading parts of a longer version.
  template <size_t kMore>
  requires(kMore > kParts) explicit CDNVersionBase(const CDNVersionBase<kMore>& longer) {
    std::copy_n(longer.parts.begin(), kParts, parts.begin());
  }

  std::string ToString() const;
  // Without the dots.
  std::string ToShortString() const;
  auto operator<=>(const CDNVersionBase&) const = default;

  std::array<int32_t, kParts> parts{};
};

using CDNResVersionNum = CDNVersionBase<3>;
using CDNPatchVersionNum = CDNVersionBase<4>;

// For the log: each one followed by `after`.
std::string ListVersions(std::span<const CDNResVersionNum> versions, std::string_view after);

}  // namespace qx
