-- The player's own building. G takes up a piece, first a foundation, then a wall, then a territory stone, and a
-- fourth time puts building away; F places the piece where its preview stands. R marks the player's piece under the aim instead, and F then
-- asks for its removal; R again stops. The preview follows the aim, snaps to the sockets of the
-- player's pieces, and shows green where it may stand and red where it may not. A placement goes to the server,
-- which keeps the base and tells everyone of it.
local Homestead = require("Game.Homestead")
local frames = require("Common.LuaFrameUpdater")

local Construction = {}

local Mode = Building.Builder.BuildMode
local Piece = Building.Piece.PieceBehaviour
local STONE = 4  -- The kind of the territory stone, as its data id and category.
local PIECES = {Homestead.FOUNDATION, Homestead.WALL, STONE}  -- In the order that G takes them up.
-- While a piece is taken up, a ring on the ground around the player shows how far a territory would reach.
local RING, RING_WIDTH, RING_COLOR = 17.5, 2.5, Color.New(0.35, 1, 0.45, 0.7)

local function ShowRing(shown)
  local outer = shown and RING or 0
  BuilderController.SetTerritoryHalo(Vector2.New(math.max(0, outer - RING_WIDTH), outer), Vector3.New(0, 0, 0),
                                     RING_COLOR)
end

-- A pennant that claims a territory: while it is previewed, the territory's outline is drawn around the player.
local function StoneTemplate()
  local object = SceneObject.New("StoneTemplate")
  object:SetActive(false)
  local center, extent = Vector3.New(0, 1, 0), Vector3.New(0.3, 1, 0.3)
  local box = object:AddComponent(BoxCollider)
  box.center, box.size = center, extent * 2
  local piece = object:AddComponent(Piece)
  piece:FillTemplateInfo(STONE, STONE, 2, 1, 9, Vector3.New(0, 0, 0), center, extent, Vector3.New(0, 0, 0),
                         Vector3.New(0, 90, 0), false, true, true, {[1] = "Landmarks/Pennant"})
  piece.CategoryID = STONE
  piece:FillTemplateForceInfo(1, 10, 0.7, 0.1, 2, 5, false, true)
  return piece
end

-- The builder's templates, which also show the pieces that the server reports.
local function RegisterTemplates()
  local templates = Homestead.Templates()
  templates[STONE] = StoneTemplate()
  for _, template in pairs(templates) do
    template:UpdatePreviewMaterial("Building/Preview")
    BuilderController.AddPieceTemplate(template)
  end
  -- A foundation may not stand inside another one.
  templates[Homestead.FOUNDATION]:FillInternalColliderConditionInfo(0.75, 1, 0.75, true, nil)
end

-- Gives a function that stops it.
function Construction.Watch()
  RegisterTemplates()
  local taken = 0  -- Of PIECES; 0 while not building.
  local removing, marked = false, nil

  local function TakeUp(index)
    removing = false
    taken = index <= #PIECES and index or 0
    ShowRing(taken > 0)
    if taken == 0 then return BuilderController.ChangeModel(Mode.None) end
    BuilderController.SelectTemplate(PIECES[taken], 0, function(template)
      -- The preview of the piece before goes, so that the new one is shown.
      BuilderController.ClearPreView()
      if template then LuaLog.Info("Building with piece " .. template.PieceDataID) end
    end)
    BuilderController.ChangeModel(Mode.Placement)
  end

  BuilderController.SetAddedPieceByServerInitCallBack(function(piece)
    if piece and piece.IsLocalCharacterPiece then LuaLog.Info("The server keeps piece " .. piece.PieceID) end
  end)
  BuilderController.SetEditorPiecePreviewChangeCallBack(function(piece) marked = piece end)
  local function Remove()
    taken, removing = 0, not removing
    ShowRing(false)
    BuilderController.ChangeModel(removing and Mode.Editor or Mode.None)
  end

  local disconnect = frames.tick:Connect(function()
    if Input.WasPressed(Key.G) then TakeUp(taken + 1) end
    if Input.WasPressed(Key.R) then Remove() end
    if not Input.WasPressed(Key.F) then return end
    if taken > 0 then BuilderController.PlaceTemplate() end
    if removing and marked and IsAlive(marked) then
      LuaLog.Info("Asked to remove piece " .. marked.PieceID)
      BuilderController.DestroyTemplate(marked)
    end
  end)
  return function()
    disconnect()
    BuilderController.SetAddedPieceByServerInitCallBack(function() end)
    BuilderController.SetEditorPiecePreviewChangeCallBack(function() end)
    if taken > 0 or removing then BuilderController.ChangeModel(Mode.None) end
    ShowRing(false)
  end
end

return Construction
