/*
 * Exercises PieceBehaviour: what its Fill methods store from table values, how ChangeState moves a
 * piece between Placed, Preview and Editor, how it finds its sockets and corners, and what
 * DestroyPiece leaves behind. A state change needs a builder, so the tests that depend on one call
 * Builder() first. Where a piece shares something with others, such as a material or a link, the
 * checks look at the other side too.
 */
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "tests/building/building_test.h"

namespace qx {
namespace {

using Pieces = BuildingTest;

TEST_F(Pieces, TakeTheirTemplateValuesFromTheTables) {
  PieceBehaviour& piece = SceneObject::Create("Template").AddComponent<PieceBehaviour>();
  // The path table is keyed from 1, so key n lands at index n - 1: key 1 gives index 0, key 3
  // gives index 2, the missing key 2 leaves an empty string between them, and key 0 is dropped.
  // The id is cut to 16 bits, so 70000 is stored as 4464.
  piece.FillTemplateInfo(70000, 3, 2, -1, 6, {0, 1, 0}, {0, 0.5f, 0}, {1, 0.5f, 2}, {0, 90, 0}, {0, 45, 0},
                         true, false, false, {{1, "One"}, {3, "Three"}, {0, "Ignored"}});
  EXPECT_EQ(piece.PieceDataID, 70000 & 0xFFFF) << "a 16-bit id";
  EXPECT_TRUE(piece.FreePlacement);
  EXPECT_EQ(piece.MeshBounds, (Bounds{{0, 0.5f, 0}, {1, 0.5f, 2}}));
  EXPECT_THAT(piece.SourcePathArr, ElementsAre("One", "", "Three"));
  EXPECT_EQ(std::tuple(piece.RequireSocket, piece.PreciseDetection, piece.PlacedIsVisibleAppearance),
            std::tuple(true, false, false));

  // Filling the same piece again replaces the first result. The lone key -2 lies below 1, so the
  // array ends up empty instead of keeping the earlier paths.
  piece.FillTemplateInfo(1, 0, 0, 0, 9, kZero, kZero, kZero, kZero, kZero, false, true, true, {{-2, "None"}});
  EXPECT_FALSE(piece.FreePlacement);
  EXPECT_THAT(piece.SourcePathArr, IsEmpty());

  EXPECT_THAT(ErrorOf([&] { piece.FillEffectInfoID({{2000000000, 1}}, {}); }), HasSubstr("level 2000000000"));

  // An axis given as 0 falls back to 1.005, the same scale a preview takes in a later test, while
  // the 2 is kept.
  piece.FillEditorScale(0, 2, 0);
  EXPECT_EQ(std::tuple(piece.EditorScaleX, piece.EditorScaleY, piece.EditorScaleZ),
            std::tuple(1.005f, 2.0f, 1.005f));
}

TEST_F(Pieces, ChangeNothingBeforeTheBuilderExists) {
  PieceBehaviour& piece = Piece(kZero);
  // Builder() has not been called, so the request is dropped whole: state, scale and collider stay
  // as they were.
  piece.ChangeState(StateType::Preview);
  EXPECT_EQ(piece.CurrentState(), StateType::Placed);
  EXPECT_EQ(piece.Object().LocalScale(), kOne);
  EXPECT_TRUE(piece.Object().GetComponent<BoxCollider>()->IsEnabled());
}

TEST_F(Pieces, ShowEachStateInItsScaleLookCollidersAndSockets) {
  Builder().AllowPlacement = false;
  PieceBehaviour& piece = Piece(kZero);
  auto& renderer = piece.Object().AddComponent<MeshRenderer>();
  const Ref<Material> own = Material::Default()->Clone();
  renderer.materials = {own};
  SceneObject& handle = SceneObject::Create("Handle", &piece.Object());
  piece.PreviewDisableObjects = {&handle};
  piece.PreviewMaterial = Material::Default()->Clone();
  const auto socket = Socket(piece, kUp);
  piece.PlacedIsVisibleAppearance = false;
  piece.InitPiece();

  piece.ChangeState(StateType::Preview);
  EXPECT_EQ(piece.LastState, StateType::Placed);
  EXPECT_EQ(piece.Object().LocalScale(), Vector3(1.005f));
  EXPECT_EQ(renderer.materials[0], piece.PreviewMaterial);
  EXPECT_EQ(piece.PreviewMaterial->GetColor(kColorProperty), piece.PreviewDeniedColor)
      << "the builder denies";
  EXPECT_EQ(piece.PreviewMaterial->GetColor("_EmissionColor"), piece.PreviewDeniedHDRColor);
  EXPECT_FALSE(piece.Object().GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_FALSE(handle.IsActiveSelf());
  EXPECT_TRUE(socket->IsDisabled);
  EXPECT_TRUE(piece.Object().IsActiveSelf()) << "a hidden piece shows as a preview";

  piece.ChangeState(StateType::Editor);
  // Editor mode shows a tinted copy, so the piece's own material keeps its colours and can be put
  // back on placing. This reference is kept to see the copy destroyed at the end.
  const Ref<Material> tinted = renderer.materials[0];
  EXPECT_NE(tinted, own);
  EXPECT_EQ(tinted->GetColor(kColorProperty), piece.PreviewRemoveColor);
  EXPECT_TRUE(piece.Object().GetComponent<BoxCollider>()->IsEnabled());

  piece.ChangeState(StateType::Placed);
  EXPECT_EQ(renderer.materials[0], own);
  EXPECT_EQ(piece.Object().LocalScale(), kOne);
  EXPECT_TRUE(handle.IsActiveSelf());
  EXPECT_FALSE(socket->IsDisabled);
  EXPECT_FALSE(piece.Object().IsActiveSelf()) << "hidden once placed";

  piece.ClearEditModeMaterial();
  EXPECT_FALSE(tinted) << "the copies are destroyed";
  EXPECT_TRUE(own);
}

TEST_F(Pieces, KeepTheFirstOfTwoSocketsWithOneID) {
  PieceBehaviour& piece = Piece(kZero);
  const auto first = Socket(piece, kZero), second = Socket(piece, kUp);
  // The clash is made before InitPiece, which detects it: the first socket stays under the id and
  // the second is reported instead of replacing it.
  second->SocketID = first->SocketID;
  piece.InitPiece();
  EXPECT_EQ(piece.GetSocket(first->SocketID), first);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr(fmt::format("SocketID = {} duplicate definition", first->SocketID))));
}

TEST_F(Pieces, GiveTheirCornersInOneReusedArray) {
  PieceBehaviour& piece = Piece({10, 0, 0}, {2, 2, 2}, kLocalRole, 1, AngleAxis(90, kUp));
  // Relative to the centre (10, 0, 0), the corner (1, 1, 1) turns to (1, 1, -1), which gives (11,
  // 1, -1). Index 2, used below for the bottom, is the opposite corner: (-1, -1, -1) turns to (-1,
  // -1, 1) and gives (9, -1, 1).
  std::vector<Vector3>& top = piece.GetWorldTopVertexsByBounds();
  EXPECT_THAT(top[0], IsNear(Vector3(11, 1, -1))) << "(max.x, max.y, max.z) turned a quarter";
  EXPECT_THAT(piece.GetWorldBottomVertexsByBounds()[2], IsNear(Vector3(9, -1, 1)));
  EXPECT_THAT(piece.GetWorldTopCenterVertexsByBounds(), IsNear(Vector3(10, 1, 0)));
  piece.TopVertexList = {{0, 5, 0}};
  // An explicit TopVertexList takes the place of the corners from the bounds. The call refills the
  // same array, so a reference from an earlier call changes under its holder; copy the values to
  // keep them.
  EXPECT_EQ(&piece.GetWorldTopVertexsByBounds(), &top);
  EXPECT_THAT(top, ElementsAre(IsNear(Vector3(10, 5, 0))));
}

TEST_F(Pieces, AreLeftBlankAndHiddenByReset) {
  Builder();
  PieceBehaviour& parent = Piece(kZero);
  PieceBehaviour& piece = Piece(kUp);
  piece.Object().SetParent(&parent.Object());
  const auto socket = Socket(parent, kUp);
  ASSERT_TRUE(socket->LinkPiece(&piece));

  piece.ChangeState(StateType::Preview);
  piece.DestroyPiece(nullptr);
  EXPECT_EQ(piece.LinkedPieceInfos.size(), 1u) << "a preview is not destroyed";

  // The preview material of the template, here one that the scripts made and that has no path.
  const Ref<Material> shared = Material::Default()->Clone();
  piece.PreviewMaterial = shared;
  // The piece must be placed before DestroyPiece takes effect. This change also explains the
  // Preview found in LastState below, which the reset leaves alone.
  piece.ChangeState(StateType::Placed);
  piece.DestroyPiece(nullptr);
  EXPECT_FALSE(piece.PreviewMaterial);
  EXPECT_TRUE(shared) << "the template and its other copies still use it";
  EXPECT_THAT(piece.LinkedPieceInfos, IsEmpty());
  EXPECT_THAT(parent.LinkedPieceInfos, IsEmpty());
  EXPECT_THAT(socket->BusySpaces, IsEmpty());
  EXPECT_FALSE(piece.Object().IsActiveSelf());
  EXPECT_FALSE(piece.Object().Parent());
  EXPECT_EQ(std::tuple(piece.CurrentState(), piece.LastState, piece.PieceCurrentLevel, piece.PieceID),
            std::tuple(StateType::Placed, StateType::Preview, uint16_t(0), uint16_t(0)));
  EXPECT_EQ(piece.PlayerRoleID, "");
}

TEST_F(Pieces, BelongToTheLocalPlayerByTheirRole) {
  EXPECT_TRUE(Piece(kZero).IsLocalCharacterPiece());
  EXPECT_FALSE(Piece(kZero, kOne, "2").IsLocalCharacterPiece());
}

}  // namespace
}  // namespace qx
