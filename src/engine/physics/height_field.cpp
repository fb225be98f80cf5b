/*
 * Checks a grid of heights and its hole marks once, on construction, and derives the cell size and
 * bounds that the accessors hand out.
 */
#include "engine/physics/height_field.h"

#include "engine/base/error.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(HeightField, Asset) {}

HeightField::HeightField(Vector2Int samples, Vector2 size, std::vector<float> heights,
                         std::vector<uint8_t> holes)
    : samples_(samples), heights_(std::move(heights)), holes_(std::move(holes)) {
  const auto count = [](Vector2Int grid) {
    return static_cast<size_t>(grid.x) * static_cast<size_t>(grid.y);
  };
  // Counts below 2 are refused first, so no negative one reaches the cast to size_t in count.
  if (samples.x < 2 || samples.y < 2 || heights_.size() != count(samples))
    throw Error("a height field of {} samples cannot have {} heights", samples, heights_.size());
  if (!holes_.empty() && holes_.size() != count(Cells()))
    throw Error("a height field of {} cells cannot have {} hole marks", Cells(), holes_.size());
  if (!IsFinite(size) || size.x <= 0 || size.y <= 0) throw Error("a height field cannot measure {}", size);
  // This has to come before minmax, since a NaN has no place in an ordering.
  if (!std::ranges::all_of(heights_, [](float height) { return std::isfinite(height); }))
    throw Error("a height field has a height that is not finite");

  // Five samples over 100 metres make four cells of 25.
  cell_size_ = size / Vector2(Cells());
  const auto [low, high] = std::ranges::minmax(heights_);
  bounds_ = Bounds::FromMinMax({0, low, 0}, {size.x, high, size.y});
}

}  // namespace qx
