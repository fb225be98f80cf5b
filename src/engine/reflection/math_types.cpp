/*
 * Registers the plain value types of the maths library, with their fields and enumerator names,
 * while the program's statics are initialised. Each field is kept as a name and an offset into the
 * object, so the quoted names are what content refers to, and changing one cuts off data that uses
 * the old name.
 */
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/reflection/declare.h"

namespace qx {

// With no base listed, Register adds none.
QX_TYPE(Color32) {
  type.Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a);
}

QX_TYPE(Ray) { type.Field("origin", &Ray::origin).Field("direction", &Ray::direction); }

QX_TYPE(Plane) { type.Field("normal", &Plane::normal).Field("distance", &Plane::distance); }

QX_TYPE(Bounds) { type.Field("center", &Bounds::center).Field("extents", &Bounds::extents); }

QX_TYPE(Rect) {
  type.Field("x", &Rect::x).Field("y", &Rect::y);
  type.Field("width", &Rect::width).Field("height", &Rect::height);
}

// Names are matched to values by this list alone; a new enumerator has no name until it is added
// here.
QX_ENUM(WrapMode, {"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong},
        {"Default", WrapMode::Default}, {"ClampForever", WrapMode::ClampForever});

QX_ENUM(WeightedMode, {"None", WeightedMode::None}, {"In", WeightedMode::In}, {"Out", WeightedMode::Out},
        {"Both", WeightedMode::Both});

QX_TYPE(Keyframe) {
  type.Field("time", &Keyframe::time).Field("value", &Keyframe::value);
  type.Field("inTangent", &Keyframe::in_tangent).Field("outTangent", &Keyframe::out_tangent);
  type.Field("inWeight", &Keyframe::in_weight).Field("outWeight", &Keyframe::out_weight);
  // The stored name differs from the member's, which is harmless because only the member's offset
  // is recorded.
  type.Field("weightedMode", &Keyframe::weighted);
}

QX_TYPE(Curve) {
  type.Field("keys", &Curve::keys).Field("preWrap", &Curve::pre_wrap).Field("postWrap", &Curve::post_wrap);
}

QX_ENUM(Gradient::Mode, {"Blend", Gradient::Mode::Blend}, {"Fixed", Gradient::Mode::Fixed});

QX_TYPE(Gradient::ColorKey) {
  type.Field("color", &Gradient::ColorKey::color).Field("time", &Gradient::ColorKey::time);
}

QX_TYPE(Gradient::AlphaKey) {
  type.Field("alpha", &Gradient::AlphaKey::alpha).Field("time", &Gradient::AlphaKey::time);
}

QX_TYPE(Gradient) {
  type.Field("colorKeys", &Gradient::color_keys).Field("alphaKeys", &Gradient::alpha_keys);
  type.Field("mode", &Gradient::mode);
}

}  // namespace qx
