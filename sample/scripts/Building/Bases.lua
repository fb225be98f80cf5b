-- The bases of the players on the map, as the server shows them: each of its building messages goes to the
-- client's build manager, which keeps the pieces, their links and the territories in step.
local Connection = require("Network.Connection")

local Bases = {}

-- How far a territory of each level reaches; the server's bases are all of the first.
local TERRITORY_RANGES = {[1] = 75}

-- Gives a function that stops it.
function Bases.Watch()
  for level, range in pairs(TERRITORY_RANGES) do BuilderController.AddTerritoryLevelInfo(level, range) end
  local stops = {
    Connection.On("BUILDING.SM_INIT_PIECE_INFO", BuilderController.OnReceivedPieceAppearMessage),
    Connection.On("BUILDING.SM_ADD_PIECE", BuilderController.OnReceivedAddPieceInfoMessage),
    Connection.On("BUILDING.SM_DEL_PIECE_INFO", BuilderController.OnReceivedDelPieceInfoMessage),
    -- Out of view, the buildings stay; given up, they go with their effects.
    Connection.On("BUILDING.SM_BUILDING_DISAPPEAR", function(message)
      BuilderController.OnReceivedPieceDisappearMessage(message._role_id, false)
    end),
    Connection.On("BUILDING.SM_DEL_ALL_PIECE", function(message)
      BuilderController.OnReceivedPieceDisappearMessage(message._role_id, true)
    end),
    Connection.On("BUILDING.SM_PIECE_LEVELUP", function(message)
      BuilderController.OnReceivedPieceLevelUp(message._role_id, message._piece_id, message._level, message._max_hp)
    end),
    Connection.On("BUILDING.SM_PIECE_HP", function(message)
      BuilderController.OnReceivedPieceUpdateHp(message._role_id, message._piece_id, message._cur_hp)
    end),
  }
  return function() for _, stop in ipairs(stops) do stop() end end
end

return Bases
