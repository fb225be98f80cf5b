/*
 * Lets a test place primitives before a camera of its own, step the engine, capture the screen and
 * read the pixel where a point of the world falls. Colours are compared by a matcher that allows
 * small differences. Shoot comes before PixelAt, which reads the last picture taken.
 */
#pragma once

#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/scene/scene_object.h"
#include "tests/support/engine_test.h"

namespace qx {

constexpr Color kPureRed{1, 0, 0}, kPureGreen{0, 1, 0}, kPureBlue{0, 0, 1};

inline void PrintTo(const Color32& c, std::ostream* out) {
  *out << fmt::format("({} {} {} {})", c.r, c.g, c.b, c.a);
}

// The bound is on the distance over the three components together: one off by 0.04 passes, two off
// by 0.04 each give 0.057 and fail.
MATCHER_P(LooksLike, color, fmt::format("looks like {}", color.ToVector())) {
  return Distance(Vector3(arg.ToColor().ToVector()), Vector3(color.ToVector())) < 0.05f;
}

// A small screen, and a camera ten metres before the origin that looks along +z at a black background.
class GraphicsTest : public EngineTest {
 protected:
  GraphicsTest() {
    Screen::Resize(160, 120);
    camera_.Object().SetPosition({0, 0, -10});
    camera_.clear = ClearMode::Color;
    camera_.background = kBlack;
  }

  static Ref<Material> Painted(const Color& color, std::string_view shader = "unlit") {
    const Ref<Material> material = MakeAsset<Material>(Shader::BuiltIn(shader));
    material->SetColor(kColorProperty, color);
    return material;
  }

  static MeshRenderer& Put(Primitive shape, const Vector3& position, float size, Ref<Material> material) {
    MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(shape), std::move(material));
    renderer.Object().SetLocalPose(position, kIdentity, Vector3(size));
    return renderer;
  }

  void Shoot() {
    Step();
    picture_ = Graphics::Capture();
  }

  // The camera must stand as it did in Shoot, or the point is projected to another pixel than the
  // one that shows it.
  Color32 PixelAt(const Vector3& world) const {
    const Vector3 point = camera_.WorldToScreenPoint(world);
    return picture_.At(FloorToInt(point.x), FloorToInt(point.y));
  }

  Camera& camera_ = SceneObject::Create("Camera").AddComponent<Camera>();
  Image picture_;
};

}  // namespace qx
