/*
 * Works out where the sun stands from the time of day, and from its height the colours of the
 * light and the surroundings. LateUpdate moves the clock on and then calls Apply, which blends two
 * neighbouring rows of kLooks and writes the result to the object's Light and to
 * Environment::Current(). Overcast is laid over that blend, so the time of day and the cloud cover
 * that were set stay untouched.
 */
#include "engine/graphics/sky.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr float kHoursInDay = 24;
constexpr float kNoonElevation = 58;  // Degrees.

// The look of the sky when the sun stands at a height, which is the sine of its elevation.
struct Look {
  float height;
  Color light, zenith, horizon, ambient_sky, ambient_ground, clouds;
};

// The light is out at -0.04, where the moon takes over from the sun.
// clang-format off
constexpr Look kLooks[] = {
    {-0.25f, {0.17f, 0.21f, 0.32f}, {0.02f, 0.03f, 0.10f}, {0.07f, 0.10f, 0.19f}, {0.19f, 0.23f, 0.36f}, {0.11f, 0.13f, 0.20f}, {0.12f, 0.15f, 0.24f}},
    {-0.04f, {0.00f, 0.00f, 0.00f}, {0.12f, 0.16f, 0.36f}, {0.62f, 0.40f, 0.38f}, {0.37f, 0.35f, 0.47f}, {0.22f, 0.19f, 0.23f}, {0.66f, 0.40f, 0.42f}},
    {0.08f, {0.80f, 0.46f, 0.22f}, {0.24f, 0.35f, 0.62f}, {0.96f, 0.69f, 0.48f}, {0.47f, 0.45f, 0.55f}, {0.30f, 0.25f, 0.24f}, {1.00f, 0.76f, 0.62f}},
    {0.35f, {0.70f, 0.61f, 0.45f}, {0.25f, 0.48f, 0.84f}, {0.78f, 0.84f, 0.89f}, {0.50f, 0.56f, 0.68f}, {0.37f, 0.35f, 0.31f}, {1.00f, 0.98f, 0.95f}},
    {0.85f, {0.62f, 0.57f, 0.46f}, {0.22f, 0.48f, 0.89f}, {0.73f, 0.85f, 0.95f}, {0.52f, 0.58f, 0.70f}, {0.40f, 0.39f, 0.34f}, {1.00f, 1.00f, 1.00f}}};
// clang-format on
constexpr float kDuskHeight = kLooks[1].height;
// Under full rain cloud: what is left of the sun's light, and how far the sky and the clouds turn grey.
constexpr float kOvercastSunlight = 0.3f, kOvercastGrey = 0.8f, kOvercastCloudShade = 0.6f;

// The weights add up to 1, so greys and white keep their brightness; alpha is kept as well.
Color Greyed(const Color& color, float amount) {
  const float grey = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
  return Lerp(color, Color(grey, grey, grey, color.a), amount);
}

}  // namespace

QX_TYPE(Sky, Component) {
  type.Field("timeOfDay", &Sky::time_of_day).Field("dayLength", &Sky::day_length);
  type.Field("noonHeading", &Sky::noon_heading).Field("cloudCover", &Sky::cloud_cover);
  type.Field("fogStart", &Sky::fog_start).Field("fogEnd", &Sky::fog_end);
}

// The last in the list is the latest enabled until one leaves, since Delist fills the gap with the
// last.
Handle<Sky> Sky::Current() { return All().empty() ? nullptr : All().back(); }

// The sun circles by 15 degrees an hour, on a plane tilted to the noon elevation. Its height is 0
// at 6 and 18 hours and about 0.85 at noon.
Vector3 Sky::ToSun() const {
  const float past_noon = (time_of_day / kHoursInDay - 0.5f) * 360;
  return Euler(-kNoonElevation, noon_heading, 0) * (Euler(0, past_noon, 0) * kForward);
}

// Runs from 0 at a height of -0.25 to 1 at 0.35; a height of 0.05 gives 0.5.
float Sky::Daylight() const { return InverseLerp(kLooks[0].height, kLooks[3].height, ToSun().y); }

void Sky::OnEnable() {
  Enlist();
  // Apply does nothing without a light, so one is added first. A light that is there already keeps
  // its shadow setting.
  if (!Object().GetComponent<Light>()) Object().AddComponent<Light>().shadows = LightShadows::Hard;
  Apply();
}

void Sky::OnDisable() {
  Delist();
  if (All().empty()) Environment::Current() = {};
}

void Sky::LateUpdate() {
  if (time_goes && day_length > 0)
    time_of_day = Repeat(time_of_day + Time::Delta() * kHoursInDay / day_length, kHoursInDay);
  Apply();
}

void Sky::SetOvercast(float amount) {
  amount = Clamp01(amount);
  if (amount == overcast_) return;
  overcast_ = amount;
  Apply();
}

void Sky::Apply() {
  const Handle<Light> light = Object().GetComponent<Light>();
  // An amount set by SetOvercast while this is not running is still stored, and takes effect with
  // the next Apply that gets past here.
  if (!light || !IsRunning()) return;
  const Vector3 to_sun = ToSun();
  // The search leaves out the first and last rows, so both neighbours exist whatever the height:
  // above the last row but one, it ends on the last. A height of 0.2 falls between 0.08 and 0.35,
  // a share of about 0.44.
  const Look* later = std::find_if(kLooks + 1, std::end(kLooks) - 1,
                                   [&](const Look& look) { return look.height >= to_sun.y; });
  const Look* earlier = later - 1;
  const auto blend = [&](Color Look::*color) {
    return Lerp(earlier->*color, later->*color, InverseLerp(earlier->height, later->height, to_sun.y));
  };

  // From dusk height down, the light comes from the point opposite the sun. It is black at that
  // height, so the jump does not show.
  Object().SetRotation(LookRotation(to_sun.y > kDuskHeight ? -to_sun : to_sun));
  light->type = LightType::Directional;
  light->color = blend(&Look::light) * Lerp(1.0f, kOvercastSunlight, overcast_);
  const float grey = kOvercastGrey * overcast_;
  Environment::Current() = {
      .ambient_sky = Greyed(blend(&Look::ambient_sky), grey * 0.5f),
      .ambient_ground = blend(&Look::ambient_ground),
      .zenith = Greyed(blend(&Look::zenith), grey),
      .horizon = Greyed(blend(&Look::horizon), grey),
      .cloud_color = Greyed(blend(&Look::clouds), grey) * Lerp(1.0f, kOvercastCloudShade, overcast_),
      .cloud_cover = Lerp(cloud_cover, 1.0f, overcast_),
      .stars = InverseLerp(kDuskHeight, kLooks[0].height, to_sun.y),
      .fog = true,
      .fog_start = fog_start,
      .fog_end = fog_end};
}

}  // namespace qx
