#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics_support.h"

namespace qx {
namespace {

// A post half a metre across and a metre high, whose foot is its origin.
Ref<Mesh> Post() {
  MeshData post = *Mesh::Of(Primitive::Cube);
  for (Vector3& corner : post.positions) corner = Vector3(corner.x * 0.5f, corner.y + 0.5f, corner.z * 0.5f);
  return MakeAsset<Mesh>(std::move(post));
}

int GreenPixels(const Image& image) {
  return static_cast<int>(std::ranges::count_if(image.pixels, [](Color32 c) { return c.g > 40; }));
}

// A green post 8 m high in the wind along +x, drawn as one instance of a tree.
class VegetationShader : public GraphicsTest {
 protected:
  VegetationShader() {
    ShaderGlobals().SetVector("_WindDirection", {1, 0, 0, 1});
    bark_->SetKeyword("_VEGETATION_WAVING", true);
    bark_->SetKeyword("_VEGETATION_WAVING_FAST", true);
  }

  // At the wind's time `time`, with row 3 of the matrix as the batcher fills it.
  Image Draw(const Vector3& at, float time, const Vector4& payload, const PropertyBlock& block) {
    bark_->SetVector("_MotionParameters", {1, 1, time, 2});
    Matrix4 matrix = Compose(at, kIdentity, Vector3(1, 8, 1));
    for (int i = 0; i < 4; ++i) matrix[i].w = payload[i];
    Graphics::DrawInstanced(post_, bark_, std::span(&matrix, 1), {.block = &block});
    Shoot();
    return picture_;
  }

  Ref<Material> bark_ = Painted(kPureGreen, "vegetation");
  Ref<Mesh> post_ = Post();
};

TEST_F(VegetationShader, TreesSwayNearThePlayerAndStandStillPastTheirNearDistance) {
  // Measured from the player, who stands 25 m ahead of the camera; his position is published half a metre up.
  camera_.Object().SetPosition({0, 4, -10});
  ShaderGlobals().SetVector("_PlayerPosition", {0, 0.5f, 15, 0});
  PropertyBlock block;
  block.SetVector("_WaveAndDistance", {20 * 20, 2.0f / (20 * 20), 5, 0});  // Near at 20 m.
  const struct {
    float z;
    bool sways;
  } cases[] = {{0, true}, {25, true}, {40, false}};
  for (const auto& [z, sways] : cases) {
    const Vector4 payload(0, 0, z, 1);
    EXPECT_EQ(Draw({0, 0, z}, 0, payload, block).pixels != Draw({0, 0, z}, 1.5f, payload, block).pixels,
              sways)
        << z;
  }
}

TEST_F(VegetationShader, AnObjectThatStandsInForATreeSwaysInStepWithIt) {
  camera_.Object().SetPosition({0, 4, -10});
  const Vector3 center(1000, 0, 2000);  // The server's place of the client origin.
  ShaderGlobals().SetVector("_GloablWorldCenter", Vector4(center, 0));
  // The batcher gives a tree its server position in row 3; an object that stands in for it is given its
  // client position instead.
  PropertyBlock batched, standing_in;
  batched.SetVector("_WavingOffsetFactor", {0, 0, 0, 1});
  standing_in.SetVector("_WavingOffsetFactor", {3, 0, 0, 0});
  const Image tree = Draw({3, 0, 0}, 0.7f, Vector4(center + Vector3(3, 0, 0), 1), batched);
  EXPECT_GT(GreenPixels(tree), 100) << "something to compare";
  EXPECT_TRUE(Draw({3, 0, 0}, 0.7f, {0, 0, 0, 1}, standing_in).pixels == tree.pixels);
}

TEST_F(VegetationShader, TreesArePaintedFromTheSliceOfTheirTextureIndex) {
  bark_->SetTexture("_DiffuseArryTex", MakeAsset<TextureArray>(std::vector<Ref<Texture>>{
                                           MakeAsset<Texture>(4, 4, Color32{255, 0, 0, 255}),
                                           MakeAsset<Texture>(4, 4, Color32{0, 0, 255, 255})}));
  bark_->SetColor(kColorProperty, kWhite);
  bark_->SetKeyword("_VEGETATION_WAVING", false);
  for (const float slice : {0.0f, 1.0f}) {
    PropertyBlock block;
    block.SetVector("_TextureIndex", {slice, slice, 0, 0});
    Draw(kZero, 0, {0, 0, 0, 1}, block);
    const Color32 seen = PixelAt({0, 1, -0.25f});
    EXPECT_EQ(seen.r > seen.b, slice == 0) << slice;
  }
}

TEST_F(VegetationShader, LeavesTakeTheLightAsOneRoundBodyAndLetTheSunThrough) {
  bark_->SetKeyword("_VEGETATION_WAVING", false);
  Environment::Current().ambient_intensity = 0.2f;
  Light& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  // The face that the camera sees looks away from the sun behind the post, and aside from one overhead.
  const struct {
    const char* what;
    Vector3 rays;
    Vector4 sphere, light;
  } cases[] = {{"a ball's normals look up", Vector3(0, -1, 0.01f), {0, 1, 0, 0}, Vector4(0)},
               {"the sun shines through", -kForward, Vector4(0), {0, 0, 0, 1}}};
  for (const auto& [what, rays, sphere, light] : cases) {
    sun.Object().SetRotation(LookRotation(rays));
    PropertyBlock block;
    Draw(kZero, 0, {0, 0, 0, 1}, block);
    const int unlit = PixelAt({0, 4, -0.25f}).g;
    block.SetVector("_SphereNormalFactor", sphere);
    block.SetVector("_LocalSphereLightMinMax", light);
    Draw(kZero, 0, {0, 0, 0, 1}, block);
    EXPECT_GT(PixelAt({0, 4, -0.25f}).g, unlit + 20) << what;
  }
}

TEST_F(VegetationShader, TreesAreTakenAwayOnlyWithinTheBoxOfTheVolumesThatHideThem) {
  bark_->SetKeyword("_VEGETATION_WAVING", false);
  bark_->SetKeyword("_VEGETATION_ELIMINATE_ON", true);
  camera_.Object().SetPosition({0, 4, -14});
  // The texture hides trees over the 10 m about the origin.
  ShaderGlobals().SetTexture("_EliminateTexture", MakeAsset<Texture>(4, 4, Color32{0, 255, 0, 255}));
  ShaderGlobals().SetVector("_EliminateVolumeCoord", {0.1f, 0.1f, 0.5f, 0.5f});
  const struct {
    float x, block;  // Where the tree stands, and how far the box of the block grid reaches.
    bool shown;
  } cases[] = {{0, 500, false}, {3, 500, false}, {0, 4, false}, {3, 4, true}, {6, 500, true}};
  for (const auto& [x, block, shown] : cases) {
    ShaderGlobals().SetVector("_BlockEliminateVolumeCoord", {1 / block, 1 / block, 0.5f, 0.5f});
    EXPECT_EQ(GreenPixels(Draw({x, 0, 0}, 0, {0, 0, 0, 1}, {})) > 100, shown) << x << " " << block;
  }
}

}  // namespace
}  // namespace qx
