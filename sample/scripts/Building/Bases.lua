-- The bases of the players on the map, as the server shows them: each of its building messages goes to the
-- client's build manager, which keeps the pieces, their links and the territories in step. The player's crossings
-- of their borders are logged.
local Connection = require("Network.Connection")

local Bases = {}

-- How far a territory of each level reaches; the server's bases are all of the first.
local TERRITORY_RANGES = {[1] = 75}

local watched = {}  -- Role ids of the territories whose borders the player's crossings are logged for.

local function OnCrossed(roleId, inside)
  LuaLog.Info((inside and "Entered the territory of " or "Left the territory of ") .. roleId)
end

-- Each base with a territory is watched from where it lies.
local function WatchTerritories(message)
  local entries = message._piece_info_from_svr
  for i = 0, (entries and entries.Length or 0) - 1 do
    local entry = entries[i]
    local territory = entry._home_info and entry._home_info._territory_info
    if territory then
      local at = Vector3.New(territory._territory_x, territory._territory_y, territory._territory_z)
      BuilderController.AddTerritoryMonitor(entry._role_id, at, TERRITORY_RANGES[1], OnCrossed)
      watched[entry._role_id] = true
    end
  end
end

local function Unwatch(roleId)
  BuilderController.RemoveTerritoryMonitor(roleId)
  watched[roleId] = nil
end

-- Gives a function that stops it.
function Bases.Watch()
  for level, range in pairs(TERRITORY_RANGES) do BuilderController.AddTerritoryLevelInfo(level, range) end
  BuilderController.SetTerritoryMonitorState(true)
  local stops = {
    Connection.On("BUILDING.SM_INIT_PIECE_INFO", function(message)
      BuilderController.OnReceivedPieceAppearMessage(message)
      WatchTerritories(message)
    end),
    Connection.On("BUILDING.SM_ADD_PIECE", BuilderController.OnReceivedAddPieceInfoMessage),
    Connection.On("BUILDING.SM_DEL_PIECE_INFO", BuilderController.OnReceivedDelPieceInfoMessage),
    -- Out of view, the buildings stay; given up, they go with their effects.
    Connection.On("BUILDING.SM_BUILDING_DISAPPEAR", function(message)
      BuilderController.OnReceivedPieceDisappearMessage(message._role_id, false)
    end),
    Connection.On("BUILDING.SM_DEL_ALL_PIECE", function(message)
      BuilderController.OnReceivedPieceDisappearMessage(message._role_id, true)
      Unwatch(message._role_id)
    end),
    Connection.On("BUILDING.SM_PIECE_LEVELUP", function(message)
      BuilderController.OnReceivedPieceLevelUp(message._role_id, message._piece_id, message._level, message._max_hp)
    end),
    Connection.On("BUILDING.SM_PIECE_HP", function(message)
      BuilderController.OnReceivedPieceUpdateHp(message._role_id, message._piece_id, message._cur_hp)
    end),
  }
  return function()
    for _, stop in ipairs(stops) do stop() end
    for roleId in pairs(watched) do Unwatch(roleId) end
    BuilderController.SetTerritoryMonitorState(false)
  end
end

return Bases
