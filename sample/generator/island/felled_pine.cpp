// What a pine breaks into when it is felled: a stump that stays, the trunk with its lower crown, which falls
// away from the woodcutter, and the top of the crown, which tumbles down on its own and never blocks. The
// pieces match the finest level of the drawn pine, so that the swap cannot be seen.
#include "core/game_layer.h"
#include "sample/generator/generator.h"
#include "sample/generator/island.h"
#include "sample/generator/shapes.h"

namespace qx::island {

using namespace sample;
namespace {

constexpr Color kBark{0.36f, 0.25f, 0.16f}, kLeaves{0.2f, 0.42f, 0.17f}, kDarkLeaves{0.16f, 0.34f, 0.15f};
constexpr Color kWood{0.78f, 0.64f, 0.42f};  // Where the trunk was cut.
constexpr float kCut = 0.6f;                 // The stump's height.
constexpr const char* kModel = "Vegetation/PineBroken.glb";

// The trunk from `from` to `to`, between the radii of the drawn pine's, which tapers from 0.24 to 0.16 over 2
// m.
void Trunk(Shapes& shapes, float from, float to) {
  const auto radius = [](float height) { return 0.24f - 0.04f * std::max(height, 0.0f); };
  shapes.Paint(kBark).Taper({0, from, 0}, {0, to, 0}, radius(from), radius(to), 6);
}

// Cone i of the drawn pine's three.
void Cone(Shapes& shapes, int i) {
  const float t = static_cast<float>(i) / 3;
  shapes.Paint(i % 2 ? kDarkLeaves : kLeaves)
      .Taper({0, 1.2f + 5 * t, 0}, {0, 1.2f + 5 * t + 7.0f / 3 + 0.8f, 0}, 1.7f - 1.1f * t, 0, 7);
}

Json Piece(const char* name, const char* tag, const char* mesh, bool falls, float mass) {
  Json::Array components{
      Json::Object{
          {"type", "MeshRenderer"}, {"mesh", fmt::format("{}#{}", kModel, mesh)}, {"shadows", "Off"}},
      Json::Object{{"type", "MeshCollider"}, {"mesh", fmt::format("{}#{}", kModel, mesh)}, {"convex", true}}};
  if (falls) {
    components.push_back(Json::Object{{"type", "RigidBody"}, {"mass", mass}, {"isKinematic", true}});
  }
  return Json::Object{{"name", name},
                      {"tag", tag},
                      {"layer", GameLayer::LAYER_TREE},
                      {"active", false},
                      {"components", std::move(components)}};
}

const Generator kFelledPine([](const Output& out) {
  Shapes stump, trunk, top;
  Trunk(stump, -0.2f, kCut);
  stump.Paint(kWood).Taper({0, kCut, 0}, {0, kCut + 0.01f, 0}, 0.21f, 0.2f, 6);
  Trunk(trunk, kCut, 2);
  Cone(trunk, 0);
  Cone(trunk, 1);
  Cone(top, 2);
  out.Write(kModel, EncodeMeshes({stump.ToMesh("Stump"), trunk.ToMesh("Trunk"), top.ToMesh("Top")}));

  out.WriteJson(
      "Vegetation/PineBroken.template.json",
      Json::Object{{"name", "PineBroken"},
                   {"layer", GameLayer::LAYER_TREE},
                   {"children", Json::Array{Piece("Stump", GameTag::TAG_CHUNK_BASE, "Stump", false, 0),
                                            Piece("Trunk", GameTag::TAG_CHUNK_MAIN, "Trunk", true, 40),
                                            Piece("Top", GameTag::TAG_CHUNK_TOP, "Top", true, 10)}}});
});

}  // namespace
}  // namespace qx::island
