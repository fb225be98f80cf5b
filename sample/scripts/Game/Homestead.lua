-- A small shelter of building pieces beside the place where the player arrives: two foundations side by side,
-- a wall on the first and a doorway on the second, each the player's own in the build manager and joined to the
-- others through their sockets, so that the pieces that he builds snap to it. It tells the log how well each
-- piece is held up. The door opens with the use key, as any door does (UI/InteractionPrompt.lua).
local Homestead = {}

local Piece = Building.Piece.PieceBehaviour
local Socket = Building.Socket.SocketBehaviour
local Direction = Building.Socket.SocketBehaviourDirection

local FOUNDATION, WALL, DOORWAY = 1, 2, 3  -- The kinds of piece, as their data ids.
Homestead.FOUNDATION, Homestead.WALL = FOUNDATION, WALL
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

-- A piece of the kind at `position`, the local player's in the build manager, in `group` (a new one for 0).
local function Place(kind, position, group)
  return BuilderController.PlaceLocalPiece(kind, position, Vector3.New(0, 0, 0), group)
end

local function GroundAt(position)
  local found, hit = Physics.Raycast(position + Vector3.New(0, 30, 0), Vector3.New(0, -1, 0), 60, GROUND)
  return found and Vector3.New(position.x, hit.point.y, position.z) or position
end

-- Raises the shelter at `origin` as the local player's pieces in the build manager, whose templates must be
-- there already (Building/Construction.lua hands them in), so that the builder snaps new pieces to it. The
-- server does not keep it. Gives the function that takes it down again, and the pieces.
function Homestead.Raise(origin)
  local base = GroundAt(origin)
  local pieces = {}
  local first = Place(FOUNDATION, base, 0)
  if first then
    local group = first.GroupID
    pieces = {first, Place(FOUNDATION, base + Vector3.New(2, 0, 0), group),
              Place(WALL, base + Vector3.New(0, 0.3, 0.9), group),
              Place(DOORWAY, base + Vector3.New(2, 0.3, 0.9), group)}
  end

  -- Lower storeys first, so that each piece sees the finished force of those below it.
  for _, piece in ipairs(pieces) do
    piece:RefreshForce(1)
    LuaLog.Info(string.format("Shelter piece %d on storey %d: %d links, bearing force %.1f, %s", piece.PieceID,
                              piece.BuildingLayer, piece.LinkedPieceMap.Count, piece.FullBearingForce,
                              piece:CheckPlacementForce() and "held up" or "not held up"))
  end

  return function()
    for _, piece in ipairs(pieces) do
      if IsAlive(piece) then BuilderController.RemoveLocalPiece(piece) end
    end
  end, pieces
end

return Homestead
