/*
 * Checks what the builder does with its preview in each step: where it goes, which socket it snaps
 * to and whether it may be placed there. The tests set up the scene and the aim, start a preview
 * through the fixture and read the result from the builder's public state. Colliders that were
 * added or moved have to reach the physics before the builder searches, hence the calls that sync
 * transforms. The verdict also reaches the template's preview colour and, for territory stones, a
 * callback and a render setting.
 */
#include "building/condition/conditions.h"
#include "building/manager/territory_info.h"
#include "render/settings/engine_render_settings.h"
#include "tests/building/builder_test.h"

namespace qx {
namespace {

using Building::Builder::MovementType;
using Building::Territory::OtherTerritoryInfo;

TEST_F(BuilderTest, ThePreviewFollowsTheAimOnTheGroundAndIsColouredByTheVerdict) {
  Aim({0, 0, 3});
  Preview();
  Builder_& builder = Builder();
  // The verdict is read from the template and not from the preview: its flag and the colour of its
  // preview material change with each verdict.
  const PieceBehaviour& floor = *BuildManager::Instance().GetPieceTemplateByDataID(kFloor);
  ASSERT_TRUE(builder.CurrentPreview);
  EXPECT_THAT(builder.CurrentPreview->Object().Position(), IsNear(Vector3(0, 0, 3), 1e-3f));
  EXPECT_FALSE(builder.HasSocket);
  EXPECT_TRUE(builder.AllowPlacement);
  EXPECT_TRUE(floor.IsAllowPlace);
  EXPECT_EQ(floor.PreviewMaterial->GetColor(kColorProperty), floor.PreviewAllowedColor);

  // A permission that the scripts withdraw turns it red.
  builder.IsAllowPlacementByMaterialCount = false;
  Step();
  EXPECT_FALSE(builder.AllowPlacement);
  EXPECT_FALSE(floor.IsAllowPlace);
  EXPECT_EQ(floor.PreviewMaterial->GetColor(kColorProperty), floor.PreviewDeniedColor);
}

TEST_F(BuilderTest, FreeMovementTurnsThePreviewWithTheCastersHeadingAndThePlayersTurn) {
  caster_->SetEulerAngles({30, 90, 0});
  Preview();
  Builder().RotatePreview(true);
  Step();
  // The caster's heading of 90 degrees and one player's turn of 90 add up to 180, and with
  // LockRotation off only 90 remain. The caster's pitch of 30 must not tilt the piece, so the
  // expected direction turns about the vertical alone.
  EXPECT_THAT(Builder().CurrentPreview->Object().Rotation() * kForward,
              IsNear(AngleAxis(180, kUp) * kForward));
  Builder().LockRotation = false;
  Step();
  EXPECT_THAT(Builder().CurrentPreview->Object().Rotation() * kForward,
              IsNear(AngleAxis(90, kUp) * kForward));
}

TEST_F(BuilderTest, ASteepSlopeRefusesThePreviewOnlyInNormalMovement) {
  ground_->SetActive(false);
  SceneObject& slope = Slab({0, 0, 3}, {10, 0.2f, 10});
  slope.SetEulerAngles({-70, 0, 0});  // Its face towards the caster, 70 degrees steep.
  // The slab's turn has to reach the physics before the aim is cast, or the ray would meet it in
  // its old position.
  Physics::SyncTransforms();
  Aim({0, 0, 3});
  // Steepness counts in normal movement alone. There the 70 degrees clear PreviewIsStayAbove, and
  // this in turn denies placement; grid and smooth movement keep the flag set on the same slope.
  const struct {
    MovementType type;
    bool stays;
  } cases[] = {{MovementType::Normal, false}, {MovementType::Grid, true}, {MovementType::Smooth, true}};
  for (const auto& [type, stays] : cases) {
    Builder().PreviewMovementType = type;
    Preview();
    EXPECT_EQ(Builder().PreviewIsStayAbove, stays) << static_cast<int>(type);
    EXPECT_EQ(Builder().AllowPlacement, stays) << static_cast<int>(type);
  }
}

TEST_F(BuilderTest, OverNothingAPieceHeldAboveTheGroundStaysWhereItWas) {
  ground_->SetActive(false);
  Aim({0, 5, 10});
  Preview();
  SceneObject& preview = Builder().CurrentPreview->Object();
  preview.SetPosition({1, 2, 3});
  Step();
  // The position set by hand survives the step, which shows that the builder leaves the preview
  // alone when the aim meets nothing.
  EXPECT_EQ(preview.Position(), Vector3(1, 2, 3));

  // A piece placed freely goes to the end of the reach at the caster's height.
  Builder().CurrentPreview->GroundUpperHeight = 0;
  Builder().CurrentPreview->FreePlacement = true;
  Step();
  // The reach is 9 along the caster's forward direction. Multiplying by (1, 0, 1) removes the
  // vertical part, so the point keeps the caster's height however the caster is tilted.
  EXPECT_THAT(preview.Position(),
              IsNear(caster_->Position() + caster_->Forward() * 9.0f * Vector3(1, 0, 1), 1e-3f));
}

TEST_F(BuilderTest, OnlyAllowedSpotsAreKeptWhenMovementIsOnlyAllowed) {
  Template(303, 8, {2, 0.2f, 2})
      .FillInternalColliderConditionInfo(0, 0, 0, false,
                                         std::vector<int>{GameLayer::LAYER_TREEAIN, GameLayer::LAYER_PIECE});
  Builder().PreviewMovementOnlyAllowed = true;
  Aim({0, 0, 3});
  Preview(303);
  SceneObject& preview = Builder().CurrentPreview->Object();
  EXPECT_THAT(preview.Position(), IsNear(Vector3(0, 0, 3), 1e-3f));
  // A wall of the player, which takes no piece against it, where the aim now falls.
  Own({0, 0.5f, 4.5f}, {4, 1, 0.4f}).IsAllowPlaceOtherPiece = false;
  Aim({0, 0, 4.5f});
  Step();
  // The aim has moved to z 4.5, where the wall denies the piece, so the preview keeps its last
  // allowed place at z 3 instead of showing the denied one.
  EXPECT_THAT(preview.Position(), IsNear(Vector3(0, 0, 3), 1e-3f));
}

// Two sockets of one piece that take floors, placed `first` and `second` degrees off the aim, in that order.
class SocketSnapping : public BuilderTest {
 protected:
  std::pair<std::shared_ptr<SocketBehaviour>, std::shared_ptr<SocketBehaviour>> Sockets(float first,
                                                                                        float second) {
    PieceBehaviour& piece = Own({0, 0.5f, 4});
    const Ray ray = Builder().GetRay();
    // Both sockets lie 5 units from the ray's origin, so distance cannot decide between them and
    // only the angle does. The piece's position is subtracted because sockets are given relative
    // to their piece.
    const auto at = [&](float degrees) {
      return ray.origin + AngleAxis(degrees, kUp) * ray.direction * 5.0f - piece.Object().Position();
    };
    // The second angle is negated to put that socket on the other side of the aim, which keeps the
    // two apart even when their angles are nearly equal.
    return {Socket(piece, at(first), kFloorCategory), Socket(piece, at(-second), kFloorCategory)};
  }
};

TEST_F(SocketSnapping, TheSocketNearestTheAimWinsByMoreThanATwentiethOfADegree) {
  // The first socket found is kept unless a later one is nearer to the aim by more than 0.05
  // degrees. 9.97 against 10 gains only 0.03, so the first stays; 9.9 gains 0.1 and takes over.
  const struct {
    float first, second;
    bool firstWins;
  } cases[] = {{10, 9.97f, true}, {10, 9.9f, false}, {9.9f, 10, true}};
  for (const auto& [first, second, firstWins] : cases) {
    const auto [a, b] = Sockets(first, second);
    Preview();
    const auto& expected = firstWins ? a : b;
    EXPECT_EQ(Builder().CurrentSocket, expected) << first << " " << second;
    EXPECT_TRUE(Builder().HasSocket);
    EXPECT_THAT(Builder().CurrentPreview->Object().Position(), IsNear(expected->GetPosition(), 1e-4f));
    Builder().ChangeMode(BuildMode::None);
    // Switches this case's piece off so that its sockets do not compete with those of the next
    // case.
    a->OwnerPiece->Object().SetActive(false);
    Step();
  }
}

TEST_F(SocketSnapping, ASocketTooFarOffTheAimOrBehindThePlayerOrOutOfSightIsNotTaken) {
  // Both angles are beyond what the builder accepts; further down, a socket 30 degrees off is
  // still taken, so the limit lies between 30 and 36.
  const auto [a, b] = Sockets(36, 40);
  Preview();
  EXPECT_FALSE(Builder().HasSocket);
  EXPECT_EQ(Builder().CurrentSocket, nullptr);

  // Within the angle but out of sight behind another piece of the player.
  Builder().ChangeMode(BuildMode::None);
  const auto [c, d] = Sockets(5, 30);
  // The blocking piece stands halfway between a point 1.8 above the player's position and the
  // socket, so sight is tested from the player and not from the caster. The socket at 5 degrees
  // drops out, and the one at 30 wins although it is further off the aim.
  Own(Lerp(player_->ClientPosition() + Vector3(0, 1.8f, 0), c->GetPosition(), 0.5f), {2, 2, 0.2f});
  Physics::SyncTransforms();
  Preview();
  EXPECT_EQ(Builder().CurrentSocket, d);

  // Behind the player as seen from the caster.
  Builder().ChangeMode(BuildMode::None);
  // The player's place is the only thing that changes here, and it is enough to rule out the
  // socket that was taken a moment ago.
  player_->SetPosition({0, 0, 8});
  Step();
  Preview();
  EXPECT_FALSE(Builder().HasSocket);
}

TEST_F(SocketSnapping, OtherSearchesFindTheSameSocketsAroundTheCasterOrUnderTheAim) {
  using Building::Builder::DetectionType;
  const auto [a, b] = Sockets(3, 20);
  Builder().RayDetection = DetectionType::OverlapSphere;
  Preview();
  EXPECT_EQ(Builder().CurrentSocket, a);

  // Along the aim, the socket whose collider the ray meets, taken or not.
  Builder().ChangeMode(BuildMode::None);
  Builder().RayDetection = DetectionType::Raycast;
  Aim(b->GetPosition());
  // The raycast search finds a socket through its collider, so one is bound to it by hand and
  // synced before the preview starts.
  BuildManager::Instance().BindSocketCollider(b, b->OwnerPiece.Get());
  Physics::SyncTransforms();
  Preview();
  EXPECT_EQ(Builder().CurrentSocket, b);
  EXPECT_TRUE(Builder().HasSocket);
  EXPECT_THAT(Builder().CurrentPreview->Object().Position(), IsNear(b->GetPosition(), 1e-4f));

  PieceBehaviour& taker = Own({0, 0, 20});
  taker.CategoryID = kFloorCategory;
  // The piece is of the floor category, the kind this socket accepts, so it fills the socket. The
  // ray still meets the collider, but the preview then neither snaps to it nor falls back to
  // following the ground.
  b->AddOccupancy(&taker);
  SceneObject& preview = Builder().CurrentPreview->Object();
  preview.SetPosition({1, 2, 3});
  BuildManager::Instance().BindSocketCollider(b, b->OwnerPiece.Get());
  Physics::SyncTransforms();
  Step();
  EXPECT_FALSE(Builder().HasSocket);
  EXPECT_EQ(preview.Position(), Vector3(1, 2, 3)) << "a taken socket holds the preview where it was";
}

// A territory stone whose box stands on the ground with its corners and centre, when it must touch the
// terrain or pieces.
class AttachCheck : public BuilderTest {
 protected:
  AttachCheck() {
    PieceBehaviour& stone = Template(310, 9, {2, 0.5f, 2});
    stone.SystemTypeID = 2;
    stone.FillInternalColliderConditionInfo(
        0, 0, 0, false, std::vector<int>{GameLayer::LAYER_TREEAIN, GameLayer::LAYER_PIECE});
    Aim({0, 0, 3});
    Preview(310);
  }
  // Calls the check directly after moving the preview, with no step in between, because a step
  // would take the preview back to the aim.
  bool CheckAt(const Vector3& position) {
    Builder().CurrentPreview->Object().SetPosition(position);
    return Builder().CheckPlacementAttachPiece();
  }
};

TEST_F(AttachCheck, AllFiveSamplesMustMeetOneKindOfGround) {
  // The box is 0.5 high, so a centre at 0.25 puts its underside on the ground. Ground that is no
  // piece leaves the attached id at -1.
  EXPECT_TRUE(CheckAt({0, 0.25f, 3}));
  EXPECT_EQ(Builder().AttachPieceDataID, -1);

  // One corner over the edge of the ground.
  ground_->SetActive(false);
  Slab({-5, -0.5f, 0}, {10, 1, 200});  // Up to x = 0.
  Physics::SyncTransforms();
  EXPECT_TRUE(CheckAt({-1.5f, 0.25f, 3}));
  // The box is 2 wide: centred at x -1.5 it ends at -0.5, still on the slab, while at -0.5 it
  // reaches 0.5, past the edge at 0. A single sample without ground refuses the spot.
  EXPECT_FALSE(CheckAt({-0.5f, 0.25f, 3}));
  EXPECT_EQ(Builder().AttachPieceDataID, -1);

  // On a piece of the player's.
  const PieceBehaviour& floor = Own({20, -0.1f, 20}, {6, 0.2f, 6});
  Physics::SyncTransforms();
  EXPECT_TRUE(CheckAt({20, 0.25f, 20}));
  // Despite its name, the field holds the id of the piece below and not its data id. The floor's
  // top is at 0 like the ground's, so the same height fits.
  EXPECT_EQ(Builder().AttachPieceDataID, floor.PieceID);
}

TEST_F(AttachCheck, TheScriptsHearOfTerritoryOverlapOnceASelectionAndThenOnChanges) {
  std::vector<bool> heard;
  Builder().PlaceTerritoryOverlapCallBack = [&](bool overlap) { heard.push_back(overlap); };
  Builder().SelectTemplate(310, 0, nullptr);
  Step(3);
  // The first result after a selection is told even when there is no overlap, so a listener knows
  // the state from the start. The two further steps add nothing, as the result is the same.
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(EngineRenderSettings::GlobalGizmosOverlapRect, Vector4(0, 0, 0, 0));

  BuildManager::Instance().OtherTerritoryList.push_back(
      std::make_shared<OtherTerritoryInfo>("2", Vector3(100, 0, 0)));
  Step(3);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Builder().AllowPlacement);
  // The centres are 100 apart in x, less than the 150 at which squares reaching 75 stop
  // overlapping. The rectangle is the other territory as lowest x and z, then highest x and z: 100
  // - 75 = 25, -75, 100 + 75 = 175, 75. Without an overlap it is zero.
  EXPECT_EQ(EngineRenderSettings::GlobalGizmosOverlapRect, Vector4(25, -75, 175, 75));

  // A new selection tells again.
  Builder().SelectTemplate(310, 0, nullptr);
  Step();
  // The overlap itself has not changed; the second true comes from the new selection, which
  // forgets what was last told.
  EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace qx
