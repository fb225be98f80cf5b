#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "render/settings/game_material_helper.h"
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
  // One that gives no place, as the server's own objects do, sways by where it is drawn.
  PropertyBlock nowhere;
  nowhere.SetVector("_WavingOffsetFactor", Vector4(0));
  EXPECT_TRUE(Draw({3, 0, 0}, 0.7f, {0, 0, 0, 1}, nowhere).pixels == tree.pixels);
}

TEST_F(VegetationShader, ATuftSwaysByThePhaseTheFillGaveIt) {
  camera_.Object().SetPosition({0, 4, -14});
  bark_->SetKeyword("_GRASS", true);
  // The fill has put the wind's time into the phase, in x; the material's time must not count again.
  const auto tuft = [&](float phase, float time) { return Draw(kZero, time, {phase, 0, 1, 0}, {}).pixels; };
  EXPECT_TRUE(tuft(0.3f, 0) == tuft(0.3f, 1.5f));
  EXPECT_FALSE(tuft(0.3f, 0) == tuft(1.8f, 0));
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

TEST_F(VegetationShader, WithADepthPrepassEveryKindLooksAsItDoesWithout) {
  camera_.Object().SetPosition({0, 4, -14});
  // Opaque on its left half and clear on its right, so that a cut-out post shows only half its faces.
  const auto half_clear = MakeAsset<Texture>(2, 1, Color32{255, 255, 255, 255});
  half_clear->Pixels().At(1, 0) = Color32{255, 255, 255, 0};
  half_clear->filter = TextureFilter::Point;
  const struct {
    const char* what;
    std::vector<const char*> keywords;
    Vector4 payload;
  } cases[] = {{"a swaying tree", {"_VEGETATION_WAVING"}, {0, 0, 0, 1}},
               {"a cut-out tree", {"_ALPHATEST_ON"}, {0, 0, 0, 1}},
               {"a fading tree", {}, {0, 0, 0, 0.5f}},
               {"grass", {"_GRASS", "_VEGETATION_WAVING"}, {0.3f, 0, 1, 0}}};
  for (const auto& [what, keywords, payload] : cases) {
    bark_ = Painted(kPureGreen, "vegetation");
    for (const char* keyword : keywords) bark_->SetKeyword(keyword, true);
    if (std::string_view(what) == "a cut-out tree") bark_->SetTexture(kTextureProperty, half_clear);
    const Image without = Draw(kZero, 0.7f, payload, {});
    GameMaterialHelper::SetMaterialZWriteZTest(bark_, true);
    ASSERT_EQ(bark_->GetFloat("_ZTest"), 3) << what;
    EXPECT_GT(GreenPixels(Draw(kZero, 0.7f, payload, {})), 50) << what;
    EXPECT_TRUE(picture_.pixels == without.pixels) << what;
  }
}

TEST_F(VegetationShader, ShadowsAreSoftOnlyWhereTheMaterialAsksForThem) {
  // A post whose shadow falls across a wall of the vegetation shader, in a sun that asks for soft shadows.
  camera_.Object().SetPosition({0, 2, -10});
  Environment::Current().ambient_sky = {0.2f, 0.2f, 0.2f};
  auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.Object().SetRotation(LookRotation({0.5f, -0.3f, 1}));
  Graphics::Quality().shadow_cascades = 1;
  Graphics::Quality().shadow_distance = 30;
  Put(Primitive::Cube, {-1, 2, -3}, 1, Painted(kWhite, "lit"));
  MeshRenderer& wall = Put(Primitive::Cube, {0, 2, 2}, 1, bark_);
  wall.Object().SetLocalScale({12, 6, 0.5f});
  for (const bool asks : {false, true}) {
    bark_->SetKeyword("_SHADOWS_SOFT_ON", asks);
    sun.shadows = LightShadows::Hard;
    Shoot();
    const Image hard = picture_;
    sun.shadows = LightShadows::Soft;
    Shoot();
    EXPECT_EQ(picture_.pixels != hard.pixels, asks) << asks;
  }
}

TEST_F(VegetationShader, AVolumeHidesTheMoreTheStrongerItIsAndAllFromHalfStrength) {
  camera_.Object().SetPosition({0, 4, -14});
  ShaderGlobals().SetVector("_EliminateVolumeCoord", {0.1f, 0.1f, 0.5f, 0.5f});
  ShaderGlobals().SetVector("_BlockEliminateVolumeCoord", {0.002f, 0.002f, 0.5f, 0.5f});
  const struct {
    bool grass;
    float strength, least, most;  // The share of the post that shows, of what shows without a volume.
  } cases[] = {{false, 0, 1, 1}, {false, 0.25f, 0.3f, 0.7f}, {false, 0.5f, 0, 0}, {false, 1, 0, 0},
               {true, 0, 1, 1},  {true, 0.25f, 0.3f, 0.7f},  {true, 0.5f, 0, 0},  {true, 1, 0, 0}};
  for (const auto& [grass, strength, least, most] : cases) {
    bark_->SetKeyword("_GRASS", grass);
    bark_->SetKeyword("_VEGETATION_ELIMINATE_ON", false);
    const Vector4 payload = grass ? Vector4(0, 0, 1, 0) : Vector4(0, 0, 0, 1);
    const float whole = static_cast<float>(GreenPixels(Draw(kZero, 0, payload, {})));
    // Grass reads the red channel, trees and objects the green.
    const auto level = static_cast<uint8_t>(strength * 255 + 0.5f);
    ShaderGlobals().SetTexture("_EliminateTexture", MakeAsset<Texture>(4, 4, Color32{level, level, 0, 255}));
    bark_->SetKeyword("_VEGETATION_ELIMINATE_ON", true);
    const float share = static_cast<float>(GreenPixels(Draw(kZero, 0, payload, {}))) / whole;
    EXPECT_GE(share, least - 0.01f) << grass << " " << strength;
    EXPECT_LE(share, most + 0.01f) << grass << " " << strength;
  }
}

TEST_F(VegetationShader, TheCutoffTestsTheAlphaThatTheSliceHasPainted) {
  bark_->SetTexture("_DiffuseArryTex", MakeAsset<TextureArray>(std::vector<Ref<Texture>>{
                                           MakeAsset<Texture>(4, 4, Color32{255, 255, 255, 255}),
                                           MakeAsset<Texture>(4, 4, Color32{255, 255, 255, 0})}));
  bark_->SetKeyword("_VEGETATION_WAVING", false);
  bark_->SetKeyword("_ALPHATEST_ON", true);
  for (const float slice : {0.0f, 1.0f}) {
    PropertyBlock block;
    block.SetVector("_TextureIndex", {slice, slice, 0, 0});
    EXPECT_EQ(GreenPixels(Draw(kZero, 0, {0, 0, 0, 1}, block)) > 100, slice == 0) << slice;
  }
}

TEST_F(VegetationShader, ATreeThatAsksForItBendsAwayFromThePlayerNearItsFoot) {
  camera_.Object().SetPosition({0, 4, -14});
  bark_->SetKeyword("_VEGETATION_WAVING", false);
  PropertyBlock block;
  block.SetVector("_PlayerGrassParameters", {3, 1, 1, 0});  // 3 m about the player, and he moves.
  const struct {
    const char* what;
    bool interacts;
    float player_x;
    bool bends;
  } cases[] = {{"half a metre from its foot", true, -0.5f, true},
               {"beyond the radius", true, -4, false},
               {"an asset that does not ask", false, -0.5f, false}};
  for (const auto& [what, interacts, player_x, bends] : cases) {
    bark_->SetKeyword("_GRASS_INTERACT_OFF", !interacts);
    ShaderGlobals().SetVector("_PlayerPosition", {player_x, 0.5f, 0, 0});
    Draw(kZero, 0, {0, 0, 0, 1}, block);
    // Near its top a bent post has left its upright place.
    EXPECT_EQ(PixelAt({0.75f, 7.5f, -0.25f}).g > 40, bends) << what;
    EXPECT_EQ(PixelAt({-0.15f, 7.5f, -0.25f}).g > 40, !bends) << what;
    EXPECT_GT(PixelAt({0, 0.2f, -0.25f}).g, 40) << what << ": its foot stays";
  }
}

}  // namespace
}  // namespace qx
