/*
 * Registers the greatest distance and the scale curve as fields of the settings component.
 */
#include "audio_fx/life_bar_scale.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(InteractiveEffectLifeBarScale, Component) {
  type.Field("MaxDistance", &InteractiveEffectLifeBarScale::MaxDistance);
  type.Field("ScaleCurve", &InteractiveEffectLifeBarScale::ScaleCurve);
}

}  // namespace qx
