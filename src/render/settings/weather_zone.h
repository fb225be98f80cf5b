#pragma once

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

// A place with weather of its own.
// TODO(weather): these only hold what tiles store; the sky has no weather to blend yet.
namespace qx {

class WeatherProfile : public DataAsset {};

class WeatherZone : public Component {
 public:
  Ref<WeatherProfile> profile;
  float blend_distance = 0;
  Color color;
};

}  // namespace qx
