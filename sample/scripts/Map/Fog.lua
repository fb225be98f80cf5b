-- The fog of war while the player is on the map: asks the server for the tiles around him, and hands its answers
-- to the client, which then reports each block that he reveals until the server confirms it.
local Fog = {}

local function Columns(tiles)
  local xs, zs, masks = {}, {}, {}
  for i, tile in ipairs(tiles) do xs[i], zs[i], masks[i] = tile.x, tile.z, tile.mask end
  return xs, zs, masks
end

-- Gives a function that stops it.
function Fog.Watch(session, player)
  local stops = {
    session.On("Fog", function(tiles) FogProtoManager.OnReceiverFowRequestArray(Columns(tiles)) end),
    session.On("FogChanged", function(tile) FogProtoManager.OnReceiverFowRequest(tile.x, tile.z, tile.mask) end),
  }
  FogProtoManager.SendFowRequestInit(player)
  return function() for _, stop in ipairs(stops) do stop() end end
end

return Fog
