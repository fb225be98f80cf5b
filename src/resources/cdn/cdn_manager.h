#pragma once

#include <optional>
#include <vector>

#include "resources/cdn/cdn_error.h"
#include "resources/cdn/formats/cdn_url_data.h"

namespace qx {

// The game's way into the hot updater, which reports to the sink of cdn_event_manager.h.
class CDNManager {
 public:
  // Before every update.
  static void InitCDN();
  static void InitLog(bool isPrintLog);

  // `serverUrl` is the profile's address on each host, and `versionStr` the resource versions that the game
  // server uses, both parted by ";". None if either is malformed.
  static std::optional<CDNServerUrlData> GetUrlInstance(E_CDNResType resType, std::string_view serverUrl,
                                                        std::string_view versionStr = {},
                                                        bool isMD5Verify = false);
  static std::optional<CDNForceUrlData> GetForceUrlInstance(E_CDNResType resType, std::string_view serverUrl,
                                                            std::string_view checkVersion);

  // Updates one record after the other. An update that is still running is given up first.
  static void StartUpdate(std::vector<CDNServerUrlData> urls);
  static void EndUpdate(const CDNError& error = {});
  static void ForceUpdateCheck(std::vector<CDNForceUrlData> urls);

  // Reads which bundles of the type have been downloaded. False if it has none.
  static bool InitManifest(E_CDNResType resType, std::string_view defaultVer = {});
  // The downloaded file of a bundle; empty if the built-in one serves.
  static std::string GetBunldePath(std::string_view bundleName);
  static std::string GetBunldePath(E_CDNResType resType, std::string_view bundleName);
  // The installed patch version; empty if there is none.
  static std::string GetResVersion(E_CDNResType resType);
};

}  // namespace qx
