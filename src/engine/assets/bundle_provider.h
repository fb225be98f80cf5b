#pragma once

#include <memory>
#include <optional>

#include "engine/assets/bundle.h"

namespace qx {

struct BundleRequestOptions {
  uint32_t crc = 0;  // The CRC-32 that the bundle's file must have; 0 checks none.
};

// What the catalogue asks for when a load first needs one of its bundles.
struct BundleRequest {
  std::string name;
  Path built_in;
  Path downloaded;  // Empty unless the id transform named a downloaded file.
  std::optional<BundleRequestOptions> options;

  // The file that is read first.
  const Path& File() const { return downloaded.empty() ? built_in : downloaded; }
  uint32_t Crc() const { return options ? options->crc : 0; }
};

// Makes the catalogue's bundles. It is asked on the main thread, once for each bundle until the catalogue is
// reloaded, and whatever it throws fails the loads that needed the bundle.
class BundleProvider {
 public:
  virtual ~BundleProvider() = default;
  virtual std::shared_ptr<Bundle> Provide(const BundleRequest& request) = 0;
};

// The catalogue's own: each bundle is read and checked on first use, on the loading thread that needs it.
class DeferredBundleProvider final : public BundleProvider {
 public:
  std::shared_ptr<Bundle> Provide(const BundleRequest& request) override {
    return std::make_shared<Bundle>(request.name, request.built_in, request.downloaded, request.Crc());
  }
};

}  // namespace qx
