/*
 * Draws small scenes of plain colours and checks single pixels, so that a few numbers tell what a
 * frame shows. Put places a primitive, Shoot draws a frame into picture_, and PixelAt looks up the
 * pixel on which a world point falls; tests that need no picture run frames with Step. What goes
 * to DrawInstanced lasts one frame, so it is handed over again before each Shoot that should show
 * it. Where the allocations of drawing are counted, a first run goes uncounted, because it may
 * take room that later ones reuse.
 */
#include <imgui.h>

#include "engine/graphics/command_list.h"
#include "engine/graphics/debug_panels.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/lod_group.h"
#include "engine/graphics/panel.h"
#include "engine/graphics/read_back.h"
#include "engine/graphics/sky.h"
#include "engine/graphics/sphere_watch.h"
#include "engine/input/input.h"
#include "tests/engine/graphics_support.h"
#include "tests/support/allocations.h"
#include "tests/support/process.h"

namespace qx {
namespace {

TEST_F(GraphicsTest, CamerasConvertBetweenTheScreenAndTheWorld) {
  camera_.Object().SetEulerAngles({20, 30, 0});
  for (const bool orthographic : {false, true}) {
    camera_.orthographic = orthographic;
    const Vector3 world(5, -2, 1), screen = camera_.WorldToScreenPoint(world);
    EXPECT_THAT(camera_.ScreenToWorldPoint(screen), IsNear(world));
    const Ray ray = camera_.ScreenPointToRay(screen);
    // The ray must meet the point at exactly its distance from the origin, which needs a direction
    // of unit length, also for the parallel rays of an orthographic camera.
    EXPECT_THAT(ray.PointAt(Distance(ray.origin, world)), IsNear(world));
    const Vector4 clip = camera_.WorldToClip() * Vector4(world, 1);
    // Dividing by w gives -1 to 1; adding 1 and multiplying by half the 160 by 120 picture gives
    // pixels, so a point in the middle, at 0, comes to (80, 60).
    EXPECT_THAT((Vector2(clip) / clip.w + 1.0f) * Vector2(80, 60), IsNear(Vector2(screen)));
  }
}

TEST_F(GraphicsTest, NearThingsHideFarOnesAndTransparentOnesBlendAtAnyRenderScale) {
  Put(Primitive::Quad, {-3, 2, 0}, 2, Painted(kPureRed));
  Put(Primitive::Quad, {0, 0, 1}, 12, Painted(kPureGreen));
  Put(Primitive::Quad, {3, 2, 0}, 2, Painted(kPureBlue.WithAlpha(0.5f), "particle"));
  // Turned by half a circle, the quad shows its back, which is not drawn, so the green one behind
  // it is seen.
  Put(Primitive::Quad, {3, -2, 0}, 2, Painted(kPureRed)).Object().SetEulerAngles({0, 180, 0});
  // A colour among the renderer's own properties goes before the one in its material.
  Put(Primitive::Quad, {-3, -2, 0}, 2, Painted(kPureRed)).properties.SetColor(kColorProperty, kWhite);
  for (const float scale : {1.0f, 0.5f}) {
    Graphics::Quality().render_scale = scale;
    Shoot();
    EXPECT_THAT(PixelAt({-3, 2, 0}), LooksLike(kPureRed));
    // Blue at alpha 0.5 keeps half of the green behind it, which makes 0.5 of each.
    EXPECT_THAT(PixelAt({3, 2, 0}), LooksLike(Color{0, 0.5f, 0.5f}));
    EXPECT_THAT(PixelAt({3, -2, 0}), LooksLike(kPureGreen)) << "a back face";
    EXPECT_THAT(PixelAt({-3, -2, 0}), LooksLike(kWhite));
  }
}

TEST_F(GraphicsTest, TransparentThingsAreDrawnInTheirSortingOrderAndThenFarthestFirst) {
  // Each pair is made in the order opposite to the one it is drawn in, and the one drawn last shows most.
  Put(Primitive::Quad, {-3, 0, 0}, 2, Painted(kPureBlue.WithAlpha(0.5f), "particle"));
  Put(Primitive::Quad, {-3, 0, 2}, 3, Painted(kPureRed.WithAlpha(0.5f), "particle"));
  // This quad lies behind the blue one yet is drawn over it, which works because transparent
  // things leave no depth that would hide what is drawn later.
  Put(Primitive::Quad, {3, 0, 2}, 3, Painted(kPureGreen.WithAlpha(0.5f), "particle")).sorting_order = 1;
  Put(Primitive::Quad, {3, 0, 0}, 2, Painted(kPureBlue.WithAlpha(0.5f), "particle"));
  Put(Primitive::Quad, {0, 3, 2}, 3, Painted(kPureRed.WithAlpha(0.5f), "particle"));
  Put(Primitive::Quad, {0, 3, 0}, 2, Painted(kPureBlue.WithAlpha(0.5f), "particle")).sorting_order = -1;
  Shoot();
  // Over black, the red leaves 0.5. The blue then keeps half of that, 0.25, and adds its own 0.5.
  EXPECT_THAT(PixelAt({-3, 0, 0}), LooksLike(Color{0.25f, 0, 0.5f})) << "the farther one first";
  EXPECT_THAT(PixelAt({3, 0, 0}), LooksLike(Color{0, 0.5f, 0.25f})) << "the later sorting order last";
  EXPECT_THAT(PixelAt({0, 3, 0}), LooksLike(Color{0.5f, 0, 0.25f})) << "a sorting order below 0 first";
}

TEST_F(GraphicsTest, TheSunCastsShadowsInEveryCascadeAndAlsoFromShadowOnlyInstances) {
  camera_.Object().SetPosition({0, 8, -10});
  camera_.Object().LookAt({0, 0, 4});
  Environment::Current().ambient_sky = {0.2f, 0.2f, 0.2f};
  auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.shadows = LightShadows::Soft;
  // The light falls to the right and down at 45 degrees, so a shadow lands as far to the right of
  // a thing as the thing is high: the cube at (-40, 40, 0) darkens the origin.
  sun.Object().SetRotation(LookRotation({1, -1, 0}));
  Put(Primitive::Plane, kZero, 200, Painted(kWhite, "lit"));
  Put(Primitive::Cube, {-40, 40, 0}, 3, Painted(kWhite, "lit"));  // Far out of view.
  // The large cube shades (0, 0, 25) by the same rule. The shadow of the small one falls at x 98,
  // away from each sampled point.
  const Matrix4 far_cubes[] = {Compose({-8, 8, 25}, kIdentity, Vector3(8)),
                               Compose({90, 8, 25}, kIdentity, kOne)};
  // The ground faces up, so the sun adds the cosine of 45 degrees, 0.707, to the ambient 0.2. In
  // shadow the ambient light is what remains.
  const Color lit{0.907f, 0.907f, 0.907f}, shaded{0.2f, 0.2f, 0.2f};
  for (const int cascades : {1, 2, 4, 0}) {
    Graphics::Quality().shadow_cascades = cascades;
    Graphics::Quality().shadow_distance = cascades > 0 ? 60 : 0;
    Graphics::DrawInstanced(Mesh::Of(Primitive::Cube), Painted(kPureRed, "lit"), far_cubes,
                            {.shadows = ShadowCasting::ShadowsOnly});
    Shoot();
    EXPECT_THAT(PixelAt(kZero), LooksLike(cascades > 0 ? shaded : lit)) << cascades;
    EXPECT_THAT(PixelAt({0, 0, 25}), LooksLike(cascades > 0 ? shaded : lit)) << cascades;
    EXPECT_THAT(PixelAt({6, 0, 5}), LooksLike(lit)) << cascades;
    // This point is on the front face of the large instance. Ground colour there instead of red
    // shows that a shadow-only instance is not seen itself.
    EXPECT_THAT(PixelAt({-8, 5, 21}), LooksLike(lit)) << cascades;
  }
}

// A one-sided quad, seen through a camera whose mirror turns the world's triangles the other way round.
TEST_F(GraphicsTest, AMirroredViewShowsTheFrontsOfThings) {
  Put(Primitive::Quad, kZero, 4, Painted(kPureRed));
  // Mirroring in x leaves a quad in the middle where it was, so what changes is the winding of its
  // triangles.
  camera_.mirror = glm::scale(Matrix4(1), Vector3(-1, 1, 1));
  Shoot();
  EXPECT_THAT(PixelAt(kZero), LooksLike(kPureRed));
}

TEST_F(GraphicsTest, TheAmbientLightFollowsItsModeAndIntensity) {
  // With no sun, a white face that looks sideways shows what the ambient light has at the horizon.
  Put(Primitive::Cube, kZero, 4, Painted(kWhite, "lit"));
  Environment& environment = Environment::Current();
  environment.ambient_sky = {0.6f, 0, 0};
  environment.ambient_ground = {0, 0.6f, 0};
  environment.ambient_equator = {0, 0, 0.5f};
  environment.ambient_light = {0.4f, 0.4f, 0.4f};
  const struct {
    AmbientMode mode;
    float intensity;
    Color seen;
  } cases[] = {{AmbientMode::Skybox, 1, {0.3f, 0.3f, 0}},
               {AmbientMode::Trilight, 1, {0, 0, 0.5f}},
               {AmbientMode::Flat, 0.5f, {0.2f, 0.2f, 0.2f}}};
  // The sky mode gives a sideways face half of the sky and half of the ground, 0.3 each. The
  // trilight mode gives it the equator's colour, and the flat mode 0.4 times the intensity of 0.5.
  for (const auto& [mode, intensity, seen] : cases) {
    environment.ambient_mode = mode;
    environment.ambient_intensity = intensity;
    Shoot();
    EXPECT_THAT(PixelAt({0, 0, -2}), LooksLike(seen)) << static_cast<int>(mode);
  }
}

TEST_F(GraphicsTest, InstancesAreCopiedCarryAPayloadAndLastOneFrame) {
  const auto material = MakeAsset<Material>(MakeAsset<Shader>(R"(
    #include "common.glsl"
    uniform float _Blue;
    VARYING vec2 v_payload;
    #ifdef VERTEX
    void main() {
      gl_Position = ClipPosition(WorldPoint(a_position));
      v_payload = vec2(a_model[0].w, a_model[3].w);
    }
    #else
    void main() { o_color = vec4(v_payload, _Blue, 1.0); }
    #endif)"));
  std::vector<Matrix4> matrices(300, Compose({-2, 0, 0}, kIdentity, kOne));
  // The bottom row of a placing matrix is 0, 0, 0, 1, and the shader reads its first and last
  // numbers as a payload. The last instance holds 1 and 0 there, so it shows red where the other
  // 299 show green.
  matrices.back()[3] = {2, 0, 0, 0};
  matrices.back()[0].w = 1;
  PropertyBlock block;
  block.SetFloat("_Blue", 1);
  Graphics::DrawInstanced(Mesh::Of(Primitive::Quad), material, matrices, {.block = &block});
  // Both are overwritten before the frame is drawn, so the picture comes out right only if
  // DrawInstanced took copies of the matrices and of the block.
  matrices.assign(300, Matrix4(0));
  block.Clear();
  Shoot();
  EXPECT_THAT(PixelAt({-2, 0, 0}), LooksLike(Color{0, 1, 1}));
  EXPECT_THAT(PixelAt({2, 0, 0}), LooksLike(Color{1, 0, 1}));
  // Nothing is handed over again for this frame, so no instance may be left in it.
  Shoot();
  EXPECT_THAT(PixelAt({2, 0, 0}), LooksLike(kBlack));
}

TEST_F(GraphicsTest, CullingHonoursMasksDistancesAndLevelsOfDetailWithoutAllocating) {
  MeshRenderer &fine = Put(Primitive::Sphere, kZero, 2, {}), &coarse = Put(Primitive::Cube, kZero, 2, {});
  MeshRenderer &masked = Put(Primitive::Cube, kZero, 1, {}), &limited = Put(Primitive::Cube, kZero, 1, {});
  MeshRenderer& behind = Put(Primitive::Cube, {0, 0, -500}, 1, {});
  // A level's first number is the size on screen below which it gives way to the next. At 10 the
  // group is large enough for the sphere, at 40 for the cube, and at 200 for neither.
  SceneObject::Create("Group").AddComponent<LodGroup>().SetLevels({{0.1f, 0, {fine}}, {0.02f, 0, {coarse}}});
  masked.Object().SetLayer(13);
  limited.Object().SetLayer(5);
  camera_.culling_mask = ~(1 << 13);
  // Things in layer 5 are dropped beyond 20: the limited cube shows at 10 but not at 40, where the
  // group's cube is still drawn.
  camera_.layer_cull_distances[5] = 20;
  const auto visible_from = [&](float distance) {
    camera_.Object().SetPosition(kBack * distance);
    Step(2);
    return std::array{fine.IsVisible(), coarse.IsVisible(), masked.IsVisible(), limited.IsVisible(),
                      behind.IsVisible()};
  };
  EXPECT_THAT(visible_from(10), ElementsAre(true, false, false, true, false));
  EXPECT_THAT(visible_from(40), ElementsAre(false, true, false, false, false));
  EXPECT_THAT(visible_from(200), ElementsAre(false, false, false, false, false));
  // A cap on the detail lets the finest level that it allows stand in, or the last one.
  for (const int cap : {1, 5}) {
    Graphics::Quality().maximum_lod_level = cap;
    EXPECT_THAT(visible_from(10), ElementsAre(false, true, false, true, false)) << cap;
  }
  Graphics::Quality().maximum_lod_level = 0;
  // A renderer follows its object from layer to layer, also while it is switched off.
  masked.Object().SetLayer(0);
  EXPECT_TRUE(visible_from(10)[2]);
  masked.SetEnabled(false);
  masked.Object().SetLayer(13);
  masked.SetEnabled(true);
  EXPECT_FALSE(visible_from(10)[2]);

  SceneObject::Create("Sky").AddComponent<Sky>();
  PropertyBlock block;
  block.SetFloat("_Cutoff", 1);
  const Matrix4 matrices[3];
  const auto frame = [&] {
    Graphics::DrawInstanced(fine.mesh, Material::Default(), matrices, {.block = &block});
    Graphics::DrawFrame();
  };
  // The first frame may allocate buffers that later ones use again; the count is of a second,
  // equal frame.
  frame();
  EXPECT_EQ(AllocationsIn(frame), 0u);
}

// Culling keeps each still renderer's bounds from frame to frame, so every way in which they can change must
// reach it: the renderer starts far to the right, out of view, and each change brings it into view or out.
TEST_F(GraphicsTest, CullingKeepsUpWithEveryChangeToAStillRenderer) {
  SceneObject& holder = SceneObject::Create("Holder");
  MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(Primitive::Cube), {}, holder);
  renderer.Object().SetLocalPosition({500, 0, 0});
  // A cube whose vertices lie 500 m to the left of its object.
  MeshData shifted = *Mesh::Of(Primitive::Cube);
  for (Vector3& position : shifted.positions) position.x -= 500;
  const auto moved_cube = MakeAsset<Mesh>(shifted);
  camera_.culling_mask = ~(1 << 13);
  // Each change starts from where the one before it left the renderer, so the order of the calls
  // matters: moving or dropping one alters what the next must show.
  const auto seen_after = [&](const char* change, bool seen, const std::function<void()>& make) {
    make();
    Step(2);
    EXPECT_EQ(renderer.IsVisible(), seen) << change;
  };

  seen_after("it starts", false, [] {});
  seen_after("its parent moves", true, [&] { holder.SetPosition({-500, 0, 0}); });
  // The cube swings round its parent, which stands at x -500, so it leaves the view though its own
  // local position stays the same.
  seen_after("its parent turns", false, [&] { holder.SetRotation(Euler(0, 90, 0)); });
  seen_after("its parent turns back", true, [&] { holder.SetRotation(kIdentity); });
  seen_after("its layer is not drawn", false, [&] { renderer.Object().SetLayer(13); });
  seen_after("its layer is drawn", true, [&] { renderer.Object().SetLayer(0); });
  seen_after("it moves", false, [&] { renderer.Object().SetPosition({500, 0, 0}); });
  // Grown 2000 times about x 500, the cube reaches from -500 to 1500 and so across the view.
  seen_after("it grows", true, [&] { renderer.Object().SetLocalScale(Vector3(2000)); });
  seen_after("it shrinks", false, [&] { renderer.Object().SetLocalScale(kOne); });
  // The vertices lie at -500 and the object at 500, which puts the cube in the middle again.
  seen_after("it gets another mesh", true, [&] { renderer.mesh = moved_cube; });
  seen_after("its mesh is changed", false, [&] {
    for (Vector3& position : moved_cube->positions) position.x += 500;
    moved_cube->Apply();
  });
  // The bounds move back while the vertices stay, which shows that culling goes by the mesh's
  // bounds and not by its vertices.
  seen_after("its mesh's bounds are set", true, [&] { moved_cube->bounds.center.x = -500; });
  seen_after("its mesh goes", false, [&] { renderer.mesh = nullptr; });
  seen_after("its parent moves after its pose was read", true, [&] {
    holder.SetPosition({-800, 0, 0});
    renderer.Object().Position();
    holder.SetPosition({-1000, 0, 0});
  });
  SceneObject& other = SceneObject::Create("Other");
  other.SetPosition({500, 0, 0});
  // Keep::Local keeps the offset of 1000 that the renderer got when it was moved to 500 under a
  // parent at -500, so below the new parent it stands at 1500.
  seen_after("it moves to another parent", false, [&] { renderer.Object().SetParent(other, Keep::Local); });
}

TEST_F(GraphicsTest, HooksRunHeadlessInOrderOfDepthAndQualitySetThereAppliesAtOnce) {
  SceneObject::Create("Sky").AddComponent<Sky>();
  SceneObject::Create("Early").AddComponent<Camera>().depth = -1;
  // The hook takes its own share of the list, which therefore lives at least as long as the hook
  // does.
  const auto calls = std::make_shared<std::vector<std::string>>();
  // The distance set as a camera begins must already be in that same camera's setup: 0 for the
  // early one and 150 for the next, within one frame.
  Graphics::CameraBeginning().Add(
      [](Camera& camera) { Graphics::Quality().shadow_distance = camera.depth < 0 ? 0 : 150; });
  Graphics::CameraPrepared().Add([calls](Camera& camera, const CameraSetup& setup) {
    calls->push_back(
        fmt::format("{} {} {}", camera.Object().Name(), setup.shadow_distance, Graphics::IsRasterising()));
  });
  Step();
  EXPECT_THAT(*calls, ElementsAre("Early 0 false", "Camera 150 false"));
}

TEST_F(GraphicsTest, TheSkyFollowsTheTimeOfDayAndFogHidesWhatIsFar) {
  camera_.clear = ClearMode::Sky;
  auto& sky = SceneObject::Create("Sky").AddComponent<Sky>();
  sky.cloud_cover = 0;
  Put(Primitive::Quad, {0, -200, 800}, 200, Painted(kPureRed, "lit"));
  Shoot();
  // Row 119 is the top of the picture, where the camera sees sky.
  const Color32 day = picture_.At(80, 119);
  EXPECT_GT(day.b, day.r + 80);
  // At 800 away the fog has replaced the red of the quad with the colour of the horizon.
  EXPECT_THAT(PixelAt({0, -200, 800}), LooksLike(Environment::Current().horizon));
  sky.time_of_day = 0;
  Shoot();
  EXPECT_LT(picture_.At(80, 119).b, day.b / 3);
  // The sky turns its object the way the light falls, so a forward that points down means light
  // from above.
  EXPECT_LT(sky.Object().Forward().y, 0) << "the moon shines from above";
}

TEST_F(GraphicsTest, OverlaysAreOrderedClippedAndTheRightWayUp) {
  Image image(1, 2, Color32::From(kPureRed));
  image.At(0, 1) = Color32::From(kPureGreen);
  // Going through PNG and back also checks that the rows keep their order, with red in row 0.
  const auto texture = MakeAsset<Texture>(Image::DecodePng(image.EncodePng()));
  // With no blending between the two texels, the colour changes sharply at half the height of the
  // rectangle, y 20.
  texture->filter = TextureFilter::Point;
  const auto front = std::make_shared<DrawList>(), back = std::make_shared<DrawList>();
  front->AddRect({.texture = texture, .clip = Rect{0, 0, 20, 100}}, {0, 0, 40, 40}, Color32::From(kWhite));
  back->AddRect({}, {0, 0, 40, 40}, Color32::From(kPureBlue));
  // The front list is handed over first, so the blue one would cover it if the order number were
  // ignored.
  Graphics::DrawOverlay(front, 1);
  Graphics::DrawOverlay(back, 0);
  // The same list also stands in the scene: 40 times 0.05 makes 2 units, so it covers (2, 2) to
  // (4, 4) with (3, 3) in its middle.
  Graphics::DrawInScene(back, Compose({2, 2, 0}, kIdentity, Vector3(0.05f)), 0);
  Shoot();
  EXPECT_THAT(picture_.At(10, 10), LooksLike(kPureRed));
  EXPECT_THAT(picture_.At(10, 30), LooksLike(kPureGreen));
  EXPECT_THAT(picture_.At(30, 10), LooksLike(kPureBlue));
  EXPECT_THAT(picture_.At(50, 10), LooksLike(kBlack));
  EXPECT_THAT(PixelAt({3, 3, 0}), LooksLike(kPureBlue));
}

// A shape goes on in the style of the one before exactly when its texture, clip, material and clamp are all
// the same, whether it is given as a style or as its parts.
TEST_F(GraphicsTest, DrawListsStartAStyleWhereAnyOfItsPartsChanges) {
  const Ref<Texture> red = MakeAsset<Texture>(1, 1, Color32::From(kPureRed)),
                     green = MakeAsset<Texture>(1, 1, Color32::From(kPureGreen));
  const Ref<Material> material = MakeAsset<Material>(Shader::BuiltIn("canvas"));
  const std::optional<Rect> none, clip = Rect{0, 0, 10, 10};
  // The last field tells whether the shape must start a style. Going back to an earlier style
  // starts a new one too, as the tenth shape does, since joining it to the old one would change
  // the order of drawing.
  const struct {
    Ref<Texture> texture;
    std::optional<Rect> clip;
    Ref<Material> material;
    bool clamped, starts;
  } shapes[] = {{red, none, {}, false, true},           {red, none, {}, false, false},
                {green, none, {}, false, true},         {green, clip, {}, false, true},
                {green, clip, {}, false, false},        {green, clip, material, false, true},
                {green, clip, material, false, false},  {green, clip, material, true, true},
                {green, clip, material, true, false},   {green, clip, material, false, true},
                {nullptr, clip, material, false, true}, {nullptr, none, {}, false, true}};
  const DrawList::Vertex corners[] = {{{0, 0, 0}, {}, {}}, {{0, 1, 0}, {}, {}}, {{1, 1, 0}, {}, {}}};
  const uint32_t triangle[] = {0, 1, 2};
  for (const bool as_parts : {false, true}) {
    DrawList list;
    size_t styles = 0;
    for (const auto& [texture, clip, material, clamped, starts] : shapes) {
      as_parts ? list.Add(texture, clip, material, clamped, corners, triangle)
               : list.Add({texture, clip, material, clamped}, corners, triangle);
      styles += starts;
      ASSERT_EQ(list.Styles().size(), styles) << as_parts;
      EXPECT_EQ(list.Styles().back(), (DrawList::Style{texture, clip, material, clamped})) << as_parts;
    }
    // There is one sub-mesh for each style, and three indices for each shape however the shapes
    // are grouped.
    EXPECT_EQ(list.GetMesh().sub_meshes.size(), styles);
    EXPECT_EQ(list.GetMesh().indices.size(), 3 * std::size(shapes));
  }
}

TEST_F(GraphicsTest, SphereWatchesReportOnlyChanges) {
  std::vector<std::string> changes;
  SphereWatch watch;
  watch.camera = camera_;
  watch.band_limits = {15, 50};
  watch.spheres = {{{0, 0, 0}, 1}, {{0, 0, -30}, 1}, {{0, 0, 45}, 1}};
  watch.on_change = [&](const SphereWatch::Change& c) {
    changes.push_back(fmt::format("{} {} {}", c.index, c.now.visible, c.now.band));
  };
  Step(2);
  // Each sphere is reported once at the start. Emptying the list here leaves just the later
  // changes for the second check.
  EXPECT_THAT(std::exchange(changes, {}), ElementsAre("0 true 0", "1 false 1", "2 false 2"));
  // The distance counts to the surface: the third sphere is 45 + 5.5 - 1 = 49.5 away, just under
  // the limit of 50, so it goes from band 2 to 1. The other two keep their bands and are not
  // reported.
  camera_.Object().SetPosition({0, 0, -5.5f});
  Step();
  EXPECT_THAT(changes, ElementsAre("2 true 1"));
}

TEST_F(GraphicsTest, CommandListsComputeBlitDrawAndAreReadBack) {
  const auto kernel = MakeAsset<Material>(MakeAsset<Shader>(R"(
    #pragma pass Fill
    layout(local_size_x = 4, local_size_y = 4) in;
    layout(rgba8, binding = 1) writeonly uniform highp image2D Result;
    uniform float Level;
    void main() { imageStore(Result, ivec2(gl_GlobalInvocationID.xy), vec4(Level, 0.0, 0.0, 1.0)); })"));
  const auto filled = RenderTexture::Temporary({8, 8}),
             result = RenderTexture::Temporary({8, 8, TargetFormat::R8});
  kernel->SetTexture("Result", filled);
  kernel->SetFloat("Level", 0.5f);
  CommandList commands;
  // Two by two groups of 4 by 4 pixels fill the whole 8 by 8 texture.
  commands.Dispatch(kernel, "Fill", {2, 2, 1});
  commands.Blit(filled, result);
  // The quad spans 0 to 1 of clip space in both directions, which is pixels 4 to 7: (6, 6) is
  // inside it, while (1, 6) still shows the blit.
  commands.DrawMesh(Mesh::Of(Primitive::Quad), Compose({0.5f, 0.5f, 0}, kIdentity, kOne), Painted(kWhite));
  commands.Run();
  const auto request = ReadBack::Request(*result);
  // The pixels are not there at once, so the result is read after a Step.
  EXPECT_FALSE(request->IsDone());
  Step();
  ASSERT_TRUE(request->Succeeded());
  EXPECT_THAT(request->Result().At(1, 6), LooksLike(Color{0.5f, 0, 0}));
  // The target keeps one channel, so white comes back as red.
  EXPECT_THAT(request->Result().At(6, 6), LooksLike(kPureRed));
}

TEST_F(GraphicsTest, ACommandListFilledAgainWithNoMoreThanBeforeAllocatesNothingAndLetsGoOfWhatItHeld) {
  const auto drawn = RenderTexture::Temporary({8, 8}), copied = RenderTexture::Temporary({8, 8});
  const Ref<Mesh> quad = Mesh::Of(Primitive::Quad);
  const Ref<Material> material = Painted(kWhite);
  // Two opposite quarters of the target, and a matrix of zeros that shrinks its quad to a point
  // and so shows nothing.
  const std::array<Matrix4, 3> places{Compose({-0.5f, 0.5f, 0}, kIdentity, kOne),
                                      Compose({0.5f, -0.5f, 0}, kIdentity, kOne), Matrix4(0)};
  PropertyBlock red, green;
  red.SetColor(kColorProperty, kPureRed);
  green.SetColor(kColorProperty, kPureGreen);
  CommandList commands;
  const auto fill = [&](const PropertyBlock& instanced) {
    commands.Clear();
    commands.SetTarget(drawn);
    commands.ClearTarget(kBlack);
    commands.SetViewProjection(Matrix4(1));
    commands.SetGlobalVector("_Unread", {1, 2, 3, 4});
    commands.DrawMesh(quad, Compose({0.5f, 0.5f, 0}, kIdentity, kOne), material, 0, &red);
    commands.DrawInstanced(quad, places, material, 0, &instanced);
    // No block is given here, and the white that comes out shows that the colour of the draw
    // before does not carry over.
    commands.DrawMesh(quad, Compose({-0.5f, -0.5f, 0}, kIdentity, kOne), material);
    commands.Blit(drawn, copied);
    commands.Run();
  };
  fill(red);
  // Each refill after the first writes down the same number of commands, matrices and blocks.
  for (const PropertyBlock* instanced : {&green, &red, &green}) {
    // The instanced colour differs from that of the run before, so a refill that kept old blocks
    // would show in the picture.
    const uint64_t allocations = AllocationsIn([&] { fill(*instanced); });
    // The driver allocates by itself, which only a sanitizer's count would include.
    if (!kCountsLibraryAllocations) {
      EXPECT_EQ(allocations, 0u);
    }
    const Image picture = copied->Read();
    EXPECT_THAT(picture.At(6, 6), LooksLike(kPureRed));
    EXPECT_THAT(picture.At(1, 6), LooksLike(instanced->GetColor(kColorProperty)));
    EXPECT_THAT(picture.At(6, 1), LooksLike(instanced->GetColor(kColorProperty)));
    EXPECT_THAT(picture.At(1, 1), LooksLike(kWhite));
  }

  // What a block held is let go when the list is cleared, though its room stays.
  std::weak_ptr<Asset> texture;
  {
    PropertyBlock textured;
    const Ref<Texture> made = MakeAsset<Texture>(2, 2, Color32{0, 0, 255, 255});
    texture = made.Untyped();
    textured.SetTexture(kTextureProperty, made);
    commands.DrawMesh(quad, Matrix4(1), material, 0, &textured);
  }
  // The block and the Ref made with it are gone by now, so the list alone keeps the texture alive.
  EXPECT_FALSE(texture.expired());
  commands.Clear();
  EXPECT_TRUE(texture.expired());
  EXPECT_TRUE(commands.IsEmpty());
}

// As tiles stream in and out, their textures reach the driver and leave it again by the dozen.
TEST_F(GraphicsTest, TexturesComeToTheDriverAndGoWithoutAllocating) {
  const auto target = RenderTexture::Temporary({4, 4});
  CommandList commands;
  for (int round = 0; round < 3; ++round) {
    std::vector<Ref<Texture>> textures;
    for (int i = 0; i < 50; ++i) textures.push_back(MakeAsset<Texture>(1, 1, Color32{0, 0, 255, 255}));
    commands.Clear();
    for (const Ref<Texture>& texture : textures) commands.Blit(texture, target);
    const uint64_t drawing = AllocationsIn([&] { commands.Run(); });
    EXPECT_THAT(target->Read().At(2, 2), LooksLike(kPureBlue));
    // The commands hold the textures too. Clearing them first lets textures.clear() drop the last
    // references, so that the count covers the real release.
    commands.Clear();
    EXPECT_EQ(AllocationsIn([&] { textures.clear(); }), 0u) << "round " << round;
    // The driver allocates by itself while it draws, which only a sanitizer's count would include.
    if (round > 0 && !kCountsLibraryAllocations) {
      EXPECT_EQ(drawing, 0u) << "round " << round;
    }
  }
}

TEST_F(GraphicsTest, ACameraDrawsIntoItsTargetAndABrokenShaderIsReportedOnce) {
  Put(Primitive::Cube, kZero, 4, Painted(kPureGreen));
  // The broken cube surrounds the green one and would hide it, so green in the middle shows that
  // it was left out.
  Put(Primitive::Cube, kZero, 6, MakeAsset<Material>(MakeAsset<Shader>("nonsense")));
  camera_.target = MakeAsset<RenderTexture>(TargetSpec{.width = 16, .height = 16, .depth_buffer = true});
  Graphics::RenderNow(camera_);
  // Drawing again with the same shader must not log the error a second time.
  Graphics::RenderNow(camera_);
  EXPECT_THAT(camera_.target->Read().At(8, 8), LooksLike(kPureGreen));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("does not compile")));
}

TEST_F(GraphicsTest, DebugPanelsAreDrawnAndTakeClicks) {
  struct Tools : Component {
    void OnDebugPanel() override {
      ImGui::SetNextWindowPos({0, 0});
      ImGui::SetNextWindowSize({120, 100});
      ImGui::Begin("Tools");
      clicks += ImGui::Button("生成 Spawn");
      ImGui::End();
    }
    int clicks = 0;
  };
  const Tools& tools = SceneObject::Create("Tools").AddComponent<Tools>();
  // Here y counts up from the bottom of the 120 rows, while ImGui counts down from the top, so 78
  // is 42 below the window's upper edge, on the button. The steps let the window appear under the
  // pointer before the press.
  Input::InjectMouseMove({30, 78});
  Step(3);
  Input::InjectMouseButton(0, true);
  Input::InjectMouseButton(0, false);
  // Press and release, given together, take effect in different frames, so the click needs more
  // than one step.
  Step(3);
  Shoot();
  EXPECT_EQ(tools.clicks, 1);
  EXPECT_TRUE(DebugPanels::Cover({30, 78}));
  EXPECT_FALSE(DebugPanels::Cover({125, 78}));
  EXPECT_GT(picture_.At(10, 78).b, 100);
}

TEST_F(GraphicsTest, PanelsDrawRareChineseGlyphsFromTheNextFrameOn) {
  struct Notice : Component {
    void OnDebugPanel() override {
      Panel::Window("Notice", {0, 0, 200, 60}, nullptr, [] { Panel::Text("重置所有骨骼", kWhite); });
    }
  };
  SceneObject::Create("Notice").AddComponent<Notice>();
  constexpr ImWchar kCommon = 0x91CD, kRare = 0x9ABC;  // 重 and 骼
  // The font that the next frame draws with.
  const auto has = [](ImWchar glyph) { return ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(glyph); };
  Step(2);
  // The lookup gives null for a glyph that is not loaded, where one with a fallback would give
  // another glyph and hide the gap.
  EXPECT_TRUE(has(kCommon));
  Step(2);
  EXPECT_TRUE(has(kRare));
}

TEST(Screenshots, AreWrittenWhenTheClientEnds) {
  const TemporaryFolder folder;
  // The client's data goes into the temporary folder too, so a run neither finds nor leaves
  // anything elsewhere in its data.
  Process client("qxclient", {"--headless", "--step", "20", "--frames", "2", "--data", folder / "data",
                              "--set", "width=64", "--screenshot", folder / "last.png"});
  ASSERT_EQ(client.Wait(), 0) << client.LogText();
  EXPECT_EQ(Image::DecodePng(ReadFile(folder / "last.png")).width, 64);
}

}  // namespace
}  // namespace qx

namespace qx {

TEST_F(GraphicsTest, EffectsGoIntoTheirOwnTextureBehindWhatStandsInFrontAndMayKeepToOneCamera) {
  // The pass adds the effect texture to the picture. Its default is black, so with effects
  // switched off the sum is the plain picture.
  camera_.post_processing = MakeAsset<Material>(MakeAsset<Shader>(R"(
    #pragma default _CameraEffectTexture black
    #include "fullscreen.glsl"
    #ifdef FRAGMENT
    uniform sampler2D _CameraColorTexture, _CameraEffectTexture;
    void main() { o_color = texture(_CameraColorTexture, v_uv) + texture(_CameraEffectTexture, v_uv); }
    #endif)"));
  Put(Primitive::Cube, {-2, 0, 0}, 2, Painted(kPureGreen));
  Camera& other = SceneObject::Create("Other").AddComponent<Camera>();
  // A target of its own keeps the other camera's picture out of the one sampled here.
  other.target = MakeAsset<RenderTexture>(TargetSpec{.width = 8, .height = 8});
  const Matrix4 behind[] = {Compose({-2, 0, 2}, kIdentity, Vector3(4))},
                beside[] = {Compose({2, 0, 2}, kIdentity, Vector3(2))};
  const auto draw = [&] {
    Graphics::DrawInstanced(Mesh::Of(Primitive::Quad), Painted(kPureRed), behind, {.effect = true});
    Graphics::DrawInstanced(Mesh::Of(Primitive::Quad), Painted(kPureRed), beside, {.effect = true});
    Graphics::DrawInstanced(Mesh::Of(Primitive::Quad), Painted(kPureBlue), beside,
                            {.camera = Handle(&other)});
  };
  for (const bool effects : {false, true}) {
    camera_.draw_effects = effects;
    draw();
    Shoot();
    // The blue quad at this place is meant for the other camera; if it came through, the point
    // would be neither pure red nor black.
    EXPECT_THAT(PixelAt({2, 0, 2}), LooksLike(effects ? kPureRed : kBlack)) << effects;
    // The front of the cube hides the effect behind it. Added without regard to depth, the red
    // would turn this point yellow.
    EXPECT_THAT(PixelAt({-2, 0, -1}), LooksLike(kPureGreen)) << effects;
    // Near the corner of the large quad, which reaches from -4 to 0 in x and from -2 to 2 in y,
    // past the edge of the cube.
    EXPECT_THAT(PixelAt({-3.8f, 1.8f, 2}), LooksLike(effects ? kPureRed : kBlack)) << effects;
  }
}

}  // namespace qx
