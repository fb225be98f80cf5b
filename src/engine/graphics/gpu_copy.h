#pragma once

#include <cstdint>
#include <memory>

namespace qx {

// Where the driver's side keeps its copy of an asset. It stays empty until the asset is first drawn.
struct GpuCopy {
  GpuCopy() = default;
  GpuCopy(const GpuCopy&) {}
  GpuCopy& operator=(const GpuCopy&) { return object.reset(), *this; }

  std::shared_ptr<void> object;
};

}  // namespace qx
