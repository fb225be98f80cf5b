#include "render/settings/weather_zone.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(WeatherProfile, DataAsset) {}

}  // namespace qx
