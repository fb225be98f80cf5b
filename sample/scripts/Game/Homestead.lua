-- A small shelter of building pieces beside the place where the player arrives: two foundations side by side,
-- a wall on the first and a doorway on the second, each placed as the player's own and joined to the others
-- through their sockets. It tells the log how well each piece is held up. The door opens with the use key, as
-- any door does (UI/InteractionPrompt.lua).
local Homestead = {}

local Piece = Building.Piece.PieceBehaviour
local Socket = Building.Socket.SocketBehaviour
local Direction = Building.Socket.SocketBehaviourDirection

local FOUNDATION, WALL, DOORWAY = 1, 2, 3  -- The kinds of piece, as their data ids.
Homestead.FOUNDATION, Homestead.WALL = FOUNDATION, WALL
local FULL_HP = 2147483647
local GROUND = 2 ^ 9  -- The terrain's layer.

-- A hidden template of one kind: its box, its model and its force. Its box is a trigger, which the pieces around
-- find before the model is loaded, and which stops no one: the model's colliders are the solid ones.
local function Template(name, kind, category, center, extent, model, force)
  local object = SceneObject.New(name .. "Template")
  object:SetActive(false)
  local box = object:AddComponent(BoxCollider)
  box.center, box.size, box.isTrigger = center, extent * 2, true
  local piece = object:AddComponent(Piece)
  piece:FillTemplateInfo(kind, kind, 1, 1, 9, Vector3.New(0, 0, 0), center, extent, Vector3.New(0, 0, 0),
                         Vector3.New(0, 90, 0), false, true, true, {[1] = model})
  piece.CategoryID = category
  piece:FillTemplateForceInfo(1, force, 0.7, 0.1, 2, 5, false, true)
  return piece
end

-- A socket of the template that takes pieces of one kind, which stand `at` from it (by default on it).
local function AddSocket(piece, id, position, direction, takes, increaseLayer, at)
  local socket = Socket.New()
  socket:InitSocket(id, piece, id, 0.3, direction, true, increaseLayer, 0)
  socket:SetLocalPosition(position)
  local offset = Building.Socket.Offset.New()
  offset.Referer = Building.Socket.OffsetRefererType.ByCategory
  offset.CategoryID = takes
  offset.Position = at or Vector3.New(0, 0, 0)
  socket.PartOffsets:Add(offset)
end

-- The hidden templates of every kind, by kind; the builder takes its own from here too.
function Homestead.Templates()
  local foundation = Template("Foundation", FOUNDATION, FOUNDATION, Vector3.New(0, 0.15, 0),
                              Vector3.New(1, 0.15, 1), "Building/Foundation", 10)
  AddSocket(foundation, 1, Vector3.New(1, 0.15, 0), Direction.Center, FOUNDATION, 0, Vector3.New(1, -0.15, 0))
  AddSocket(foundation, 2, Vector3.New(-1, 0.15, 0), Direction.Center, FOUNDATION, 0, Vector3.New(-1, -0.15, 0))
  AddSocket(foundation, 3, Vector3.New(0, 0.3, 0.9), Direction.Up, WALL, 1)
  -- A doorway stands where a wall would: its category is a wall's.
  local wall = Template("Wall", WALL, WALL, Vector3.New(0, 1, 0), Vector3.New(1, 1, 0.1), "Building/Wall", 0)
  local doorway = Template("Doorway", DOORWAY, WALL, Vector3.New(0, 1, 0), Vector3.New(1, 1, 0.1),
                           "Building/Doorway", 0)
  return {[FOUNDATION] = foundation, [WALL] = wall, [DOORWAY] = doorway}
end

-- A copy of the template, placed and linked as the player's piece.
local function Place(template, roleId, pieceId, position)
  local object = template.object:Clone()
  object.position = position
  local piece = object:GetComponent(Piece)
  piece:InitPiece()
  Physics.SyncTransforms()
  piece:FillInstanceInfo(roleId, template.PieceDataID, pieceId, 1, 1, 1, FULL_HP, FULL_HP)
  piece:Placed(roleId)
  piece:CalculateSocketLinkState()
  return piece
end

local function GroundAt(position)
  local found, hit = Physics.Raycast(position + Vector3.New(0, 30, 0), Vector3.New(0, -1, 0), 60, GROUND)
  return found and Vector3.New(position.x, hit.point.y, position.z) or position
end

-- Raises the shelter at `origin` for the player `roleId`. Gives the function that takes it down again.
function Homestead.Raise(origin, roleId)
  local templates = Homestead.Templates()
  local base = GroundAt(origin)
  local pieces = {
    Place(templates[FOUNDATION], roleId, 1, base),
    Place(templates[FOUNDATION], roleId, 2, base + Vector3.New(2, 0, 0)),
  }
  table.insert(pieces, Place(templates[WALL], roleId, 3, base + Vector3.New(0, 0.3, 0.9)))
  table.insert(pieces, Place(templates[DOORWAY], roleId, 4, base + Vector3.New(2, 0.3, 0.9)))

  -- Lower storeys first, so that each piece sees the finished force of those below it.
  for _, piece in ipairs(pieces) do
    piece:RefreshForce(1)
    LuaLog.Info(string.format("Shelter piece %d on storey %d: %d links, bearing force %.1f, %s", piece.PieceID,
                              piece.BuildingLayer, piece.LinkedPieceMap.Count, piece.FullBearingForce,
                              piece:CheckPlacementForce() and "held up" or "not held up"))
  end

  return function()
    for _, piece in ipairs(pieces) do
      if IsAlive(piece) then
        local object = piece.object
        piece:Reset()
        object:Destroy()
      end
    end
    for _, template in pairs(templates) do
      if IsAlive(template) then template.object:Destroy() end
    end
  end, pieces
end

return Homestead
