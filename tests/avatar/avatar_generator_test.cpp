/*
 * Tests the merging of skinned parts into one mesh under a root, with their textures packed into
 * atlases, and the pool of materials that goes with it. Each test builds small one-triangle parts,
 * hands them to AvatarGenerator::Generate and reads the merged renderer from the root. Since parts
 * keep their order and have three vertices each, vertex and bone numbers in the result can be
 * worked out by hand. Refused merges are told apart by their return value and by the errors they
 * log.
 */
#include "avatar/avatar_generator.h"
#include "core/log_subsystem.h"
#include "engine/animation/animator.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/texture.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

// A root with two bones, and parts whose triangles hang from bones of the same names.
class Merging : public EngineTest {
 protected:
  Merging() {
    LogSubsystem::bPrintLogImmediate = true;
    root_.AddComponent<Animator>();
    hips_.SetParent(root_);
    head_.SetParent(hips_);
  }
  // The generator works through static members, so what it holds would otherwise carry over into
  // the next test.
  ~Merging() override { AvatarGenerator::Release(); }

  // Builds a part of one triangle with its own bone objects as children. The first vertex hangs
  // from bone 0, the other two from bone 1 if the part has more than one bone, else from bone 0 as
  // well. The uvs need one entry for each of the three vertices.
  SceneObject& Part(const std::string& name, const Ref<Texture>& texture, std::vector<Vector2> uvs,
                    const std::vector<std::string>& bones) {
    SceneObject& part = SceneObject::Create(name);
    for (const std::string& bone : bones) SceneObject::Create(bone, part);
    MeshData data;
    data.positions = {kZero, kUp, kRight};
    data.uvs = std::move(uvs);
    data.indices = {0, 1, 2};
    data.bone_weights = {{{0, 0, 0, 0}},
                         {{static_cast<uint16_t>(bones.size() > 1), 0, 0, 0}},
                         {{static_cast<uint16_t>(bones.size() > 1), 0, 0, 0}}};
    // Bind poses and renderer bones run in the same order as the names, since a vertex's bone
    // number indexes both.
    data.bind_poses.assign(bones.size(), Matrix4(1));
    auto& renderer = part.AddComponent<SkinnedMeshRenderer>();
    renderer.mesh = MakeAsset<Mesh>(std::move(data));
    for (const std::string& bone : bones) renderer.bones.push_back(part.Find(bone));
    auto material = Material::Default()->Clone();
    // A null texture leaves the material without its base map, which the refusal test relies on.
    if (texture) material->SetTexture("_BaseMap", texture);
    renderer.SetSharedMaterial(material);
    return part;
  }

  SceneObject& root_ = SceneObject::Create("Root");
  SceneObject& hips_ = SceneObject::Create("Hips");
  SceneObject& head_ = SceneObject::Create("Head");
};

TEST_F(Merging, PartsBecomeOneMeshOnTheRootsBonesWithTheirTexturesInOneAtlas) {
  const auto skin = MakeAsset<Texture>(64, 64, Color32{255, 0, 0, 255});
  const auto cloth = MakeAsset<Texture>(64, 64, Color32{0, 0, 255, 255});
  // Body, arms and legs take vertices 0 to 2, 3 to 5 and 6 to 8 of the merged mesh. Body and arms
  // share one texture, the arms ask for a bone that the root lacks, and the body's last coordinate
  // lies outside the texture.
  SceneObject& body = Part("Body", skin, {{0, 0}, {1, 1}, {1.25f, 1.25f}}, {"Hips", "Head"});
  SceneObject& arms = Part("Arms", skin, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, {"Hips", "Tail"});
  SceneObject& legs = Part("Legs", cloth, {{0, 0}, {0.5f, 0.5f}, {1, 1}}, {"Head"});

  ASSERT_EQ(AvatarGenerator::Generate(root_, {body, arms, legs}, 1024, 1024, true),
            Handle<SceneObject>(root_));
  const auto merged = root_.GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(merged && merged->mesh);
  const Mesh& mesh = *merged->mesh;
  EXPECT_EQ(mesh.Name(), "Generated_Avatar_Mesh_1");
  EXPECT_EQ(mesh.VertexCount(), 9u);
  // Each part's indices 0, 1, 2 are shifted by the vertices before it: by 3 for the arms and by 6
  // for the legs.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Bones by name under the root; one it lacks keeps its place, empty.
  EXPECT_EQ(merged->bones, (std::vector<Handle<SceneObject>>{hips_, head_, hips_, nullptr, head_}));
  // Bone lists are joined without removing repeats, so a part's bone numbers move up by the bones
  // before it. Vertex 5 uses the arms' bone 1, which comes after the body's two: 2 + 1 = 3.
  EXPECT_EQ(mesh.bone_weights[5].bones[0], 3);
  // The body and the arms bring two bones each, so the legs' bone 0 becomes 4.
  EXPECT_EQ(mesh.bone_weights[8].bones[0], 4);  // The legs' only bone.

  // One atlas entry for the shared texture: the arms' coordinates lie in the body's rectangle.
  const Ref<Material> material = merged->SharedMaterial();
  EXPECT_EQ(material->Name(), "GeneratedMaterial_1");
  const Ref<Texture> atlas = material->GetTexture("_MainTex");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Name(), "GeneratedTexture2D_Avatar_diffuse1");
  // Vertices 1 and 8 had the coordinate (1, 1), so they mark the far corners of their textures'
  // places in the atlas; vertex 4 had (0.5, 0.5).
  const Vector2 body_top = mesh.uvs[1], arm_middle = mesh.uvs[4], legs_top = mesh.uvs[8];
  // Half of the body's value is right only because the body's rectangle starts at x = 0.
  EXPECT_NEAR(arm_middle.x, body_top.x / 2, 1e-5f);
  EXPECT_NE(legs_top, body_top);
  // A coordinate past the texture wraps across it, but not up it.
  EXPECT_NEAR(mesh.uvs[2].x, body_top.x / 4, 1e-5f);
  // Across, 1.25 wraps to 0.25, a quarter of the rectangle's width. Upwards it stays 1.25 and so
  // points above the rectangle.
  EXPECT_NEAR(mesh.uvs[2].y, body_top.y * 1.25f, 1e-5f);
  // Reads one texel inside the corner: the coordinate itself marks the edge, where the next texel
  // may already belong to another part.
  const auto pixel = [&](Vector2 uv) {
    return atlas->Pixels().At(static_cast<int>(uv.x * static_cast<float>(atlas->Width())) - 1,
                              static_cast<int>(uv.y * static_cast<float>(atlas->Height())) - 1);
  };
  EXPECT_EQ(pixel(body_top), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(legs_top), (Color32{0, 0, 255, 255}));
  Step();
  EXPECT_FALSE(Scenes::Find("Body"));  // The parts went.
}

TEST_F(Merging, TheOtherAtlasesShareTheAlbedosLayout) {
  // The metallic maps' sizes differ from their albedos' the other way round, so a layout of their own would
  // swap the two parts' places.
  SceneObject& body =
      Part("Body", MakeAsset<Texture>(128, 128, Color32{255, 0, 0, 255}), {{0, 0}, {1, 1}, {1, 0}}, {"Hips"});
  SceneObject& legs =
      Part("Legs", MakeAsset<Texture>(32, 32, Color32{0, 0, 255, 255}), {{0, 0}, {1, 1}, {1, 0}}, {"Hips"});
  body.GetComponent<SkinnedMeshRenderer>()->SharedMaterial()->SetTexture(
      "_MetallicGlossMap", MakeAsset<Texture>(16, 16, Color32{10, 10, 10, 255}));
  legs.GetComponent<SkinnedMeshRenderer>()->SharedMaterial()->SetTexture(
      "_MetallicGlossMap", MakeAsset<Texture>(128, 128, Color32{200, 200, 200, 255}));
  ASSERT_EQ(AvatarGenerator::Generate(root_, {body, legs}, 1024, 1024, true), Handle<SceneObject>(root_));
  const auto merged = root_.GetComponent<SkinnedMeshRenderer>();
  const Ref<Texture> albedo = merged->SharedMaterial()->GetTexture("_MainTex");
  const Ref<Texture> metallic = merged->SharedMaterial()->GetTexture("_MetallicGlossMap");
  ASSERT_TRUE(albedo && metallic);
  // Coordinates are scaled by the size of the atlas that is read, so the albedo and metallic
  // atlases need not be equally large for the check to hold.
  const auto pixel = [](const Texture& atlas, Vector2 uv) {
    return atlas.Pixels().At(static_cast<int>(uv.x * static_cast<float>(atlas.Width())) - 1,
                             static_cast<int>(uv.y * static_cast<float>(atlas.Height())) - 1);
  };
  // One set of coordinates serves both atlases. Vertex 4 is the legs' second one, 3 + 1, and like
  // the body's vertex 1 it had the coordinate (1, 1).
  const Vector2 body_top = merged->mesh->uvs[1], legs_top = merged->mesh->uvs[4];
  EXPECT_EQ(pixel(*albedo, body_top), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*metallic, body_top), (Color32{10, 10, 10, 255}));
  EXPECT_EQ(pixel(*albedo, legs_top), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*metallic, legs_top), (Color32{200, 200, 200, 255}));
}

TEST_F(Merging, AMergeIsRefusedWithoutRootAnimatorOrTexture) {
  SceneObject& bare = Part("Bare", nullptr, {{0, 0}, {1, 1}, {1, 0}}, {"Hips"});
  // A part without a texture is refused in its own way: the root comes back as if all went well,
  // yet it gets no renderer. The other refusals return null, so a caller cannot tell success from
  // the return value alone.
  EXPECT_EQ(AvatarGenerator::Generate(root_, {bare}, 1024, 1024, false), Handle<SceneObject>(root_));
  EXPECT_FALSE(root_.GetComponent<SkinnedMeshRenderer>());
  EXPECT_EQ(AvatarGenerator::Generate(nullptr, {bare}, 1024, 1024, false), nullptr);
  EXPECT_EQ(AvatarGenerator::Generate(root_, {}, 1024, 1024, false), nullptr);
  SceneObject& plain = SceneObject::Create("Plain");
  EXPECT_EQ(AvatarGenerator::Generate(plain, {bare}, 1024, 1024, true), nullptr);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("part Bare material does not has MainTexture"),
                          HasSubstr("invalid root obj or parts"), HasSubstr("invalid root obj or parts"),
                          HasSubstr("no Animator in rootObj")));
  // A refused merge leaves no coordinates behind in the static list that the next merge would
  // find.
  EXPECT_TRUE(AvatarGenerator::s_lrUVList.empty());
}

TEST_F(Merging, PowersAndThePoolOfMaterials) {
  // The result is the next power of two above the input, so an exact power goes up too: 4 gives 8
  // and 512 gives 1024. It is never below 2, and 5000 is held at 1024.
  for (const auto& [into, power] :
       std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {4, 8}, {511, 512}, {512, 1024}, {5000, 1024}})
    EXPECT_EQ(AvatarGenerator::get2Pow(into), power) << into;

  AvatarMaterialInstancePool pool;
  pool.PreInit(3);
  EXPECT_EQ(pool.m_lrUnUsedMatInstance.size(), 3u);
  const auto taken = pool.GetValidAvatarMaterial();
  EXPECT_EQ(taken->Guid(), 2);
  // IsValid turns false while an instance is handed out.
  EXPECT_FALSE(taken->IsValid());
  pool.RecycleAvatarMaterialInstance(taken);
  // The second return of the same instance is deliberate: it logs an error, as the instance is
  // already on the unused list.
  pool.RecycleAvatarMaterialInstance(taken);
  // An instance made outside the pool is turned away with a plain log message, which is why it is
  // missing from the list of errors below.
  const auto stray = std::make_shared<AvatarMaterialInstance>();
  pool.RecycleAvatarMaterialInstance(stray);
  const auto foreign = Material::Default()->Clone();
  pool.RecycleRecycleAvatarMaterialInstanceByMat(foreign);
  EXPECT_FALSE(foreign);  // Destroyed.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("UnUsed list has this instance guid = 2")));
  EXPECT_TRUE(WasLogged("without use AvatarMaterialInstancePool.GetValidAvatarMaterial() guid = 0"));
  EXPECT_TRUE(WasLogged("mat is not in total map"));
  // The Ref is still held here when it turns false, so Clear destroys the pool's materials and
  // does not merely let go of them.
  const Ref<Material> made = taken->Mat();
  pool.Clear();
  EXPECT_FALSE(made);
  EXPECT_EQ(pool.m_iNewInstanceCount, 0);
}

}  // namespace
}  // namespace qx
