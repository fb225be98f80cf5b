/*
 * Steps small scenes and checks what triggers and contacts report and where bodies end up. A
 * Witness sits on an object under test and writes down each callback as a word, so a test compares
 * the whole history in order. Changes are made between calls to Step, and the words they cause are
 * expected only after stepping.
 */
#include "engine/physics/rigid_body.h"

#include "engine/graphics/mesh.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/contact_listener.h"
#include "tests/engine/physics_test_scene.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using RigidBodies = EngineTest;

struct Witness : Component, ContactListener {
  void Note(const char* what) {
    // A run of "stay" is kept as one word, however many steps it lasts. Other words are always
    // added, so an "in" reported twice would show up and fail the test.
    if (heard.empty() || heard.back() != what || what != std::string("stay")) heard.push_back(what);
  }
  void OnTriggerEnter(Collider&) override { Note("in"); }
  void OnTriggerExit(Collider&) override { Note("out"); }
  void OnCollisionEnter(const Collision&) override { Note("enter"); }
  void OnCollisionExit(const Collision&) override { Note("exit"); }
  void OnCollisionStay(const Collision& collision) override {
    Note("stay");
    last = collision;
  }

  std::vector<std::string> heard;
  Collision last;
};

RigidBody& AddCrate(const Vector3& position) {
  return AddAt<BoxCollider>(position).Object().AddComponent<RigidBody>();
}

TEST_F(RigidBodies, TriggersNoticeWalkingPlacementAndDisabling) {
  BoxCollider& area = AddFloor();
  area.SetTrigger(true);
  AddAt<BoxCollider>(kZero);  // Scenery sets nothing off.
  const auto& witness = area.Object().AddComponent<Witness>();
  auto& walker = AddAt<CharacterController>({5, 3, 0});
  const auto& own_witness = walker.Object().AddComponent<Witness>();
  Step(2);
  walker.Move(kDown * 3.0f);
  Step(3);
  EXPECT_THAT(witness.heard, ElementsAre("in"));
  for (float height : {9.0f, 0.0f}) {
    walker.Object().SetPosition({5, height, 0});
    Step(2);
  }
  walker.SetEnabled(false);
  Step(2);
  EXPECT_THAT(witness.heard, ElementsAre("in", "out", "in", "out"));
  // An area that stops being a trigger lets him go, and one that becomes one takes him in.
  walker.SetEnabled(true);
  // Each turn steps before it switches, so the first "in" comes from the walker enabled again,
  // then "out" from false and "in" from true. The second true changes nothing and must add no
  // word.
  for (bool trigger : {false, true, true}) {
    Step(2);
    area.SetTrigger(trigger);
  }
  Step(2);
  EXPECT_THAT(witness.heard, ElementsAre("in", "out", "in", "out", "in", "out", "in"));
  EXPECT_EQ(own_witness.heard, witness.heard);
}

TEST_F(RigidBodies, TriggersKeepWatchingWalkersAfterOthersStopAndGoByEachOnesLayer) {
  BoxCollider& area = AddFloor();
  area.SetTrigger(true);
  std::vector<CharacterController*> walkers;
  std::vector<const Witness*> witnesses;
  for (int i = 0; i < 4; ++i) {
    walkers.push_back(&AddAt<CharacterController>({5.0f * i, 0, 0}));
    witnesses.push_back(&walkers.back()->Object().AddComponent<Witness>());
  }
  Step(2);
  // Those after the ones that stopped are still watched, and each heard alone.
  walkers[0]->SetEnabled(false);
  // From here on witnesses[1] must not be read, as it points to a component of this object.
  walkers[1]->Object().DestroyNow();
  Step(2);
  walkers[3]->Object().SetPosition({15, 9, 0});
  Step(2);
  walkers[3]->Object().SetPosition({15, 0, 0});
  Step(2);
  // The area is on layer 0, where AddAt puts it by default. Only walker 2 moves to layer 7, so
  // only he hears "out" while standing still.
  Physics::SetLayersCollide(0, 7, false);
  walkers[2]->Object().SetLayer(7);
  Step(2);
  walkers[0]->SetEnabled(true);
  Step(2);
  EXPECT_THAT(witnesses[0]->heard, ElementsAre("in", "out", "in"));
  EXPECT_THAT(witnesses[2]->heard, ElementsAre("in", "out"));
  EXPECT_THAT(witnesses[3]->heard, ElementsAre("in", "out", "in"));
}

TEST_F(RigidBodies, ComeToRestWithContactsAndFallWhenTheGroundGoes) {
  TerrainCollider& ground = AddTerrain({-4, -4}, 8, [](Vector2) { return 0.0f; });
  SceneObject& crate = AddCrate({0.3f, 0.7f, 0.2f}).Object();
  const auto& witness = crate.AddComponent<Witness>();
  Step(300);
  EXPECT_THAT(crate.Position(), IsNear(Vector3(0.3f, 0.5f, 0.2f), 0.05f));
  EXPECT_EQ(witness.last.collider, &ground);
  EXPECT_THAT(witness.last.contacts.at(0).normal, IsNear(kUp, 0.05f));

  ground.SetEnabled(false);
  Step(50);
  EXPECT_LT(crate.Position().y, -3);
  EXPECT_THAT(witness.heard, ElementsAre("enter", "stay", "exit"));
}

TEST_F(RigidBodies, ObeyMassDragConstraintsAndTheKinematicSwitch) {
  RigidBody& body = AddCrate(kZero);
  body.SetKinematic(true);
  body.AddImpulse(kUp);
  Step(10);
  EXPECT_EQ(body.Object().Position(), kZero);

  body.mass = 2;
  body.drag = 1;
  body.constraints = RigidBody::kFreezePositionY | RigidBody::kFreezeRotationY;
  body.SetKinematic(false);
  // An impulse of 4 on mass 2 gives a speed of 2. Applied half a metre along z, it would also turn
  // the body about y, which the frozen rotation prevents.
  body.AddImpulseAt({4, 0, 0}, {0, 0, 0.5f});
  EXPECT_THAT(body.Velocity(), IsNear(Vector3(2, 0, 0)));
  Step(50);
  // Fifty steps make one second, in which drag 1 slows the body as exp(-t): it covers 2 * (1 -
  // 0.37), about 1.26. Gravity plays no part because y is frozen.
  EXPECT_THAT(body.Object().Position(), IsNear(Vector3(2 * (1 - std::exp(-1.0f)), 0, 0), 0.05f));
  EXPECT_THAT(body.Object().Forward(), IsNear(kForward));
  // The box now spans about 0.76 to 1.76 in x, having started within 0.5 of zero, so a hit shows
  // that the collider moved along.
  EXPECT_TRUE(Physics::Raycast({{1.6f, 5, 0}, kDown}));
}

TEST_F(RigidBodies, ATreeOfChildCollidersTopplesWhenPushedAtTheTop) {
  AddFloor();
  auto& tree = AddAt<RigidBody>(kZero);
  for (float height : {1.0f, 3.0f}) {
    auto& log = AddAt<MeshCollider>({0, height, 0});
    log.SetSharedMesh(Mesh::Of(Primitive::Cube));
    log.Object().SetLocalScale({0.4f, 2, 0.4f});
    log.Object().SetParent(tree.Object());
  }
  tree.AddImpulseAt({1, 0, 0}, {0, 4, 0});
  Step(250);
  // Pushed towards +x, the trunk lies along that axis. Its origin, at the middle of its foot, then
  // rests half its 0.4 thickness above the floor.
  EXPECT_THAT(tree.Object().Up(), IsNear(kRight, 0.3f));
  EXPECT_NEAR(tree.Object().Position().y, 0.2f, 0.05f);
}

}  // namespace
}  // namespace qx
