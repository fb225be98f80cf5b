#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "engine/graphics/light.h"
#include "engine/graphics/model.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/ribbons.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/terrain.h"
#include "tests/engine/graphics_support.h"
#include "tests/support/allocations.h"

namespace qx {
namespace {

// A red cube at x = 1 that is shared 3 to 1 between two bones, and that a blend shape lifts by 2.
Bytes MakeFigure() {
  MeshData data = *Mesh::Of(Primitive::Cube);
  for (Vector3& position : data.positions) position.x += 1;
  data.bone_weights.assign(data.VertexCount(), {{1, 0}, {0.75f, 0.25f, 0, 0}});
  data.bind_poses = {Matrix4(1), Compose({-1, 0, 0}, kIdentity, kOne)};
  data.blend_shapes = {{"Lift", std::vector(data.VertexCount(), kUp * 2.0f), {}}};
  const auto skin = MakeAsset<Material>(Shader::BuiltIn("lit"));
  skin->SetColor(kColorProperty, kBlack);
  skin->SetColor("_EmissionColor", kPureRed);
  Model model;
  model.nodes = {{.name = "Hip"},
                 {.name = "Arm", .parent = 0, .position = kRight},
                 {.name = "Body", .mesh = MakeAsset<Mesh>(data), .materials = {skin}, .bones = {0, 1}}};
  model.animations = {{"Wave", {{.node = 1, .times = {0, 1}, .values = {{0, 0, 0, 1}, {0, 0.6f, 0, 0.8f}}}}}};
  return model.Encode();
}

TEST_F(GraphicsTest, AModelLoadsAsATemplateThatBonesAndBlendShapesBend) {
  UseContent({{"Models/Figure.glb", std::string(AsText(MakeFigure()))}});
  SceneObject& figure = Catalogue::Require<Template>("Models/Figure.glb")->Instantiate();
  SkinnedMeshRenderer& body = *figure.GetComponentInChildren<SkinnedMeshRenderer>();
  EXPECT_EQ(body.mesh, Catalogue::Require<Mesh>("Models/Figure.glb#Body"));
  EXPECT_EQ(body.mesh->indices, Mesh::Of(Primitive::Cube)->indices);
  EXPECT_EQ(body.mesh->uvs, Mesh::Of(Primitive::Cube)->uvs);
  EXPECT_EQ(Catalogue::Require<Model>("Models/Figure.glb")->animations.at(0).channels.at(0).values.at(1).y,
            0.6f);
  Shoot();
  EXPECT_THAT(PixelAt({1, 0, 0}), LooksLike(kPureRed));

  figure.Find("Hip/Arm")->SetLocalPosition({5, 0, 0});
  body.SetBlendShapeWeight(body.mesh->BlendShapeIndex("Lift"), 100);
  for (const auto& [bones_per_vertex, x] : {std::pair(4, 4.0f), std::pair(1, 5.0f)}) {
    body.bones_per_vertex = bones_per_vertex;
    Shoot();
    EXPECT_THAT(PixelAt({x, 2, -0.5f}), LooksLike(kPureRed));
    EXPECT_THAT(PixelAt({1, 0, 0}), LooksLike(kBlack));
  }
  body.bones[1] = nullptr;
  Shoot();
  EXPECT_THAT(PixelAt({1, 2, 0}), LooksLike(kPureRed));
  body.SetBlendShapeWeight(body.mesh->BlendShapeIndex("Lift"), 0);
  Shoot();
  EXPECT_THAT(PixelAt({1, 0, 0}), LooksLike(kPureRed));
  EXPECT_THAT(PixelAt({1, 2, 0}), LooksLike(kBlack));
}

// Behind the camera, so that no frame draws it.
TEST_F(GraphicsTest, AFigureOutOfViewKeepsUpWithItsBonesOnlyIfAskedTo) {
  UseContent({{"Models/Figure.glb", std::string(AsText(MakeFigure()))}});
  SceneObject& figure = Catalogue::Require<Template>("Models/Figure.glb")->Instantiate();
  figure.SetPosition({0, 0, -20});
  SkinnedMeshRenderer& body = *figure.GetComponentInChildren<SkinnedMeshRenderer>();
  body.bones_per_vertex = 1;  // All its vertices follow the arm.
  SceneObject& arm = *figure.Find("Hip/Arm");
  const float rest_x = body.mesh->positions[0].x;
  arm.SetLocalPosition({5, 0, 0});
  Step();
  EXPECT_FALSE(body.IsVisible());
  ASSERT_NE(body.Posed(), nullptr) << "its copy is made as it comes into the scene";
  EXPECT_FLOAT_EQ(body.Posed()->positions[0].x, rest_x);

  body.update_when_offscreen = true;
  Step();
  EXPECT_FALSE(body.IsVisible());
  ASSERT_NE(body.Posed(), nullptr);
  EXPECT_FLOAT_EQ(body.Posed()->positions[0].x, rest_x + 4);
  arm.SetLocalPosition({3, 0, 0});
  Shoot();
  EXPECT_FLOAT_EQ(body.Posed()->positions[0].x, rest_x + 2);

  body.update_when_offscreen = false;
  arm.SetLocalPosition({1, 0, 0});
  Shoot();
  EXPECT_FLOAT_EQ(body.Posed()->positions[0].x, rest_x + 2);
}

// Out of view, high above it, a figure still casts its shadow into the view, and so follows its bones; one
// far to the side casts nothing there and is left as it was.
TEST_F(GraphicsTest, AFigureWhoseShadowFallsIntoViewIsPosedAndOneFarAwayIsNot) {
  UseContent({{"Models/Figure.glb", std::string(AsText(MakeFigure()))}});
  auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.shadows = LightShadows::Hard;
  sun.Object().SetRotation(LookRotation({0, -1, 0.01f}));
  const auto make_figure = [](const Vector3& at) -> SkinnedMeshRenderer& {
    SceneObject& figure = Catalogue::Require<Template>("Models/Figure.glb")->Instantiate();
    figure.SetPosition(at);
    SkinnedMeshRenderer& body = *figure.GetComponentInChildren<SkinnedMeshRenderer>();
    body.bones_per_vertex = 1;  // All its vertices follow the arm.
    figure.Find("Hip/Arm")->SetLocalPosition({5, 0, 0});
    return body;
  };
  SkinnedMeshRenderer& above = make_figure({0, 30, 5});
  SkinnedMeshRenderer& aside = make_figure({300, 0, 5});
  const float rest_x = above.mesh->positions[0].x;
  for (const int cascades : {1, 4}) {
    Graphics::Quality().shadow_cascades = cascades;
    Step();  // Not rasterised: listing the draws of the view and of its shadows poses what they show.
    EXPECT_FALSE(camera_.GetFrustum().Touches(above.WorldBounds())) << "it is out of view";
    EXPECT_TRUE(above.IsVisible()) << cascades;
    EXPECT_FLOAT_EQ(above.Posed()->positions[0].x, rest_x + 4) << cascades;
    EXPECT_FALSE(aside.IsVisible()) << cascades;
    EXPECT_FLOAT_EQ(aside.Posed()->positions[0].x, rest_x) << cascades;
  }
}

// A frame that nobody sees lists the draws as one that is seen does, posing what is in view; only rasterising
// is left out. An effect that first played out of view, and is taken again from its pool in view, draws
// without asking for memory.
TEST_F(GraphicsTest, AHeadlessFramePosesWhatIsSeenAndDrawsAPooledEffectWithoutAllocating) {
  UseContent({{"Models/Figure.glb", std::string(AsText(MakeFigure()))}});
  SceneObject& figure = Catalogue::Require<Template>("Models/Figure.glb")->Instantiate();
  SkinnedMeshRenderer& body = *figure.GetComponentInChildren<SkinnedMeshRenderer>();
  body.bones_per_vertex = 1;
  const float rest_x = body.mesh->positions[0].x;
  figure.Find("Hip/Arm")->SetLocalPosition({5, 0, 0});
  Step();
  EXPECT_TRUE(body.IsVisible());
  EXPECT_FLOAT_EQ(body.Posed()->positions[0].x, rest_x + 4);

  const auto make_puff = [](const Vector3& at) -> ParticleEmitter& {
    auto& emitter = SceneObject::Create("Puff").AddComponent<ParticleEmitter>();
    emitter.world_space = emitter.loop = false;
    emitter.burst = 5;
    emitter.rate = 0;
    emitter.speed = {0, 0};
    emitter.lifetime = {10, 10};
    emitter.Object().SetPosition(at);
    return emitter;
  };
  const Vector3 in_view{0, 0, 5}, behind{0, 0, -30};
  ParticleEmitter& seen = make_puff(in_view);
  ParticleEmitter& pooled = make_puff(behind);
  Step(3);
  ASSERT_TRUE(seen.IsVisible());
  ASSERT_FALSE(pooled.IsVisible());
  seen.Object().SetPosition(behind);
  pooled.Object().SetPosition(in_view);
  EXPECT_EQ(AllocationsIn([] { Graphics::DrawFrame(); }), 0u);
  EXPECT_TRUE(pooled.IsVisible());
}

// As the outline draws a model: the renderer once more with another material, in the pose of its bones.
TEST_F(GraphicsTest, ARendererDrawnAgainKeepsItsPoseAndIsNotPosedOutOfView) {
  UseContent({{"Models/Figure.glb", std::string(AsText(MakeFigure()))}});
  SceneObject& figure = Catalogue::Require<Template>("Models/Figure.glb")->Instantiate();
  SkinnedMeshRenderer& body = *figure.GetComponentInChildren<SkinnedMeshRenderer>();
  body.bones_per_vertex = 1;  // All its vertices follow the arm.
  figure.Find("Hip/Arm")->SetLocalPosition({5, 0, 0});
  Graphics::DrawRenderer(&body, Painted(kPureGreen), 0);
  Shoot();
  EXPECT_THAT(PixelAt({5, 0, -0.5f}), LooksLike(kPureGreen));
  EXPECT_THAT(PixelAt({1, 0, 0}), LooksLike(kBlack));
  camera_.culling_mask &= ~(1 << 5);
  Graphics::DrawRenderer(&body, Painted(kPureGreen), 5);
  Shoot();
  EXPECT_THAT(PixelAt({5, 0, -0.5f}), LooksLike(kPureRed)) << "the camera does not draw layer 5";

  SceneObject& behind = Catalogue::Require<Template>("Models/Figure.glb")->Instantiate();
  behind.SetPosition({0, 0, -20});
  SkinnedMeshRenderer& unseen = *behind.GetComponentInChildren<SkinnedMeshRenderer>();
  unseen.bones_per_vertex = 1;
  behind.Find("Hip/Arm")->SetLocalPosition({5, 0, 0});
  Graphics::DrawRenderer(&unseen, Painted(kPureGreen), 0);
  Shoot();
  ASSERT_NE(unseen.Posed(), nullptr);
  EXPECT_FLOAT_EQ(unseen.Posed()->positions[0].x, unseen.mesh->positions[0].x) << "it stays as it came in";
  EXPECT_THROW(Graphics::DrawRenderer(&body, nullptr, 0), Error);
}

// Tiles make and copy renderers by the dozen as others go, so their lists of materials take their room from
// the pool.
TEST_F(GraphicsTest, RenderersCopiedAndFilledOnceThePoolIsWarmTakeNoMemoryForTheirMaterials) {
  const Ref<Material> lit = MakeAsset<Material>(Shader::BuiltIn("lit")), plain = Material::Default();
  MeshRenderer& original = MeshRenderer::Create(Mesh::Of(Primitive::Cube));
  original.materials = {lit, nullptr, plain};
  const auto copy_and_fill = [&] {
    SceneObject& copy = original.Object().Clone();
    copy.AddComponent<MeshRenderer>().SetSharedMaterial(plain);
    copy.AddComponent<MeshRenderer>().materials.resize(2);
    return &copy;
  };
  // The scene's lists, some of which take turns from frame to frame, make room for more than is then copied.
  for (int frame = 0; frame < 2; ++frame) {
    for (int i = 0; i < 2; ++i) copy_and_fill()->Destroy();
    Step();
  }
  SceneObject* copy = nullptr;
  EXPECT_EQ(AllocationsIn([&] { copy = copy_and_fill(); }), 0u);
  const auto renderers = copy->GetComponents<MeshRenderer>();
  ASSERT_EQ(renderers.size(), 3u);
  EXPECT_THAT(renderers[0]->materials, ElementsAre(lit, nullptr, plain));
  EXPECT_THAT(renderers[1]->materials, ElementsAre(plain));
  EXPECT_THAT(renderers[2]->materials, ElementsAre(nullptr, nullptr));
}

TEST(Models, ThatAreDamagedAreRefusedOrHarmless) {
  const Bytes whole = MakeFigure();
  EXPECT_THROW(Model::Decode(ByteView(whole).first(whole.size() / 2)), Error);
  int refused = 0;
  for (size_t i = 20; i < AsText(whole).find("BIN"); ++i) {
    if (!std::isdigit(whole[i])) continue;
    Bytes damaged = whole;
    damaged[i] = '9';
    refused += !ErrorOf([&] { Model::Decode(damaged)->BuildTree("Figure"); }).empty();
  }
  EXPECT_GT(refused, 50);
}

TEST_F(GraphicsTest, MaterialFilesSetTexturesKeywordsAndNumbers) {
  Image image(2, 1, Color32::From(kWhite));
  image.At(1, 0).a = 0;
  UseContent({{"Half.png", std::string(AsText(image.EncodePng()))},
              {"Leaf.material.json", R"({"shader": "unlit", "keywords": ["_ALPHATEST_ON"],
                 "properties": {"_MainTex": "Half.png", "_Color": [0, 1, 0], "_Cutoff": 0.4}})"}});
  const Ref<Material> leaf = Catalogue::Require<Material>("Leaf.material.json");
  MeshRenderer& quad = Put(Primitive::Quad, kZero, 8, leaf);
  quad.Object().SetName("Quad");
  Shoot();
  EXPECT_THAT(PixelAt({-2, 0, 0}), LooksLike(kPureGreen));
  EXPECT_THAT(PixelAt({2, 0, 0}), LooksLike(kBlack));

  RunScript(
      R"(SceneObject.FindInScenes("Quad"):GetComponent(Renderer).material:SetColor("_Color", Color.New(0, 0, 1, 1)))");
  Shoot();
  EXPECT_THAT(PixelAt({-2, 0, 0}), LooksLike(kPureBlue));
  EXPECT_EQ(leaf->GetColor(kColorProperty), kPureGreen) << "the shared material is left alone";
}

TEST_F(GraphicsTest, TerrainBlendsItsLayersAndShowsThroughHoles) {
  std::vector<float> heights(9 * 9);
  heights[1] = 1;
  std::vector<bool> holes(8 * 8);
  holes[4 * 8 + 1] = true;
  const Bytes file = TerrainData(9, {8, 2, 8}, heights, holes).Encode();
  EXPECT_THROW(TerrainData::Decode(ByteView(file).first(file.size() - 1)), Error);
  auto& terrain = SceneObject::Create("Terrain").AddComponent<Terrain>();
  terrain.data = TerrainData::Decode(file);
  terrain.Object().SetPosition({-4, 1, -4});
  EXPECT_FLOAT_EQ(terrain.SampleHeight({-3.25f, 0, -3.75f}), 2);

  const auto control = MakeAsset<Texture>(2, 1, Color32{255, 0, 0, 0});
  control->Pixels().At(1, 0) = {0, 255, 0, 0};
  terrain.properties.SetTexture("_Control0", control);
  terrain.properties.SetVectors("_LayerColors", std::array{Vector4(1), Vector4(1)});
  terrain.properties.SetTexture(
      "_Layers", MakeAsset<TextureArray>(std::vector{MakeAsset<Texture>(1, 1, Color32::From(kPureRed)),
                                                     MakeAsset<Texture>(1, 1, Color32::From(kPureBlue))}));
  Environment::Current().ambient_sky = kWhite;
  camera_.Object().SetLocalPose({0, 10, 0}, Euler(90, 0, 0), kOne);
  Shoot();
  EXPECT_THAT(PixelAt({-2, 1, 2}), LooksLike(kPureRed));
  EXPECT_THAT(PixelAt({2, 1, 2}), LooksLike(kPureBlue));
  EXPECT_THAT(PixelAt({-2.5f, 1, 0.5f}), LooksLike(kBlack));
}

// Two terrains side by side share the heights of their common edge, where one is drawn fine and the other
// coarse.
TEST_F(GraphicsTest, NeighbouringTerrainsAtDifferentLevelsShowNoCrackBetweenThem) {
  constexpr int kSide = 17;
  const auto height = [](int x, int z) { return 0.5f + 0.5f * std::sin(static_cast<float>(x * 7 + z * 3)); };
  Terrain* terrains[2];
  for (int side = 0; side < 2; ++side) {
    std::vector<float> heights;
    for (int z = 0; z < kSide; ++z)
      for (int x = 0; x < kSide; ++x) heights.push_back(height(x + side * (kSide - 1), z));
    Terrain& terrain = *(terrains[side] = &SceneObject::Create("Tile").AddComponent<Terrain>());
    terrain.data = MakeAsset<TerrainData>(kSide, Vector3(16, 2, 16), std::move(heights));
    terrain.Object().SetPosition({side == 0 ? -16.0f : 0.0f, 0, -8});
    terrain.properties.SetTexture("_Control0", MakeAsset<Texture>(1, 1, Color32{255, 0, 0, 0}));
    terrain.properties.SetVectors("_LayerColors", std::array{Vector4(1)});
    terrain.properties.SetTexture(
        "_Layers", MakeAsset<TextureArray>(std::vector{MakeAsset<Texture>(1, 1, Color32::From(kPureRed))}));
  }
  terrains[0]->pixel_error = 0.01f;
  terrains[1]->finest_level = 3;
  terrains[1]->pixel_error = 1000;
  Environment::Current().ambient_sky = kWhite;
  // Looking down on the common edge, from either side and along it.
  for (const float yaw : {90.0f, -90.0f, 0.0f}) {
    SCOPED_TRACE(yaw);
    camera_.Object().SetLocalPose(Euler(0, yaw, 0) * Vector3(0, 3, -3), Euler(50, yaw, 0), kOne);
    Shoot();
    EXPECT_EQ(std::ranges::count_if(picture_.pixels, [](Color32 c) { return c.r < 40; }), 0)
        << "the black behind the ground shows through";
  }
}

TEST_F(GraphicsTest, ParticlesFlyAndDieAndTrailsFade) {
  auto& emitter = SceneObject::Create("Sparks").AddComponent<ParticleEmitter>();
  emitter.Object().SetRotation(LookRotation(kRight));
  emitter.loop = false;
  emitter.duration = emitter.rate = emitter.spread = 0;
  emitter.burst = 5;
  emitter.speed = {6, 6};
  emitter.size = {2, 2};
  emitter.color = kPureRed;
  auto& trail = SceneObject::Create("Trail").AddComponent<Trail>();
  trail.start_width = trail.end_width = 1;
  trail.time = 1;
  for (int frame = 0; frame < 25; ++frame, Step())
    trail.Object().SetPosition(Vector3(frame - 12, 12, 0) / 4.0f);
  Shoot();
  EXPECT_THAT(PixelAt({3, 0, 0}), LooksLike(kPureRed));
  EXPECT_THAT(PixelAt({0, 3, 0}), LooksLike(kWhite));
  EXPECT_TRUE(emitter.IsAlive());
  Step(60);
  Shoot();
  EXPECT_FALSE(emitter.IsAlive());
  EXPECT_THAT(PixelAt({0, 3, 0}), LooksLike(kBlack));
}

// The first particle lives inside the emitter, and moves out with it when more arrive.
TEST_F(GraphicsTest, AnEmittersParticlesLiveOnAsTheirCountGrowsAndShrinks) {
  auto& emitter = SceneObject::Create("Puff").AddComponent<ParticleEmitter>();
  emitter.loop = false;
  emitter.duration = emitter.rate = emitter.spread = emitter.size.x = emitter.size.y = 0;
  emitter.speed = {1, 1};
  emitter.lifetime = {10, 10};
  emitter.Emit(1);
  Step(50);
  const float first = emitter.WorldBounds().Max().z;
  EXPECT_GT(first, 0.5f);
  emitter.Emit(3);
  EXPECT_EQ(emitter.ParticleCount(), 4);
  Step();
  EXPECT_GT(emitter.WorldBounds().Max().z, first) << "the first one flies on";
  EXPECT_NEAR(emitter.WorldBounds().Min().z, 0, 0.1f);
  emitter.Clear();
  emitter.Emit(1);
  Step();
  EXPECT_EQ(emitter.ParticleCount(), 1);
  EXPECT_NEAR(emitter.WorldBounds().Max().z, 0, 0.1f);
}

// Culling reads the box that the emitter kept at its last step; the object may have moved since.
TEST_F(GraphicsTest, ParticleBoundsFollowTheirObjectOnlyWhenTheParticlesDo) {
  for (const bool world_space : {false, true}) {
    auto& emitter = SceneObject::Create("Puff").AddComponent<ParticleEmitter>();
    emitter.world_space = world_space;
    emitter.loop = false;
    emitter.duration = emitter.rate = 0;
    emitter.burst = 3;
    emitter.speed = {0, 0};
    emitter.lifetime = {10, 10};
    Step();
    emitter.Object().SetPosition({50, 0, 0});
    const Bounds bounds = emitter.WorldBounds();
    EXPECT_EQ(bounds.Contains({50, 0, 0}), !world_space) << world_space;
    EXPECT_EQ(bounds.Contains({0, 0, 0}), world_space) << world_space;
    emitter.Object().Destroy();
  }
}

// Without particles, an emitter is culled as a point at its object; with them, as their box. Culling measures
// it again only when the box or the object moves.
TEST_F(GraphicsTest, AnEmitterIsCulledWhereItsParticlesAreOrElseWhereItStands) {
  SceneObject& holder = SceneObject::Create("Holder");
  auto& emitter = SceneObject::Create("Puff", holder).AddComponent<ParticleEmitter>();
  emitter.loop = false;
  emitter.duration = emitter.rate = emitter.spread = 0;
  emitter.burst = 1;
  emitter.speed = {500, 500};
  emitter.lifetime = {1.5f, 1.5f};
  const auto seen = [&] {
    Step(2);
    return emitter.IsVisible();
  };
  EXPECT_TRUE(seen());
  emitter.Clear();
  holder.SetPosition({500, 0, 0});
  EXPECT_FALSE(seen()) << "it stands out of view";
  // Its particle flies out of view as well, and back in over it.
  emitter.Object().SetRotation(LookRotation(kLeft));
  emitter.Emit(1);
  EXPECT_FALSE(seen());
  Step(46);
  EXPECT_TRUE(seen()) << "its particle passes the origin";
  Step(30);
  EXPECT_FALSE(emitter.IsAlive());
  EXPECT_FALSE(seen()) << "the last one died out of view";
  holder.SetPosition(kZero);
  EXPECT_TRUE(seen());
}

// A footprint lies level, long along its object's heading and scale, and follows that heading as it turns.
TEST_F(GraphicsTest, FlatParticlesLieAlongTheirObjectsHeadingAsItTurns) {
  camera_.Object().SetLocalPose({0, 10, 0}, Euler(90, 0, 0), kOne);
  auto& emitter = SceneObject::Create("Print").AddComponent<ParticleEmitter>();
  emitter.flat = true;
  emitter.loop = false;
  emitter.duration = emitter.rate = 0;
  emitter.burst = 1;
  emitter.speed = {0, 0};
  emitter.size = {1, 1};
  emitter.lifetime = {100, 100};
  emitter.SetSharedMaterial(Painted(kPureRed));
  emitter.Object().SetLocalScale({4, 1, 0.5f});
  for (const auto& [yaw, along] : {std::pair(0.0f, kRight), std::pair(90.0f, kForward),
                                   std::pair(90.0f, kForward), std::pair(0.0f, kRight)}) {
    SCOPED_TRACE(yaw);
    emitter.Object().SetRotation(Euler(0, yaw, 0));
    Shoot();
    const Vector3 across = Cross(kUp, along);
    EXPECT_THAT(PixelAt(along * 1.5f), LooksLike(kPureRed));
    EXPECT_THAT(PixelAt(-along * 1.5f), LooksLike(kPureRed));
    EXPECT_THAT(PixelAt(across * 1.5f), LooksLike(kBlack));
  }
}

// Particles that stand still are drawn as they are now: in the colour that their age gives, and gone once
// they die, though every corner of those that live is where it was.
TEST_F(GraphicsTest, StandingParticlesChangeColourAndDieAsTheyAreDrawnAgain) {
  camera_.Object().SetLocalPose({0, 10, 0}, Euler(90, 0, 0), kOne);
  auto& emitter = SceneObject::Create("Prints").AddComponent<ParticleEmitter>();
  emitter.flat = true;
  emitter.loop = false;
  emitter.duration = emitter.rate = emitter.radius = 0;
  emitter.speed = {0, 0};
  emitter.size = {1, 1};
  emitter.lifetime = {100, 100};
  emitter.color_over_life.color_keys = {{kPureRed, 0.5f}, {kPureGreen, 0.6f}};
  emitter.SetSharedMaterial(Painted(kWhite));
  emitter.Object().SetPosition({3, 0, 0});
  emitter.Emit(1);
  // The last, so that its death leaves the other's corners as they were.
  emitter.lifetime = {1, 1};
  emitter.Object().SetPosition(kZero);
  emitter.Emit(1);
  Shoot();
  EXPECT_THAT(PixelAt(kZero), LooksLike(kPureRed));
  EXPECT_THAT(PixelAt({3, 0, 0}), LooksLike(kPureRed));
  Step(33);
  Shoot();
  EXPECT_THAT(PixelAt(kZero), LooksLike(kPureGreen)) << "the first has aged";
  EXPECT_THAT(PixelAt({3, 0, 0}), LooksLike(kPureRed));
  Step(30);
  Shoot();
  EXPECT_EQ(emitter.ParticleCount(), 1);
  EXPECT_THAT(PixelAt(kZero), LooksLike(kBlack)) << "the first has died";
  EXPECT_THAT(PixelAt({3, 0, 0}), LooksLike(kPureRed));
}

// A box that stands still is kept by culling, until the particles are taken to move with the object instead.
TEST_F(GraphicsTest, StandingParticlesAreCulledAnewWhenTheSpaceTheyMoveInChanges) {
  SceneObject& holder = SceneObject::Create("Holder");
  auto& emitter = SceneObject::Create("Print", holder).AddComponent<ParticleEmitter>();
  emitter.loop = false;
  emitter.duration = emitter.rate = 0;
  emitter.burst = 1;
  emitter.speed = {0, 0};
  emitter.lifetime = {100, 100};
  const auto seen = [&] {
    Step(2);
    return emitter.IsVisible();
  };
  EXPECT_TRUE(seen());
  holder.SetPosition({500, 0, 0});
  EXPECT_TRUE(seen()) << "the print stays where it was left";
  emitter.world_space = false;
  EXPECT_FALSE(seen()) << "it goes with the object";
  emitter.world_space = true;
  EXPECT_TRUE(seen());
  EXPECT_EQ(emitter.ParticleCount(), 1);
}

}  // namespace
// Scripts see a renderer's materials as a plain list, whatever its room is taken from.
TEST_F(GraphicsTest, ScriptsReadAndWriteARenderersMaterialsAsAList) {
  const Ref<Material> lit = MakeAsset<Material>(Shader::BuiltIn("lit"));
  lit->SetName("Lit");
  MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(Primitive::Cube));
  renderer.Object().SetName("R");
  renderer.materials = {lit, nullptr, lit};
  RunScript(
      "r = SceneObject.FindInScenes('R'):GetComponent(MeshRenderer) function names() local t = {} for i = 0, "
      "r.materials.Count - 1 do t[#t + 1] = r.materials[i] and r.materials[i].name or '-' end return "
      "table.concat(t, ' ') end");
  const std::pair<const char*, const char*> cases[] = {
      {"return names()", "Lit - Lit"},
      {"local l = r.materials l:Add(r.materials[0]) l:RemoveAt(1) return names()", "Lit Lit Lit"},
      {"local m = r.materials[0] r.materials = {m, m, m, m, nil} return names()", "Lit Lit Lit Lit"},
      {"r.materials = {nil, r.materials[1]} return names()", "- Lit"},
      {"r.materials = {} return names() .. #r.materials", "0"},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(RunScript(code).ToText(), expected) << code;
  const std::string plain = TypeOf<std::vector<Ref<Material>>>().name;
  EXPECT_EQ(RunScript("return tostring(r.materials)").ToText(), plain);
  EXPECT_THAT(ErrorOf([&] { RunScript("SceneObject.FindInScenes(r.materials)"); }),
              HasSubstr("found " + plain));
}

}  // namespace qx
