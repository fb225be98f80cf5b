/*
 * Checks the small helpers for geometry, random numbers, texts, byte streams, files, graphics and
 * scene objects. Most tests are tables of inputs and exact results, picked at the edges: negative
 * numbers, empty pieces, lengths just over a limit and truncated data. Plain `TEST` cases need no
 * engine, while those on the `CoreHelpers` fixture use its temporary folder, graphics or scene.
 * Several results are the wire or file form itself, so a change in them means that existing data
 * can no longer be read.
 */
#include <bit>
#include <sstream>

#include "core/engine_helper.h"
#include "core/scene_object_extensions.h"
#include "core/scene_object_helper.h"
#include "core/tools/compute_texture.h"
#include "core/tools/fbx_helper.h"
#include "core/tools/tga_loader.h"
#include "core/util/byte_util.h"
#include "core/util/gradient.h"
#include "core/util/no_gc_string.h"
#include "core/util/rand.h"
#include "core/util/varint_stream.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "engine/physics/physics.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using CoreHelpers = EngineTest;

TEST(CoreMath, PackedPositionsRoundDownAcrossAndUpInHeight) {
  uint32_t cells, tile;
  // The world is cut into tiles of 1250, and a place within a tile is counted in steps of 0.02.
  // For x, 1250.5 is tile 1 and step 25. For z, -0.01 is tile -1, stored as FF, and step 62499,
  // rounded down. The height goes up to the next tenth, so 10.05 becomes 101.
  GameUtil::GetCompressedPosition({1250.5f, 10.05f, -0.01f}, cells, tile);
  EXPECT_EQ(cells, 25u << 16 | 62499);
  EXPECT_EQ(tile, 0x01FF0000u | 101);
  // Unpacking gives the rounded values, not the originals: z returns as -1250 + 62499 * 0.02,
  // which is -0.02.
  EXPECT_THAT(GameUtil::GetDeCompressedPosition(cells, tile), IsNear(Vector3(1250.5f, 10.1f, -0.02f)));
}

TEST(CoreMath, HeadingsRunClockwiseAndNeverGiveNaN) {
  const std::pair<Vector3, float> cases[] = {
      {kForward, 0}, {kRight, 90}, {kBack, 180}, {{-1, 5, -1}, 225}, {kUp, 270}};
  // Height is ignored, so {-1, 5, -1} is simply the direction back and left. Straight up has no
  // heading and must still give a number, which is 270.
  for (const auto& [direction, heading] : cases)
    EXPECT_NEAR(GameUtil::GetVectorAngle(direction), heading, 1e-3f);
  // The first vector is slightly longer than 1, so the cosine comes out below -1, and an arc
  // cosine without a clamp would give NaN.
  EXPECT_NEAR(GameUtil::GetDeltaAngle(Vector2(1.0001f, 0), Vector2(-1, 0)), 180, 1e-3f);
  // Whole numbers are thousandths of a degree. The difference takes the short way round, 20
  // degrees from 350 to 10, and an exact half turn comes out negative.
  EXPECT_EQ(GameUtil::GetDeltaAngle(350000, 10000), 20000);
  EXPECT_EQ(GameUtil::GetDeltaAngle(0, 180000), -180000);
  // 300 degrees is -60, which is held at -30 and returned as 330.
  EXPECT_EQ(GameUtil::ClampAngle(300, -30, 30), 330);
  // The result is at right angles to the normal but does not have length 1.
  EXPECT_THAT(GameUtil::GetFowardFromNormal({1, 1, 0}), IsNear(Vector3(0.5f, -0.5f, 0)));
}

// A memo of turns gives what the sums give for every question, asked again or not: a zero of either sign
// and a number beside another are questions of their own.
TEST(CoreMath, ARememberedTurnIsTheTurnThatTheSumsGive) {
  // The list repeats a question at once, then changes one part of it at a time, and at the end
  // returns to the first question after others have taken its place.
  const std::array<float, 3> asked[] = {
      {10, 50, 0.3f},   {10, 50, 0.3f},   {10, 50, 0.15f},      {-0.0f, 90, 0.3f},
      {0.0f, 90, 0.3f}, {0.0f, 90, 0.3f}, {359.9f, 0.1f, 0.3f}, {359.9f, std::nextafter(0.1f, 1.0f), 0.3f},
      {10, 50, 0.3f}};
  SlerpAngleMemo memo;
  for (const auto& [from, to, t] : asked) {
    // Bits are compared because -0 and 0 are equal as floats, so an ordinary comparison would not
    // notice a mix-up of the two.
    EXPECT_EQ(std::bit_cast<uint32_t>(memo(from, to, t)),
              std::bit_cast<uint32_t>(GameUtil::GetSlerpAngle(from, to, t)))
        << from << " " << to << " " << t;
  }
}

TEST(CoreMath, SegmentsTrianglesAndBoxes) {
  Vector3 at;
  // Seen from above the segments cross at the origin, but one lies 1 higher. The last argument
  // decides whether that height counts.
  EXPECT_FALSE(GameUtil::IsLineSegmentCrossed({-1, 0, -1}, {1, 0, 1}, {-1, 1, 1}, {1, 1, -1}, at, true));
  EXPECT_TRUE(GameUtil::IsLineSegmentCrossed({-1, 0, -1}, {1, 0, 1}, {-1, 1, 1}, {1, 1, -1}, at, false));
  const Vector3 a{0, 0, 0}, b{0, 0, 4}, c{4, 0, 0};
  EXPECT_THAT(GameUtil::ClosestPointToTriangle(a, b, c, {1, 3, 1}, kDown), IsNear(Vector3(1, 0, 1)));
  // {3, 3, 3} falls outside the slanted edge x + z = 4, so the answer is the nearest point on that
  // edge.
  EXPECT_THAT(GameUtil::ClosestPointToTriangle(a, b, c, {3, 3, 3}, kDown), IsNear(Vector3(2, 0, 2)));
  std::vector<Vector3> points, normals;
  // The box of size 1 is centred 0.25 above the plane, so its lower side is 0.25 below it, with
  // four corners as contact points.
  EXPECT_EQ(
      GameUtil::PenetrationDepthForFixedBoxFiexdPlane({0, 0.25f, 0}, kOne, kIdentity, {}, points, normals),
      0.25f);
  EXPECT_EQ(points.size(), 4u);
}

TEST(CoreMath, RandomSequencesNoiseAndGradientsAreReproducible) {
  // The draws share one generator, so another draw between them would shift the numbers that
  // follow.
  for (const int expected : {36, 340, 119, 322, 269})
    EXPECT_EQ(FRandom::RangedRandom(Rand::Random, 0, 360), expected);
  EXPECT_EQ(Rand::GetFloatFromInt(0x7FFFFF), 1);
  // The noise is 0 at whole coordinates, so the next line samples between them.
  EXPECT_EQ(PerlinNoise::Noise(3, 300), 0);
  EXPECT_NE(PerlinNoise::Noise(0.3f, 1.6f), 0);
  FGradient gradient;
  // The keys are given out of order and must be sorted by position. Ping-pong turns 1.25 back to
  // 0.75, which is also the brightness between black at 0 and white at 1.
  gradient.SetColorKeys({{kWhite, 1}, {kBlack, 0}});
  EXPECT_FLOAT_EQ(gradient.Evaluate(1.25f, GradientRepeatMode::PingPong).r, 0.75f);
  gradient.UpdateGradient();
  // The keys set above would give a dark grey at 0.25; after `UpdateGradient` they no longer
  // apply.
  EXPECT_EQ(gradient.Evaluate(0.25f), kWhite);
}

TEST(CoreTexts, NumbersAndStrings) {
  NoGCString numbers;
  // The minus sign is not counted in the width, decimals are cut off and not rounded, and the
  // frame rate text stops at 90. Countdown and speed values are in tenths, so 15 reads 1.5.
  // Doubled braces stand for literal ones, and the cut-out text ends at the first `CD` after the
  // match, even across a line break.
  const std::pair<std::string, const char*> cases[] = {
      {std::string(numbers.ToString(-5, 3)), "-005"},
      {std::string(numbers.ToString(12.39f, 1, false, 0)), "12.3"},
      {std::string(numbers.ToString(7, 40)), "00000000000"},
      {GameUtil::GetFpsStr(120), "FPS 90"},
      {GameUtil::GetProcessingStr(101), "101"},
      {GameUtil::GetCDStr(0), "0.0"},
      {GameUtil::GetCDFormatStr(15, "{0:0.00}s"), "1.50s"},
      {GameUtil::GetSpeedStr(15, "{{{0}}}"), "{1.5}"},
      {GameUtil::CutOutStr("xAABh\niCDyCD", "A+B", "CD"), "h\ni"},
      {GameUtil::GetMd5Hash(ByteView()), "D41D8CD98F00B204E9800998ECF8427E"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
  // There is one value to insert, number 0, so a reference to number 1 is an error.
  EXPECT_THROW(GameUtil::GetCDFormatStr(1, "{1}"), Error);
  // The length is counted in UTF-8 bytes: 1 + 1 + 3 + 4.
  EXPECT_EQ(GameUtil::GetStringLength("a?中😀", true), 9);
  EXPECT_TRUE(GameUtil::StringStartsWith("ab", "abc"));
  EXPECT_EQ(GameUtil::Checksum::GetChecksum(AsBytes("abc")), 0xCA6598D0);
  // Separators at either end yield empty pieces, so the number of pieces is the number of
  // separators plus one.
  EXPECT_THAT(StringHelper::StringSplitLitter(",a,", ','), ElementsAre("", "a", ""));
  const auto& pieces = StringHelper::StringSplitLitter(std::string(40, 'b') + ",c", ',');
  EXPECT_THAT(pieces, ElementsAre(std::string(40, 'b'), "c"));
  // One of its own pieces, which the list outgrows as it is cut up.
  ScribbleOnFree(true);
  const auto& finer =
      StringHelper::StringSplitLitter(StringHelper::StringSplitLitter(",a:b:c:d:e", ',')[1], ':');
  ScribbleOnFree(false);
  EXPECT_THAT(finer, ElementsAre("a", "b", "c", "d", "e"));
}

TEST(CoreBytes, StreamsRoundTripAndAnOverLongTextLeavesNoTrace) {
  std::stringstream stream;
  FastBinnayWriter writer;
  writer.Init(stream);
  writer.Write(300u);
  writer.Write(-2);
  // A text may have at most 256 bytes. The refused one must write nothing, not even its length, or
  // the reader below would lose its place.
  EXPECT_THROW(writer.Write(std::string(257, 'x')), Error);
  writer.Write(std::string(256, 'y'));
  writer.Write(INT64_MIN);
  writer.Flush();
  // 300 takes two bytes of seven bits each, the lower part first. Signed numbers are zigzag coded,
  // so -2 is stored as 3.
  EXPECT_TRUE(stream.str().starts_with("\xAC\x02\x03"));

  FastBinnayReader reader;
  reader.Init(stream);
  EXPECT_EQ(reader.ReadUInt32(), 300u);
  EXPECT_EQ(reader.ReadInt32(), -2);
  EXPECT_EQ(reader.ReadString(), std::string(256, 'y'));
  EXPECT_EQ(reader.ReadInt64(), INT64_MIN);
  EXPECT_THROW(reader.ReadBoolean(), Error);
}

TEST(CoreBytes, ASigned32BitVarintTakesTheTenByteFormOfANegativeValueOnly) {
  // After zigzag coding, the smallest number is the word FFFFFFFF, which fits in five bytes. A
  // word whose top bit is set may also arrive extended to 64 bits, which takes ten bytes ending in
  // 01. Forms with a missing or wrong extension bit, or with a fifth byte that holds more than the
  // four bits left, are an overflow.
  const std::pair<const char*, const char*> cases[] = {
      {"ffffffff0f", "-2147483648"},          {"ffffffffffffffffff01", "-2147483648"},
      {"feffffffffffffffff01", "2147483647"}, {"ffffffffffffffff7f", "Overflow"},
      {"ffffffff8fffffffff01", "Overflow"},   {"ffffffffffffffffff00", "Overflow"},
      {"ffffffffffffffffff02", "Overflow"},   {"ffffffff1f", "Overflow"}};
  for (const auto& [hex, outcome] : cases) {
    std::istringstream stream(std::string(AsText(FromHex(hex))));
    FastBinnayReader reader;
    reader.Init(stream);
    std::string read;
    const std::string error = ErrorOf([&] { read = std::to_string(reader.ReadInt32()); });
    // A failed read leaves `read` empty, which tells the expected errors from the expected
    // numbers.
    if (read.empty())
      EXPECT_THAT(error, HasSubstr(outcome)) << hex;
    else
      EXPECT_EQ(read, outcome) << hex;
  }
}

TEST(CoreBytes, MalformedInputIsRefused) {
  // A text starts with its length. The first case sets bit 32, and the second is the ten-byte
  // form, which is refused for an unsigned number. `8102` is 1 + 2 * 128 = 257, one over the
  // limit. `80` announces another byte that never comes, and `0561` promises five bytes but holds
  // one.
  const std::pair<const char*, const char*> cases[] = {{"8080808010", "Overflow"},
                                                       {"ffffffffffffffffff01", "Overflow"},
                                                       {"8102", "too big"},
                                                       {"80", "end of"},
                                                       {"0561", "end of"}};
  for (const auto& [hex, error] : cases) {
    std::istringstream stream(std::string(AsText(FromHex(hex))));
    FastBinnayReader reader;
    reader.Init(stream);
    EXPECT_THAT(ErrorOf([&] { reader.ReadString(); }), HasSubstr(error)) << hex;
  }
  int offset = 0;
  EXPECT_THROW(ByteUtil::ToUTF8String(FromHex("ffffffff61"), offset), Error);
  // The four bytes of the length have been consumed although the read failed.
  EXPECT_EQ(offset, 4);
}

TEST_F(CoreHelpers, ImageAndMeshToolsRefuseWhatTheyCannotHandle) {
  // The header describes an uncompressed picture of 2 by 1 pixels with 24 bits each. TGA stores
  // blue first, so the bytes 00 00 FF are red.
  Bytes file = FromHex(
      "000002000000000000000000020001001800"
      "0000ffff0000");
  EXPECT_THAT(TGALoader::LoadTGA(file)->Pixels().pixels, ElementsAre(Color32{255, 0, 0}, Color32{0, 0, 255}));
  // Type 10 is the run-length form, which the loader does not accept.
  file[2] = 10;
  EXPECT_THROW(TGALoader::LoadTGA(file), Error);

  const Path path = folder_ / "rock.fbx";
  const std::string model = "Model: 5, \"Model::Rock\", \"Mesh\" {\n";
  WriteFile(path, model + model);
  EXPECT_THROW(FbxHelper::PostprocessFBX(path), Error);
  // A file with two such models is refused before anything is written, so it must be unchanged.
  EXPECT_EQ(ReadTextFile(path), model + model);
  WriteFile(path, "Year: 2020\n" + model);
  FbxHelper::PostprocessFBX(path);
  EXPECT_EQ(ReadTextFile(path), "\tModel: 2987733727584,  \"Model::Rock\", \"Mesh\" {\n");
}

TEST_F(CoreHelpers, AComputedCubeIsReadBackSliceBySlice) {
  auto& cube = SceneObject::Create("cube").AddComponent<ComputeTexture3D>();
  // The names here have to match the settings below: the pass is the kernel name, `Cube` the name
  // of the texture and `Step` a parameter.
  cube.computeShader = MakeAsset<Shader>(R"(
    #pragma pass Fill
    layout(local_size_x = 2, local_size_y = 2, local_size_z = 2) in;
    layout(rgba8, binding = 0) writeonly uniform highp image3D Cube;
    uniform float Step;
    void main() { imageStore(Cube, ivec3(gl_GlobalInvocationID), vec4(vec3(gl_GlobalInvocationID) * Step, 1.0)); })");
  cube.texture3DSlicer = MakeAsset<Shader>(R"(
    #pragma pass CSMain
    layout(local_size_x = 1) in;
    layout(rgba8, binding = 0) readonly uniform highp image3D noise;
    layout(rgba8, binding = 1) writeonly uniform highp image2D Result;
    uniform int layer;
    void main() { ivec2 at = ivec2(gl_GlobalInvocationID); imageStore(Result, at, imageLoad(noise, ivec3(at, layer))); })");
  cube.kernelName = "Fill";
  cube.rwTexture.name = "Cube";
  cube.squareResolution = 4;
  // Two groups of two along each axis fill the four cells of the cube's edge.
  cube.computeThreads = {2, 2, 2};
  cube.parameters = {{"Step", 0.2f}};
  // The texture is created first, then the shader gets its values and the texture, and the fill
  // runs last.
  cube.CreateRenderTexture();
  cube.SetParameters();
  cube.SetTexture();
  cube.GenerateTexture();
  // The cell {1, 2, 3} holds its coordinates times 0.2, and 0.2 * 255 is 51. The three channels
  // differ, so swapped axes or a wrong slice would be noticed.
  EXPECT_EQ(cube.ConvertFromRenderTexture(*cube.Copy3DSliceToRenderTexture(3))->Pixels().At(1, 2),
            (Color32{51, 102, 153}));
}

TEST_F(CoreHelpers, DeviceAndLayerQueriesFallBackWhereThereIsNoSuchThing) {
  using enum TargetFormat;
  EXPECT_EQ(EngineHelper::GetRenderTextureFormat(R8, Rgba8), R8);
  // 7 is forced into the enumeration to stand for a format that cannot be used, so the second
  // argument comes back.
  EXPECT_EQ(EngineHelper::GetRenderTextureFormat(static_cast<TargetFormat>(7), Rgba8), Rgba8);
  // Mesa's drivers draw into half floats.
  EXPECT_EQ(EngineHelper::GetRenderTextureFormat(RgbaHalf, Rgba8), RgbaHalf);

  const int first = GameUtil::SortLayers().front().id;
  // An index below or beyond the list gives the first layer and no error.
  for (const int index : {-1, 0, static_cast<int>(GameUtil::SortLayers().size())})
    EXPECT_EQ(GameUtil::GetSortingLayer(index), first) << index;
}

TEST_F(CoreHelpers, LookupsAreCachedAndRecyclablesOutliveTheirCarrier) {
  SceneObject &root = SceneObject::Create("root"), &pool = SceneObject::Create("pool");
  const Handle effect(SceneObject::Create("effect", SceneObject::Create("arm", root)));
  EXPECT_EQ(SceneObjectHelper::GetSceneObject(root, "effect"), effect);
  // The object is still found as `effect` after the change of name, because the earlier lookup is
  // remembered. Names without a match keep their place in the result as null.
  effect->SetName("renamed");
  const std::string names[] = {"arm", "effect", "none"};
  EXPECT_THAT(SceneObjectHelper::GetSceneObjects(root, names),
              ElementsAre(effect, effect->Parent(), nullptr));

  EXPECT_FALSE(SceneObjectExtensions::GetCachedComponent<SceneObjectRecyclable>(*effect));
  SceneObjectHelper::ObjRecyclable(effect, pool);
  // The miss from before the call is remembered as well, so the cached lookup goes on answering
  // that there is no such component.
  EXPECT_FALSE(SceneObjectExtensions::GetCachedComponent<SceneObjectRecyclable>(*effect));
  SceneObjectHelper::Destroy(root);
  Step();
  // Destroying the root would take its descendants along; the recyclable one is moved to the pool
  // and switched off instead.
  EXPECT_EQ(effect->Parent(), &pool);
  EXPECT_FALSE(effect->IsActiveSelf());
}

TEST_F(CoreHelpers, WaterIsTestedAgainstItsSurfaceAndGroundSamplingSkipsPlayers) {
  const auto box = [](int layer, float height) -> SceneObject& {
    SceneObject& object = MeshRenderer::Create(Mesh::Of(Primitive::Plane)).Object();
    object.SetLayer(layer);
    object.SetPosition({0, height, 0});
    object.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    return object;
  };
  SceneObject& water = box(GameLayer::LAYER_WATER, -5);
  EXPECT_TRUE(EngineHelper::CheckIsWater({0.2f, 0, 0.1f}));
  EXPECT_FALSE(EngineHelper::CheckIsWater({3, 0, 3}));
  // The water test must leave the object as it was, with its one collider still enabled.
  EXPECT_EQ(water.GetComponents<Collider>().size(), 1u);
  EXPECT_TRUE(water.GetComponent<Collider>()->IsEnabled());

  box(GameLayer::LAYER_PLAYER, 2);
  box(GameLayer::LAYER_BUILDING, 0);
  RaycastHit ground;
  ASSERT_TRUE(GameUtil::GetPlayerSampleStandHitResult(kZero, 0, 0.3f, 5, 10, ground, true));
  // The building's box is 1 high around 0, so its top is at 0.5. The player's box above it would
  // have given 2.5.
  EXPECT_NEAR(ground.point.y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace qx
