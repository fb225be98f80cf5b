#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qx {

// None unless Catalogue::Reload would put another catalogue into force. Otherwise the bytes of the downloaded
// bundles in which that catalogue has files with this label.
std::optional<uint64_t> PendingCatalogueUpdate(std::string_view label);

}  // namespace qx
