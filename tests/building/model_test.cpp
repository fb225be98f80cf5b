/*
 * Checks which model a building piece shows as it is placed, levelled up, hidden, recycled or
 * marked for removal, and what hangs on that model: colliders, materials, effects and door parts.
 * Model changes are queued on the build manager's loader, so a test makes its calls, lets the
 * queue run dry with Settle and then looks at the current model. Several calls before one Settle
 * test what happens when loads overlap. Door pieces also read their points from small Lua tables
 * that the fixture defines.
 */
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "interaction/door/door_anim.h"
#include "interaction/monitor/interactive_targets.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"
#include "tests/building/building_test.h"

namespace qx {
namespace {

class PieceModels : public BuildingTest {
 protected:
  // The building tables of two kinds of piece: 1, and 5, a door whose point is the model's object "Few".
  PieceModels() {
    Builder();
    // The metatable answers 0 for a field that is not listed, so the rows name just what matters
    // here. A door is found by three steps: Build[5] has _PieceInfoID 6, BuildPieceInfo[6] has
    // _DoorProperties 7, and DoorUnit[7] holds the point "Few".
    Script(R"(
      local zero = {__index = function() return 0 end}
      TableData = TableData or {}
      TableData.Build = {[1] = setmetatable({_PieceInfoID = 1, _SocketArr = {}}, zero),
                         [5] = setmetatable({_PieceInfoID = 6, _SocketArr = {}}, zero)}
      TableData.BuildPieceInfo = {[1] = setmetatable({_UpType = {}}, zero),
                                  [6] = setmetatable({_DoorProperties = 7, _UpType = {}}, zero)}
      TableData.DoorUnit = {[7] = {_Id = 7, _DefaultState = 0, _Item = {{ID = "Few", PointPosition = 1, PointType = 3}}}}
    )");
  }

  // A placed piece of the local player whose levels show these models.
  static PieceBehaviour& Levelled(std::vector<std::string> paths, int level = 1) {
    PieceBehaviour& piece = Piece(kZero);
    // Level n shows the path at n - 1, so level 1 takes the first one.
    piece.SourcePathArr = std::move(paths);
    piece.PieceCurrentLevel = static_cast<uint16_t>(level);
    return piece;
  }
  // Until the build manager's loader has done all that it was asked before.
  static void Settle() {
    // The flag is shared with the queued action, which may outlive this call if the wait gives up.
    // The loader works in order, so once the empty action has run, the loads asked for before it
    // are done. A failed assertion here leaves this helper but not the test that called it.
    const auto done = std::make_shared<bool>();
    PieceBehaviour::CurrentResourceLoader().NewEmptyAction([done] { *done = true; });
    ASSERT_TRUE(StepUntil([&] { return *done; }));
  }
  // Gives an empty string while the piece has no model, so one comparison covers both a missing
  // and a wrong one.
  static std::string ModelPath(const PieceBehaviour& piece) {
    return piece.PieceCurrentModelObj ? ResourceManager::GetResourceInstancePath(piece.PieceCurrentModelObj)
                                      : "";
  }
};

TEST_F(PieceModels, AreLoadedUnderThePieceOnItsLayer) {
  PieceBehaviour& piece = Levelled({kLogs});
  piece.Placed(kLocalRole);
  Settle();
  ASSERT_EQ(ModelPath(piece), kLogs);
  SceneObject& model = *piece.PieceCurrentModelObj;
  EXPECT_EQ(model.Parent(), &piece.Object());
  EXPECT_EQ(model.LocalPosition(), kZero);
  EXPECT_EQ(model.Layer(), GameLayer::LAYER_PIECE);
  const Handle<Collider> collider = model.GetComponent<BoxCollider>();
  // The piece must have collected the collider from the model that came in later, not just from
  // its own object.
  EXPECT_THAT(*piece.Colliders, ::testing::Contains(collider));
  EXPECT_TRUE(collider->IsEnabled());
}

TEST_F(PieceModels, OfAMissingLevelFallBackOrAreLeftOut) {
  // Level 3 of two paths points past the end: the first model is used, not the last, and an error
  // is logged.
  PieceBehaviour& beyond = Levelled({kLogs, kBoar}, 3);
  beyond.ReloadModelObj();
  Settle();
  EXPECT_EQ(ModelPath(beyond), kLogs);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("PieceBehaviour ReloadModelObj index > SourcePathArr.length")));

  // An empty path within the range has no fallback: the piece stays without a model.
  PieceBehaviour& empty = Levelled({kLogs, ""}, 2);
  empty.ReloadModelObj();
  Settle();
  EXPECT_FALSE(empty.PieceCurrentModelObj);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("modelPath is Null or Empty CurrentLevel:2")));

  // At level 0 the reload itself is silent; the one error comes from the effect call.
  PieceBehaviour& none = Levelled({kLogs}, 0);
  none.UpLevelEffectInfoArr = {5};
  none.ReloadModelObj();
  none.PlayUpdateLevelEffect();
  Settle();
  EXPECT_FALSE(none.PieceCurrentModelObj);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("PieceBehaviour PlayUpdateLevelEffect this.PieceCurrentLevel <= 0")));
}

TEST_F(PieceModels, FollowTheLastOfSeveralLevelUps) {
  PieceBehaviour& piece = Levelled({kLogs, kBoar});
  piece.Placed(kLocalRole);
  // Three loads are now waiting, one from the placement and two from the level-ups. The last call
  // asks for level 1, so the first path must win although the second was requested in between.
  piece.OnLevelUp(2, 500);
  piece.OnLevelUp(1, 300);
  Settle();
  EXPECT_EQ(ModelPath(piece), kLogs);
  EXPECT_EQ(piece.PieceMaxHp, 300u);
  int models = 0;
  // Inactive children are left out of the count, since what matters is that one model is visible.
  for (const SceneObject* child : piece.Object().Children()) models += child->IsActiveSelf();
  EXPECT_EQ(models, 1);
}

TEST_F(PieceModels, LoadedForAPieceThatWasRecycledSinceGoBackToTheCache) {
  PieceBehaviour& piece = Levelled({kLogs});
  // Kept for the reuse below, where the recycled piece gets its data id, paths and level anew.
  const int data_id = piece.PieceDataID;
  piece.Placed(kLocalRole);
  piece.DestroyPiece(nullptr);  // Before the model has come.
  Settle();
  EXPECT_FALSE(piece.PieceCurrentModelObj);
  // The late model must not be left under the recycled object, where the next user of the piece
  // would show it too.
  EXPECT_EQ(piece.Object().ChildCount(), 0u);

  // Used again, it shows only its new model.
  piece.PieceDataID = data_id;
  piece.SourcePathArr = {kBoar};
  piece.PieceCurrentLevel = 1;
  piece.Placed(kLocalRole);
  Settle();
  EXPECT_EQ(ModelPath(piece), kBoar);
  EXPECT_EQ(piece.Object().ChildCount(), 1u);
}

TEST_F(PieceModels, StayHiddenUntilShownAgain) {
  PieceBehaviour& piece = Levelled({kLogs, kBoar});
  piece.Placed(kLocalRole);
  piece.SetModelObjState(false);  // After the load that Placed queued.
  Settle();
  EXPECT_FALSE(piece.PieceCurrentModelObj);

  piece.OnLevelUp(2, 1);
  Settle();
  EXPECT_FALSE(piece.PieceCurrentModelObj) << "loaded, and handed back at once";
  // Hidden again and then shown in one go: the requests are carried out in order, so the piece
  // ends up visible, with the model of level 2 that it reached while hidden.
  piece.SetModelObjState(false);
  piece.SetModelObjState(true);
  Settle();
  EXPECT_EQ(ModelPath(piece), kBoar);
}

TEST_F(PieceModels, GoBackToTheCacheInTheirOwnMaterials) {
  PieceBehaviour& piece = Levelled({kLogs});
  piece.Placed(kLocalRole);
  Settle();
  const Handle<SceneObject> model = piece.PieceCurrentModelObj;
  ASSERT_TRUE(model);
  // Inactive children are searched as well, so the renderer is found even on a part that is
  // switched off.
  const Handle<Renderer> renderer = model->GetComponentInChildren<Renderer>(Inactive::Include);
  ASSERT_TRUE(renderer);
  // A clone of its own can be recognised by identity later, which the shared default material
  // would not allow.
  const Ref<Material> own = Material::Default()->Clone();
  renderer->materials = {own};
  // The renderer got its material after the model was loaded, so the piece has to record the
  // originals again before the state change replaces them.
  piece.InitMaterial();
  piece.ChangeState(StateType::Editor);
  ASSERT_NE(renderer->materials[0], own) << "marked for removal";

  piece.SetModelObjState(false);
  Settle();
  EXPECT_FALSE(piece.PieceCurrentModelObj);
  // A cached model can be handed out again, so it must not keep the removal look. The handle to
  // the renderer still works here because the model was put away and not destroyed.
  EXPECT_EQ(renderer->materials[0], own);
  EXPECT_TRUE(renderer->materials[0]);
}

TEST_F(PieceModels, OfTheSampleTurnRedWhenMarkedForRemoval) {
  for (const char* path : {"Building/Foundation", "Building/Wall", "Building/Doorway"}) {
    SCOPED_TRACE(path);
    PieceBehaviour& piece = Levelled({path});
    piece.Placed(kLocalRole);
    Settle();
    ASSERT_TRUE(piece.PieceCurrentModelObj);
    piece.ChangeState(StateType::Editor);
    // Without this check the loops below would pass on a piece that has no renderers.
    ASSERT_TRUE(piece.Renderers && !piece.Renderers->empty());
    for (const Handle<Renderer>& renderer : *piece.Renderers) {
      for (const Ref<Material>& material : renderer->materials) {
        ASSERT_TRUE(material) << renderer->Object().Name();
        EXPECT_EQ(material->GetColor(kColorProperty), piece.PreviewRemoveColor) << renderer->Object().Name();
      }
    }
  }
}

TEST_F(PieceModels, PlayTheEffectsOfTheirLevelThroughTheScripts) {
  Script(
      "effects = {} require('Arena.Effect.ArenaObjectEffectProxy').requested:Connect(function(object, id, "
      "position, "
      "angles, isClient) table.insert(effects, id .. ' ' .. tostring(isClient)) end)");
  PieceBehaviour& piece = Levelled({}, 2);
  // The pairs are level and effect id, stored at level - 1. Level 0 has no place, so 99 is
  // dropped; the removal list has nothing for level 1, so a 0 fills the gap before 22.
  piece.FillEffectInfoID({{1, 11}, {2, 12}, {0, 99}}, {{2, 22}});
  EXPECT_THAT(piece.UpLevelEffectInfoArr, ElementsAre(11, 12));
  EXPECT_THAT(piece.RemoveEffectInfoArr, ElementsAre(0, 22));
  piece.PlayUpdateLevelEffect();
  piece.PlayRemoveEffect();
  piece.PieceCurrentLevel = 3;
  piece.PlayUpdateLevelEffect();  // Beyond the table: nothing.
  // At level 2 the pieces of both lists at index 1 are played, 12 and then 22. Level 3 lies past
  // the end and adds nothing.
  EXPECT_EQ(Script("return table.concat(effects, ', ')").ToText(), "12 true, 22 true");
}

TEST_F(PieceModels, OfDoorsOfferTheirPointsOnlyOncePlacedAndTurnTheirParts) {
  PieceBehaviour& piece = Levelled({kLogs});
  piece.PieceDataID = 5;
  // A preview shows the model, but nobody may use its door yet, so the point must stay inactive.
  piece.ChangeState(StateType::Preview);
  piece.ReloadModelObj();
  Settle();
  ASSERT_TRUE(piece.PieceCurrentModelObj);
  EXPECT_FALSE(piece.PieceCurrentModelObj->Find("Few")->IsActiveSelf());

  piece.Placed(kLocalRole);
  Settle();
  SceneObject& model = *piece.PieceCurrentModelObj;
  const Handle<SceneObject> point = model.Find("Few");
  EXPECT_TRUE(point->IsActiveSelf());
  const auto monitor = point->GetComponent<BuildPieceInteractiveMonitor>();
  ASSERT_TRUE(monitor);
  // The monitor carries the owner and piece id, by which an interaction finds its way back to this
  // door. The type 3 is the PointType of the Lua table.
  EXPECT_EQ(std::tuple(monitor->OwnerRoleID, monitor->OwnerPieceID, monitor->PointID,
                       monitor->InteractiveMonitorType),
            std::tuple(std::string(kLocalRole), int(piece.PieceID), 1, 3));

  // A moving part of the model, found when the door is set up again.
  auto& leaf = model.Find("One")->AddComponent<DoorAnimComponent>();
  // The parts are collected when the door is set up, so one added afterwards is unknown until this
  // runs again.
  piece.InitDoorAnimation();
  piece.PlayDoorAnimation(static_cast<int>(DoorOperationAniEnum::OpenDoorExternal), true);
  EXPECT_EQ(leaf.CurrentDoorState, DoorOperationAniEnum::OpenDoorExternal);
  EXPECT_EQ(piece.CurrentDoorAniController->RootObj, &model);
}

TEST_F(PieceModels, OfDoorsMoveThePartsOfTheModelOfTheirPresentLevel) {
  PieceBehaviour& piece = Levelled({kLogs, kBoar});
  piece.PieceDataID = 5;
  piece.Placed(kLocalRole);
  Settle();
  // Held as a handle, since the model of level 1 goes away with the level-up and may take this
  // part with it.
  const Handle<DoorAnimComponent> old_leaf =
      &piece.PieceCurrentModelObj->Find("One")->AddComponent<DoorAnimComponent>();
  piece.InitDoorAnimation();

  piece.OnLevelUp(2, 500);
  Settle();
  ASSERT_EQ(ModelPath(piece), kBoar);
  SceneObject& hinge = SceneObject::Create("Hinge");
  // The new model gets a moving part of its own, and the second setup must replace the parts found
  // in the old model.
  hinge.SetParent(piece.PieceCurrentModelObj, Keep::Local);
  auto& leaf = hinge.AddComponent<DoorAnimComponent>();
  piece.InitDoorAnimation();
  piece.PlayDoorAnimation(static_cast<int>(DoorOperationAniEnum::OpenDoorExternal), true);
  EXPECT_EQ(leaf.CurrentDoorState, DoorOperationAniEnum::OpenDoorExternal);
  EXPECT_TRUE(!old_leaf || old_leaf->CurrentDoorState != DoorOperationAniEnum::OpenDoorExternal)
      << "the part of the model of the level before stays still";
}

TEST_F(PieceModels, MoveNoDoorBeforeTheirModelIsThere) {
  PieceBehaviour& piece = Levelled({kLogs});
  // No load was requested, so there is no model to move; the call logs an error and returns.
  piece.PlayDoorAnimation(1, true);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("PieceBehavior PlayDoorAnimation this.PieceCurrentModelObj is Null")));
}

}  // namespace
}  // namespace qx
