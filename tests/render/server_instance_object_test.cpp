/*
 * Follows a placed tree from its server record to a breakable object and back to a pool. A
 * template built in code supplies the pieces, and Materialise turns a record into an
 * AssetInstanceInfo. Hits go through SetDestoryAmplitude, and stepping frames then carries a
 * felled tree through falling, dissolving and recycling. Ids in use and the pool are shared by the
 * class under test, so the tests pick ids with care and count what is pooled.
 */
#include "audio_fx/scene_object_broken.h"
#include "core/game_layer.h"
#include "engine/assets/template.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "render/instances/asset_instance_info.h"
#include "render/instances/data/asset_info.h"
#include "render/instances/server_instance_objects.h"
#include "tests/support/engine_test.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// A felled tree: a stump that stays, a trunk that falls, a branch that breaks off, and a crown that never
// blocks, each with its collider and body.
Ref<Template> BrokenPine() {
  std::unique_ptr<SceneObject> root = SceneObject::CreateDormant("BrokenPine");
  // Hangs a piece under the dormant root through a plain pointer, so the pieces must be made
  // before the root is moved into the template below.
  const auto piece = [&](const char* name, const char* tag, const Vector3& at) {
    MeshRenderer& renderer = MeshRenderer::Create(Mesh::Of(Primitive::Cube), {}, root.get());
    SceneObject& object = renderer.Object();
    object.SetName(name);
    object.SetTag(tag);
    object.SetLocalPosition(at);
    object.AddComponent<MeshCollider>().SetSharedMesh(Mesh::Of(Primitive::Cube));
    object.AddComponent<RigidBody>();
    return &object;
  };
  // The tag decides how a piece behaves: base and main stay put under a hit that breaks a chunk
  // off, the untagged branch can come off alone, and the top never blocks.
  piece("Stump", GameTag::TAG_CHUNK_BASE, {0, 0.5f, 0});
  piece("Trunk", GameTag::TAG_CHUNK_MAIN, {0, 2, 0});
  piece("Branch", GameTag::TAG_UNTAGGED, {0.8f, 2.5f, 0});
  piece("Crown", GameTag::TAG_CHUNK_TOP, {0, 4, 0});
  return MakeAsset<Template>(std::move(root));
}

class ServerInstanceObjectTest : public EngineTest {
 protected:
  // The asset shared by the tests. A DisappearTime of 5 is the number of seconds that the felling
  // test waits out before the tree starts to dissolve.
  ServerInstanceObjectTest() {
    pine_.BrokenTemplate = BrokenPine();
    pine_.AssetLOD = Mesh::Of(Primitive::Cube);
    pine_.Action = ActionType::Action_Broken;
    pine_.BrokenForce = 4;
    pine_.DisappearTime = 5;
  }

  // As the batcher does in the frame after its fill met the placed tree.
  Handle<AssetInstanceInfo> Materialise(int64_t id, const Vector3& at, const AssetInfo& asset) {
    auto info = std::make_shared<ServerInstanceInfo>(id);
    info->Pos = at;
    info->Rotate = Euler(0, 90, 0);
    info->Scale = Vector3(1.5f);
    info->ItemID = 3001;
    // Added before the object is made, so that the delivery made during creation reaches it.
    info->AddCallback([this](const AnyRef& made) { delivered_.push_back(made.As<AssetInstanceInfo>()); });
    // Recorded even when creation yields nothing, so an index into records_ counts calls and not
    // objects.
    records_.push_back(info);
    return ServerInstanceObjects::NewTypedServerInstance(asset, *info, info, AssetType::Asset_Tree,
                                                         GameLayer::LAYER_TREE, {}, block_);
  }
  // Looks a piece up by its name in the template. The helpers below use the result unchecked, so
  // the name must exist.
  static Handle<SceneObject> Piece(const AssetInstanceInfo& tree, const char* name) {
    return tree.Object().Find(name);
  }
  static bool IsKinematic(const AssetInstanceInfo& tree, const char* name) {
    return Piece(tree, name)->GetComponent<RigidBody>()->IsKinematic();
  }
  // Strikes with the piece's own collider, which is how the tree tells what was hit. The position
  // is the tree's and not the piece's.
  static void Hit(AssetInstanceInfo& tree, const char* name, float amplitude, float fracture) {
    tree.SetDestoryAmplitude(amplitude, Piece(tree, name)->GetComponent<Collider>(), tree.Object().Position(),
                             kForward, fracture);
  }

  AssetInfo pine_;
  std::shared_ptr<PropertyBlock> block_ = std::make_shared<PropertyBlock>();
  std::vector<std::shared_ptr<ServerInstanceInfo>> records_;
  // Plain pointers, kept to check who was delivered and how often.
  std::vector<AssetInstanceInfo*> delivered_;
};

TEST_F(ServerInstanceObjectTest, AnObjectTakesThePlaceOfThePlacedTreeOnceForEachId) {
  const Handle<AssetInstanceInfo> tree = Materialise(9, {4, 1, 6}, pine_);
  ASSERT_TRUE(tree);
  EXPECT_THAT(tree->Object().Position(), IsNear(Vector3(4, 1, 6)));
  EXPECT_THAT(tree->Object().LocalScale(), IsNear(Vector3(1.5f)));
  EXPECT_EQ(tree->Id, 9);
  EXPECT_EQ(tree->ItemId, 3001);
  // The record and the object are tied both ways: the record now leads to the object, and the
  // object carries the record's id.
  EXPECT_EQ(records_[0]->InstanceInfo, tree);
  EXPECT_THAT(delivered_, ElementsAre(tree.Get()));
  EXPECT_TRUE(AssetInstanceInfo::IsServerInstanceIDExsit(9));
  // The crown never blocks; the rest blocks on the tree's layer.
  EXPECT_EQ(Piece(*tree, "Trunk")->Layer(), GameLayer::LAYER_TREE);
  EXPECT_EQ(Piece(*tree, "Crown")->Layer(), GameLayer::LAYER_VISUAL);
  EXPECT_TRUE(Piece(*tree, "Crown")->GetComponent<Collider>()->IsTrigger());
  EXPECT_FALSE(Piece(*tree, "Trunk")->GetComponent<Collider>()->IsTrigger());
  // Pieces stand still as kinematic bodies until a hit or a felling frees them.
  EXPECT_TRUE(IsKinematic(*tree, "Trunk"));

  // Id 9 is still in use, so a second request gives an empty handle and its callback is not
  // called.
  EXPECT_FALSE(Materialise(9, {0, 0, 0}, pine_));
  EXPECT_EQ(delivered_.size(), 1u);
}

TEST_F(ServerInstanceObjectTest, ObjectsArePooledByWhatTheyAreMadeOfAndComeBackWhole) {
  AssetInfo other = pine_;  // Another asset with the same broken template.
  AssetInfo plain;
  // Without a broken template the object gets a single piece named CHUNK that shows the AssetLOD
  // mesh.
  plain.AssetLOD = Mesh::Of(Primitive::Sphere);

  const Handle<AssetInstanceInfo> first = Materialise(1, {0, 0, 0}, pine_);
  // 0.6 is above the fracture of 0.5, so the branch comes off and shrinks. This leaves damage that
  // reuse must repair.
  Hit(*first, "Branch", 0.6f, 0.5f);
  ASSERT_THAT(Piece(*first, "Branch")->LocalScale(), IsNear(Vector3(AssetInstanceInfo::kChunkScale)));
  // Recycling cuts the record's link, hides the pieces, frees the id and puts the object into the
  // pool.
  ServerInstanceObjects::RecycleServerInstance(records_[0]);
  EXPECT_FALSE(records_[0]->InstanceInfo);
  EXPECT_FALSE(Piece(*first, "Trunk")->IsActiveSelf());
  EXPECT_FALSE(AssetInstanceInfo::IsServerInstanceIDExsit(1));
  EXPECT_EQ(ServerInstanceObjects::PooledCount(), 1);

  // The pooled pine must not be handed out for an asset made of something else.
  const Handle<AssetInstanceInfo> plain_tree = Materialise(3, {5, 0, 0}, plain);
  EXPECT_NE(plain_tree, first);
  EXPECT_EQ(plain_tree->Object().Find("CHUNK")->GetComponent<MeshRenderer>()->mesh, plain.AssetLOD);

  // A different AssetInfo with the same broken template does get the pooled object, with its new
  // id and place and the branch back at full size.
  const Handle<AssetInstanceInfo> again = Materialise(2, {7, 0, 7}, other);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Id, 2);
  EXPECT_THAT(again->Object().Position(), IsNear(Vector3(7, 0, 7)));
  EXPECT_THAT(Piece(*again, "Branch")->LocalScale(), IsNear(kOne));
  EXPECT_TRUE(Piece(*again, "Branch")->IsActiveSelf());
  EXPECT_FALSE(again->Recycled());

  ServerInstanceObjects::ClearServerInstanceTemplates();
  EXPECT_EQ(ServerInstanceObjects::PooledCount(), 0);
}

TEST_F(ServerInstanceObjectTest, HitsBreakChunksOffAboveTheFractureAndFellTheTreeAbove99Hundredths) {
  // Both limits are exclusive: 0.5 against a fracture of 0.5 breaks nothing, and 0.99 does not
  // fell the tree while 0.995 does. Trunk and stump do not come off alone, even above the
  // fracture.
  const struct {
    const char* piece;
    float amplitude, fracture;
    bool breaks_off, falls;
  } cases[] = {
      {"Branch", 0.5f, 0.5f, false, false}, {"Branch", 0.99f, 0.5f, true, false},
      {"Branch", 0.995f, 0.5f, true, true}, {"Trunk", 0.8f, 0.5f, false, false},
      {"Stump", 1, 0.5f, false, true},
  };
  int64_t id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}", c.piece, c.amplitude));
    // The trees of earlier cases are still out, so each case needs an id of its own.
    const Handle<AssetInstanceInfo> tree = Materialise(++id, {0, 0, 0}, pine_);
    Hit(*tree, c.piece, c.amplitude, c.fracture);
    EXPECT_FLOAT_EQ(tree->DestoryAmplitude(), c.amplitude);
    // The branch is loose in either case, since felling frees it along with the rest.
    EXPECT_EQ(!IsKinematic(*tree, "Branch"), c.breaks_off || c.falls);
    EXPECT_EQ(tree->InstanceFalling, c.falls);
    EXPECT_EQ(records_.back()->Flag == InstanceFlag::Flag_Destoryed, c.falls);
  }
}

TEST_F(ServerInstanceObjectTest, AFelledTreeFallsThenDissolvesAndSinksThenGoesBackToItsPool) {
  const Handle<AssetInstanceInfo> tree = Materialise(5, {0, 10, 0}, pine_);
  // Felling needs no collider: an amplitude of 1 is enough.
  tree->SetDestoryAmplitude(1, {}, kZero, kZero, 0);
  EXPECT_TRUE(tree->InstanceFalling);
  EXPECT_FALSE(IsKinematic(*tree, "Trunk"));
  EXPECT_EQ(Piece(*tree, "Branch")->Layer(), GameLayer::LAYER_VISUAL);

  Step(200);  // Four seconds.
  EXPECT_FALSE(tree->InstanceDestroying);
  // 275 steps of 0.02 seconds make 5.5 seconds, just past the DisappearTime of 5.
  Step(75);
  EXPECT_TRUE(tree->InstanceDestroying);
  EXPECT_FLOAT_EQ(tree->DestroyParam.y, 0.75f);
  // The bodies are held again at this stage, so the tree sinks by moving its root and no longer by
  // physics.
  EXPECT_TRUE(IsKinematic(*tree, "Trunk"));
  EXPECT_LT(tree->Object().Position().y, 10);
  // The progress in DestroyParam.y, 0.75 here, has to reach the renderer's own properties for the
  // dissolve to show.
  EXPECT_GT(Piece(*tree, "Trunk")->GetComponent<Renderer>()->properties.GetVector("_Dissolve").y, 0.7f);

  Step(260);
  EXPECT_TRUE(tree->Recycled());
  EXPECT_FALSE(records_[0]->InstanceInfo);
  EXPECT_FALSE(Piece(*tree, "Trunk")->IsActiveSelf());
  EXPECT_EQ(ServerInstanceObjects::PooledCount(), 1);

  // Taken again from its pool, for the tree that grew back, it stands whole and keeps no dissolve.
  const Handle<AssetInstanceInfo> again = Materialise(6, {0, 10, 0}, pine_);
  ASSERT_EQ(again, tree);
  // A few frames are stepped because a leftover falling or dissolving state would show only once
  // updates run.
  Step(10);
  EXPECT_FALSE(again->InstanceDestroying);
  EXPECT_THAT(again->Object().Position(), IsNear(Vector3(0, 10, 0)));
  EXPECT_EQ(Piece(*again, "Trunk")->GetComponent<Renderer>()->properties.GetVector("_Dissolve"), Vector4(0));
}

TEST_F(ServerInstanceObjectTest, AnImmediateFellingSkipsThePhysicsAndTheDelays) {
  const Handle<AssetInstanceInfo> tree = Materialise(5, {0, 0, 0}, pine_);
  // An amplitude of 2 asks for immediate removal. The trunk is never set loose, and three frames
  // are enough to recycle the tree.
  tree->SetDestoryAmplitude(2, {}, kZero, kZero, 0);
  EXPECT_TRUE(IsKinematic(*tree, "Trunk"));
  Step(3);
  EXPECT_TRUE(tree->Recycled());
  EXPECT_FLOAT_EQ(tree->DestroyParam.y, 20);
}

TEST_F(ServerInstanceObjectTest, CollidersAndLoneMeshesIgnoreWhatWouldBreakThem) {
  SceneObject& collider = SceneObject::Create("Collider");
  collider.AddComponent<MeshCollider>();
  // Added by hand to an object that is just a collider, so the hit is ignored and not even its
  // amplitude is kept.
  auto& info = collider.AddComponent<AssetInstanceInfo>();
  info.SetDestoryAmplitude(2, collider.GetComponent<Collider>(), kZero, kUp, 0);
  EXPECT_FLOAT_EQ(info.DestoryAmplitude(), 0);

  AssetInfo plain;
  plain.AssetLOD = Mesh::Of(Primitive::Cube);
  const Handle<AssetInstanceInfo> lone = Materialise(8, {0, 0, 0}, plain);
  const Handle<SceneObject> chunk = lone->Object().Find("CHUNK");
  // 0.9 is above the fracture, but the lone mesh is the whole object, so it must not shrink like a
  // broken chunk.
  lone->SetDestoryAmplitude(0.9f, chunk->GetOrAddComponent<MeshCollider>(), kZero, kUp, 0.5f);
  EXPECT_THAT(chunk->LocalScale(), IsNear(kOne));

  // A collider elsewhere is no piece of this tree.
  const Handle<AssetInstanceInfo> tree = Materialise(9, {0, 0, 0}, pine_);
  // The hit still counts for the tree, which records 0.9, but the foreign object must be neither
  // shrunk nor hidden.
  tree->SetDestoryAmplitude(0.9f, collider.GetComponent<Collider>(), kZero, kUp, 0.5f);
  EXPECT_THAT(collider.LocalScale(), IsNear(kOne));
  EXPECT_TRUE(collider.IsActiveSelf());
  EXPECT_FLOAT_EQ(tree->DestoryAmplitude(), 0.9f);
}

TEST_F(ServerInstanceObjectTest, ScriptsFellATreeThroughAnyOfItsPieces) {
  const Handle<AssetInstanceInfo> tree = Materialise(5, {0, 0, 0}, pine_);
  // An object that belongs to no tree. Exploding it must do nothing, and the handle is checked at
  // the end to prove that it still exists.
  const Handle<SceneObject> bare = &SceneObject::Create("Bare");
  const lua::Value explode =
      RunScript("return function(object, immediate) SceneObjectBroken.ExplodeObj(object, immediate) end");
  explode.Call(bare, true);
  // The script passes a piece, and the tree it belongs to must be found from there.
  explode.Call(Piece(*tree, "Trunk"), true);
  Step(3);
  EXPECT_TRUE(tree->Recycled());
  EXPECT_TRUE(bare);
}

TEST_F(ServerInstanceObjectTest, AHitComesInServerCoordinatesAndBreaksOffWhatItStruck) {
  // With this centre the server point (1000, 2, 2000) lies at (0, 2, 0) locally, on the tree.
  SubSceneManager::DynamicWorldCenter = {1000, 0, 2000};
  const Handle<AssetInstanceInfo> tree = Materialise(5, {0, 0, 0}, pine_);
  const Handle<SceneObject> branch = Piece(*tree, "Branch");
  SceneObjectBroken::BrokenObj(branch, nullptr, {1000, 2, 2000}, kRight, 0.9f, 0.5f);
  EXPECT_FLOAT_EQ(tree->DestoryAmplitude(), 0) << "nothing without a collider";
  // 0.9 lies between the fracture of 0.5 and the felling limit of 0.99, so the branch comes off
  // and the trunk stays.
  SceneObjectBroken::BrokenObj(branch, branch->GetComponent<Collider>(), {1000, 2, 2000}, kRight, 0.9f, 0.5f);
  EXPECT_FLOAT_EQ(tree->DestoryAmplitude(), 0.9f);
  EXPECT_FALSE(IsKinematic(*tree, "Branch"));
  EXPECT_TRUE(IsKinematic(*tree, "Trunk"));
  // The centre is static and would otherwise keep its value after this test.
  SubSceneManager::DynamicWorldCenter = kZero;
}

}  // namespace
}  // namespace qx
