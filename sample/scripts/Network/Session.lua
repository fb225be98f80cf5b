-- A player's way from the login to the map, and what he meets there. Screens call these functions and listen:
--
--   Session.On("Roles", function(roles) Session.EnterMap(roles[1].id) end)
--   Session.LogIn("127.0.0.1", 8001, "ada")
--
-- event               arguments
-- Roles               roles, canCreate   after the login, and whenever they change
-- RoleCreated         role               just after Roles
-- EnteredMap          player             load the map at player.position, then call Session.Ready()
-- PlayerAppeared      player
-- MonsterAppeared     monster
-- StructureAppeared   structure          a bonfire, a workbench: {objectId, kind, position, structure = true}
-- UnitDisappeared     player or monster
-- UnitTransferred     player             with its new position; it may be Session.player
-- Fog                 tiles              a sequence of {x, z, mask}
-- FogChanged          tile               {x, z, mask}, once the server has revealed a block of it
-- Refused             text, code         the last request failed
-- Disconnected        text               also when the server cannot be reached
--
-- A role is {id, name, level, gender, shapeId, shapeInfo, weight, muscle}. A player has those fields, with roleId for
-- id, and objectId and position. A monster is {objectId, kind, position}. Positions are in server coordinates, and
-- where the unit was announced: the client moves units itself.
local Connection = require("Network.Connection")
local Signal = require("Common.Signal")

local Session = {
  roles = {},
  canCreate = false,
  player = nil,  -- While on the map.
  units = {},    -- Everyone else there, by objectId.
}

local signals = {}
local account

-- Gives a function that removes the listener.
function Session.On(event, listener)
  signals[event] = signals[event] or Signal.New()
  return signals[event]:Connect(listener)
end

local function Fire(event, ...)
  if signals[event] then signals[event]:Fire(...) end
end

local function Each(array, convert)
  local items = {}
  for i = 1, array and array.Length or 0 do items[i] = convert(array[i - 1]) end
  return items
end

local function PositionOf(position) return Vector3.New(position._x, position._y, position._z) end

local function RoleOf(info)
  return {id = info._RoleID, name = info._RoleName, level = info._Level, gender = info._Gender,
          shapeId = info._ShapeID, shapeInfo = info._ShapeInfo, weight = info._Weight, muscle = info._Muscle}
end

local function Appear(event, unit)
  Session.units[unit.objectId] = unit
  Fire(event, unit)
end

local function Disappear(unit)
  if not unit then return end
  Session.units[unit.objectId] = nil
  Fire("UnitDisappeared", unit)
end

local function ForgetMap()
  for _, unit in pairs(Session.units) do Disappear(unit) end
  Session.player = nil
end

-- Requests

-- Asks the launcher. Calls back with a sequence of {Name, IP, Port}, or with nil and an error's text.
function Session.FindServers(onDone)
  local url = "http://" .. Host.Setting("launcher", "127.0.0.1:8000") .. "/launcher"
  require("Network.WebRequestProxy").Get(url, "", function(text, problem)
    if not text then return onDone(nil, problem) end
    local parsed, reply = pcall(cjson.decode, text)
    local servers = parsed and type(reply) == "table" and reply.Servers
    if type(servers) == "table" and servers[1] then return onDone(servers) end
    onDone(nil, "The launcher knows of no server.")
  end)
end

function Session.LogIn(ip, port, accountName)
  ForgetMap()
  account = accountName
  Connection.Open(ip, port)
end

function Session.LogOut()
  Connection.Close()
  ForgetMap()
end

-- All of the role's fields but the name may be left out.
function Session.CreateRole(role)
  Connection.Send("MAIN.CM_CREATE_ROLE", {RoleName = role.name, Gender = role.gender, ShapeID = role.shapeId,
                                          ShapeInfo = role.shapeInfo, Weight = role.weight, Muscle = role.muscle})
end

function Session.RemoveRole(roleId) Connection.Send("MAIN.CM_REMOVE_ROLE", {RoleID = roleId}) end
function Session.EnterMap(roleId) Connection.Send("MAIN.CM_SELECT_ROLE", {RoleID = roleId}) end
function Session.Ready() Connection.Send("MAP_LOGIC.CM_READY") end

function Session.ExitMap()
  Connection.Send("MAP_LOGIC.CM_EXIT_MAP")
  ForgetMap()
end

-- The answer goes to the log.
function Session.GmCommand(text) Connection.Send("ASSET_GM.CM_GM", {data = text}) end

-- The way in

local function OnReply(name, onSuccess)
  Connection.On(name, function(reply)
    if reply._error ~= 0 then return Fire("Refused", reply._message, reply._error) end
    if onSuccess then onSuccess(reply) end
  end)
end

Connection.On("ConnectFailed", function() Fire("Disconnected", "The server cannot be reached.") end)
Connection.On("Disconnected", function()
  ForgetMap()
  Fire("Disconnected", "The connection to the server was lost.")
end)

-- The server speaks first, once the cipher is set up.
Connection.On("LOGIN.SM_READY", function(ready)
  ServerTimeManager.Instance:SetServerTime(ready._servertime, 0)
  Connection.Send("LOGIN.CM_LOGIN", {login_data = account, select_server = ready._serverid})
end)
OnReply("LOGIN.SM_LOGIN")

Connection.On("MAIN.SM_ROLE_LIST", function(list)
  Session.roles, Session.canCreate = Each(list._Roles, RoleOf), list._if_create
  Fire("Roles", Session.roles, list._if_create)
end)
OnReply("MAIN.SM_CREATE_ROLE", function(reply) Fire("RoleCreated", RoleOf(reply._Role)) end)
OnReply("MAIN.SM_REMOVE_ROLE")
OnReply("MAIN.SM_SELECT_ROLE", function() Connection.Send("MAIN.CM_ENTER_MAP") end)
OnReply("MAIN.SM_ENTER_MAP")

-- The map

-- The world's clock: milliseconds since the world began, which the client then runs on by itself.
local worldClock
Connection.On("MAP_LOGIC.SM_SYNC_TIME", function(sync)
  worldClock = {seconds = tonumber(tostring(sync._timestamp)) / 1000, at = Time.realTime}
end)

-- Seconds since the world began, the same for everyone on the server; nil until the server has said.
function Session.WorldSeconds()
  return worldClock and worldClock.seconds + (Time.realTime - worldClock.at)
end

Connection.On("MAP_LOGIC.SM_READY", function(ready)
  local player = {roleId = ready._role_id, objectId = ready._object_id, position = PositionOf(ready._pos)}
  for _, role in ipairs(Session.roles) do
    if role.id == player.roleId then setmetatable(player, {__index = role}) end
  end
  Session.player = player
  Fire("EnteredMap", player)
end)

Connection.On("MAP_LOGIC.SM_APPEAR_PLAYER", function(player)
  Appear("PlayerAppeared", {
    roleId = player._role_id, objectId = player._object_id, position = PositionOf(player._pos),
    name = player._name, level = player._level, gender = player._sex, shapeId = player._shape_id,
    shapeInfo = player._shape_info, weight = player._weight, muscle = player._muscle,
  })
end)

Connection.On("MAP_LOGIC.SM_APPEAR_WORLDUNIT", function(message)
  local unit = message._world_unit
  local thing = {objectId = unit._unit_id, kind = unit._std_unit_id, position = PositionOf(unit._pos)}
  if message._fight_unit then return Appear("MonsterAppeared", thing) end
  -- A tree or rock of the map's own, which the server names by the key of its place. Without one, it is a structure.
  if tostring(unit._client_unit_id or 0) == "0" then
    thing.structure = true
    return Appear("StructureAppeared", thing)
  end
  thing.clientObjectId = unit._client_unit_id
  Appear("GroundObjectAppeared", thing)
end)

Connection.On("MAP_LOGIC.SM_DISAPPEAR", function(message) Disappear(Session.units[message._object_id]) end)
Connection.On("MAP_LOGIC.SM_DISAPPEAR_PLAYER", function(message)
  for _, unit in pairs(Session.units) do
    if unit.roleId == message._role_id then Disappear(unit) end
  end
end)

Connection.On("MAP_LOGIC.SM_TRANSFER_PLAYER", function(message)
  local own = Session.player
  local player = own and own.objectId == message._object_id and own or Session.units[message._object_id]
  if not player then return end
  player.position = PositionOf(message._pos)
  Fire("UnitTransferred", player)
end)

local function FogTile(tile) return {x = tile._x, z = tile._z, mask = tile._value} end

Connection.On("FOG.SM_FOG_RESPONSE", function(message) Fire("Fog", Each(message._response, FogTile)) end)
Connection.On("FOG.SM_FOG_UPDATE", function(message)
  if message._fog_update then Fire("FogChanged", FogTile(message._fog_update)) end
end)

return Session
