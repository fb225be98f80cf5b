// White shapes for the user interface to tint, on the one sheet of the atlas "GUI/Shapes.asset.json".

#include "engine/graphics/image.h"
#include "sample/generator/generator.h"

namespace qx::sample {
namespace {

// Shapes are signed distances, negative inside, over a square that runs from -1 to 1.
float Stroke(Vector2 p, std::initializer_list<Vector2> points, float radius) {
  // The outline of a polyline drawn with a round pen: the distance to the nearest segment, less
  // the pen's radius. Needs at least two points, and neighbouring points must differ, or the
  // division by SqrLength has a zero divisor.
  float nearest = kInfinity;
  for (const Vector2* from = points.begin(); from + 1 != points.end(); ++from) {
    const Vector2 along = from[1] - *from;
    nearest = std::min(nearest, Distance(p, Lerp(*from, from[1], Dot(p - *from, along) / SqrLength(along))));
  }
  return nearest - radius;
}

// A square reaching 0.5 from the centre, grown by 0.5, so its edges lie at 1 and its corners have
// radius 0.5. On a 64-pixel side that radius is 16 pixels, within the 20-pixel border of the
// sliced shapes.
float RoundedBox(Vector2 p) { return Length(glm::max(glm::abs(p) - 0.5f, Vector2(0))) - 0.5f; }
float Chevron(Vector2 p) { return Stroke(p, {{-0.55f, -0.25f}, {0, 0.3f}, {0.55f, -0.25f}}, 0.11f); }

// A stick figure, from its head and its limbs.
float Figure(Vector2 p, Vector2 head, std::initializer_list<std::initializer_list<Vector2>> limbs) {
  // The minimum of signed distances is the union of the shapes, so head and limbs merge without
  // inner edges.
  float distance = Distance(p, head) - 0.17f;
  for (const auto& limb : limbs) distance = std::min(distance, Stroke(p, limb, 0.095f));
  return distance;
}

// Limbs join by repeating a point: the second starts on the first's {0.15, 0.38}, and the third on
// the second's {-0.08, -0.12}. Move such a point in both lists.
float Runner(Vector2 p) {
  return Figure(p, {0.33f, 0.72f},
                {{{-0.5f, 0.2f}, {-0.25f, 0.42f}, {0.15f, 0.38f}, {0.38f, 0.1f}, {0.68f, 0.18f}},
                 {{0.15f, 0.38f}, {-0.08f, -0.12f}, {0.3f, -0.38f}, {0.18f, -0.82f}},
                 {{-0.08f, -0.12f}, {-0.3f, -0.48f}, {-0.74f, -0.5f}}});
}

float Jumper(Vector2 p) {
  return Figure(p, {0.05f, 0.7f},
                {{{-0.58f, 0.66f}, {-0.36f, 0.38f}, {0, 0.32f}, {0.4f, 0.36f}, {0.64f, 0.66f}},
                 {{0, 0.32f}, {-0.04f, -0.16f}, {0.4f, -0.12f}, {0.32f, -0.52f}},
                 {{-0.04f, -0.16f}, {-0.2f, -0.52f}, {-0.5f, -0.8f}}});
}

float Croucher(Vector2 p) {
  return Figure(p, {0.22f, 0.54f},
                {{{0.02f, 0.22f}, {0.3f, 0}, {0.62f, 0.08f}},
                 {{0.02f, 0.22f}, {-0.36f, -0.3f}, {0.2f, -0.3f}, {-0.06f, -0.72f}, {0.22f, -0.72f}}});
}

struct Shape {
  const char* name;
  int side;    // Pixels.
  int border;  // For slicing.
  float (*distance)(Vector2);
};

// Taking abs(d) - w turns an outline into a band of half-width w: the ring covers radii 0.95 to
// 0.99. The frame shifts the distance by 0.04 first, so its band lies wholly inside the panel's
// edge.
constexpr Shape kShapes[] = {
    {"Circle", 256, 0, [](Vector2 p) { return Length(p) - 0.99f; }},
    {"Ring", 256, 0, [](Vector2 p) { return std::abs(Length(p) - 0.97f) - 0.02f; }},
    {"Panel", 64, 20, RoundedBox},
    {"Frame", 64, 20, [](Vector2 p) { return std::abs(RoundedBox(p) + 0.04f) - 0.04f; }},
    {"Chevron", 96, 0, Chevron},
    {"Eye", 96, 0,
     [](Vector2 p) {
       // The lids bound the overlap of two unit circles centred at y = -0.5 and 0.5, a lens that
       // reaches 0.5 up and down and about 0.87 to each side.
       const float lids = Length(Vector2(p.x, std::abs(p.y) + 0.5f)) - 1;
       return std::min(std::abs(lids) - 0.07f, Length(p) - 0.26f);
     }},
    {"Run", 128, 0, Runner},
    {"Jump", 128, 0, Jumper},
    {"Crouch", 128, 0, Croucher},
};

// Wide enough that the smaller mipmaps keep the shapes apart.
constexpr int kGap = 16;

void Draw(Image& sheet, const Shape& shape, int left) {
  const float half = static_cast<float>(shape.side) / 2;
  for (int y = 0; y < shape.side; ++y) {
    for (int x = 0; x < shape.side; ++x) {
      // Sampled at the pixel's centre; multiplying by half turns the distance from shape units
      // into pixels.
      const float pixels_outside = shape.distance((Vector2(x, y) + 0.5f) / half - 1.0f) * half;
      // The edge fades over one pixel: half a pixel inside is opaque, on the edge about half, half
      // a pixel outside clear. Only alpha is written, so the colour stays the sheet's white.
      sheet.At(left + x, kGap + y).a = RoundToInt<uint8_t>(Clamp01(0.5f - pixels_outside) * 255);
    }
  }
}

const Generator kUiSprites([](const Output& out) {
  Vector2Int size(kGap);
  // The shapes stand in one row with a gap around each, which makes this sheet 1376 by 288 pixels.
  // The loop below must advance by the same steps.
  for (const Shape& shape : kShapes)
    size = {size.x + shape.side + kGap, std::max(size.y, shape.side + 2 * kGap)};

  Image sheet(size.x, size.y, {255, 255, 255, 0});
  Json sprites;
  int left = kGap;
  for (const Shape& shape : kShapes) {
    Draw(sheet, shape, left);
    const Json rect = Json::Object{{"x", left}, {"y", kGap}, {"width", shape.side}, {"height", shape.side}};
    sprites.Set(shape.name, Json::Object{{"rect", rect}, {"border", Json::Array(4, Json(shape.border))}});
    // Each also as a sprite of its own, for what loads sprites by address, such as the map's markers.
    out.WriteJson(fmt::format("GUI/Shapes/{}.sprite.json", shape.name),
                  Json::Object{{"texture", "GUI/Shapes.png"}, {"rect", rect}});
    left += shape.side + kGap;
  }
  out.Write("GUI/Shapes.png", sheet.EncodePng());
  out.WriteJson("GUI/Shapes.asset.json",
                Json::Object{{"type", "SpriteAtlas"}, {"texture", "GUI/Shapes.png"}, {"sprites", sprites}});
});

}  // namespace
}  // namespace qx::sample
