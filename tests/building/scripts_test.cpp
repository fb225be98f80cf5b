/*
 * Drives the building code through its Lua bindings: one script fills and clones a template,
 * others raise a sample shelter and take it down again. The shelter test hands its state from one
 * script to the next and mixes script checks with direct queries to BuildManager. Models arrive
 * through the resource loader, so the checks on them come after a wait.
 */
#include "resources/ordinal_resource_loader.h"
#include "tests/building/building_test.h"

namespace qx {
namespace {

using BuildingScripts = BuildingTest;

TEST_F(BuildingScripts, FillTemplatesWhoseCopiesCarryTheirSockets) {
  // The path at key 2 gives a count of 2, because index 0 is padded. The copy's socket is a new
  // object owned by the copy, while its index 9 and its local z of 3 are carried over.
  const std::string summary = RunScript(R"(
    local piece = SceneObject.New("Template"):AddComponent(Building.Piece.PieceBehaviour)
    piece:FillTemplateInfo(7, 2, 1, -1, 6, Vector3.New(0, 0, 0), Vector3.New(0, 1, 0), Vector3.New(1, 1, 1),
                           Vector3.New(0, 0, 0), Vector3.New(0, 90, 0), true, true, true, {[2] = "Two"})
    local socket = Building.Socket.SocketBehaviour.New()
    socket:InitSocket(4, piece, 9, 0.5, Building.Socket.SocketBehaviourDirection.Center, true, 1, 0)
    socket:SetLocalPosition(1, 2, 3)
    local copy = piece.object:Clone():GetComponent(Building.Piece.PieceBehaviour)
    copy:InitPiece()
    local copied = copy:GetSocket(4)
    return table.concat({copy.PieceDataID, tostring(copy.FreePlacement), copy.SourcePathArr.Count,
                         tostring(copied ~= socket), tostring(copied.OwnerPiece == copy), copied.Index,
                         copied:GetLocalPosition().z}, " ")
  )")
                                  .ToText();
  EXPECT_EQ(summary, "7 true 2 true true 9 3");
}

TEST_F(BuildingScripts, RaiseTheSamplesShelterOfLinkedPieces) {
  Slab({0, -5, 0}, {100, 10, 100});
  // The last line assigns undo and pieces without local, so they remain as globals for the scripts
  // that follow.
  Script(R"(
    local Homestead = require('Game.Homestead')
    for _, template in pairs(Homestead.Templates()) do BuilderController.AddPieceTemplate(template) end
    undo, pieces = Homestead.Raise(Vector3.New(0, 0, 0)))");
  // Each entry reads layer, number of links and bearing force. The pieces on layer 2 have 7.7,
  // seven tenths of the 11.0 on layer 1.
  EXPECT_EQ(Script(R"(
    local parts = {}
    for _, piece in ipairs(pieces) do
      table.insert(parts, string.format("%d:%d:%.1f", piece.BuildingLayer, piece.LinkedPieceMap.Count,
                                        piece.FullBearingForce))
    end
    return table.concat(parts, " "))")
                .ToText(),
            "1:2:11.0 1:2:11.0 2:1:7.7 2:1:7.7");

  // The callback shares ownership of the flag, so it may still run after a failed wait has ended
  // the test. The empty action serves as a marker: once it has run, the models are expected to be
  // in place.
  const auto done = std::make_shared<bool>();
  PieceBehaviour::CurrentResourceLoader().NewEmptyAction([done] { *done = true; });
  ASSERT_TRUE(StepUntil([&] { return *done; }));
  EXPECT_EQ(Script("return pieces[3].PieceCurrentModelObj.name").ToText(), "Wall(Clone)");
  // The doorway's point takes the monitor of a building point, under the piece's owner and id.
  EXPECT_EQ(Script(R"(
    local handle = pieces[4].PieceCurrentModelObj:Find("Handle")
    local point = handle:GetComponent(BuildPieceInteractiveMonitor)
    return point.OwnerRoleID .. " " .. point.OwnerPieceID .. " " .. point.PointID .. " " .. point.InteractiveMonitorType
  )")
                .ToText(),
            "1 4 1 3");
  // The builder snaps to the local player's pieces that the manager knows.
  EXPECT_EQ(BuildManager::Instance().GetAllNearestPiece(kZero, 10).size(), 4u);

  // Undoing takes the pieces out of the manager's search but keeps their objects, so the Lua
  // references can still be read afterwards.
  Script("undo()");
  Step();
  EXPECT_TRUE(BuildManager::Instance().GetAllNearestPiece(kZero, 10).empty());
  EXPECT_EQ(
      Script("return tostring(pieces[1].object.activeSelf) .. ' ' .. tostring(pieces[3].object.activeSelf)")
          .ToText(),
      "false false")
      << "they wait in the pool";
}

}  // namespace
}  // namespace qx
