/*
 * Publishes the math types to scripts: free functions as tables of statics, and shapes and curves
 * as classes. RegisterMath makes the registrations, and BindVector supplies the part that both
 * vector sizes have in common. Lambdas fix one signature where a name such as Lerp has several
 * overloads.
 */
#include "engine/lua/binder.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"

namespace qx {
namespace {

// Returns the module so that the caller can add to it, as is done for the functions that only
// Vector3 gets.
template <int N>
lua::Module BindVector(std::string_view name) {
  using Vector = VectorN<N>;
  return lua::Module(name)
      .Static("Dot", Dot<N>)
      .Static("Length", Length<N>)
      .Static("Distance", Distance<N>)
      .Static("Normalized", [](Vector v) { return Normalized(v); })
      .Static("Angle", [](Vector a, Vector b) { return Angle(a, b); })
      .Static("Lerp", [](Vector from, Vector to, float t) { return Lerp(from, to, t); });
}

}  // namespace

void RegisterMath() {
  BindVector<2>("Vector2");
  BindVector<3>("Vector3").Static("Cross", Cross).Static("Slerp", [](Vector3 from, Vector3 to, float t) {
    return Slerp(from, to, t);
  });

  // `Multiply` is entered twice, once to combine two rotations and once to turn a vector.
  lua::Module("Quaternion")
      .Static("Euler", [](float x, float y, float z) { return Euler(x, y, z); })
      .Static("EulerAngles", EulerAngles)
      .Static("AngleAxis", AngleAxis)
      .Static("FromToRotation", FromToRotation)
      .Static(
          "LookRotation",
          [](Vector3 forward, std::optional<Vector3> up) { return LookRotation(forward, up.value_or(kUp)); })
      .Static("Inverse", Inverse)
      .Static("Slerp", [](Quaternion from, Quaternion to, float t) { return Slerp(from, to, t); })
      .Static("Multiply", [](Quaternion a, Quaternion b) { return a * b; })
      .Static("Multiply", [](Quaternion rotation, Vector3 v) { return rotation * v; });

  lua::Module("Color").Static("Lerp", [](Color from, Color to, float t) { return Lerp(from, to, t); });

  // The constructor normalises the second vector, so PointAt measures real distance however long
  // the vector given was.
  lua::Class<Ray>("Ray").New<Vector3, Vector3>().Method("PointAt", &Ray::PointAt);
  lua::Class<Bounds>("Bounds")
      .New(&Bounds::FromSize)
      .Property("size", &Bounds::Size)
      .Method("Contains", &Bounds::Contains);
  lua::Class<Rect>("Rect")
      .New([](float x, float y, float width, float height) {
        // Braces fill the fields in the order they are declared in Rect, so reordering those would
        // change what scripts get.
        return Rect{x, y, width, height};
      })
      .Method("Contains", &Rect::Contains);
  // Neither this class nor Gradient is given a `New` here.
  lua::Class<Curve>("Curve").Method("Evaluate", &Curve::Evaluate);
  lua::Class<Gradient>("Gradient").Method("Evaluate", &Gradient::Evaluate);
}

}  // namespace qx
