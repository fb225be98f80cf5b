#pragma once

#include <optional>
#include <vector>

#include "engine/base/ordered_map.h"

namespace qx {

struct CDNServerUrlData;

// The "Param" of the launcher's reply, with each value as text. None if the reply is of no use.
std::optional<TextMap<std::string>> LauncherParameters(const std::string& reply);
// Where the resources that the parameters name are updated from. None if an address cannot be resolved.
std::optional<std::vector<CDNServerUrlData>> LauncherUpdateUrls(TextMap<std::string>& parameters);

}  // namespace qx
