-- The link to the game server, by the names of its commands: a family and one of its enumerators.
--
--   Connection.On("MAIN.SM_ROLE_LIST", function(message) print(message._if_create) end)
--   Connection.Send("MAIN.CM_SELECT_ROLE", {RoleID = id})
--
-- The connection's own events are "Connected", "ConnectFailed" and "Disconnected", with the endpoint as a table.
local Codec = require("Network.Codec")
local Signal = require("Common.Signal")

local Connection = {}

local STATUS_TYPE = -1
local STATUS_EVENTS = {"Connected", "ConnectFailed", "Disconnected"}
local PLAIN_TCP = 8

local commands = {}  -- By name.
local incoming = {}  -- The server's commands, by type * 256 + id.
local signals = {}

local function AddFamily(family, typeId)
  local package = Codec.PackageOf("PROTO_" .. family)
  for _, side in ipairs({"CLT_CMD", "SVR_CMD"}) do
    for name, id in pairs(pb.enum(package .. "." .. side) or {}) do
      local command = {name = family .. "." .. name, typeId = typeId, id = id}
      if pb.fields(package .. ".T" .. name) then command.message = package .. ".T" .. name end
      commands[command.name] = command
      if side == "SVR_CMD" then incoming[typeId * 256 + id] = command end
    end
  end
end

for name, typeId in pairs(pb.enum("qx.ProtoCmdType.CMD_TYPE")) do AddFamily(name:sub(#"CMD_TYPE_" + 1), typeId) end
AddFamily("PING_PONG", pb.enum("qx.ProtoPingPong.CMD_TYPE").PROTO_PING_PONG)

local function Find(name) return commands[name] or error("there is no command " .. tostring(name), 3) end

local function Announce(name, message)
  if signals[name] then signals[name]:Fire(message) end
end

-- The type and the id of a command, as WaitingManager wants them.
function Connection.IdsOf(name)
  local command = Find(name)
  return command.typeId, command.id
end

-- The listener gets the message object, or nothing for a command without one. Gives a function that removes it.
function Connection.On(name, listener)
  if name:find(".", 1, true) then Find(name) end
  signals[name] = signals[name] or Signal.New()
  return signals[name]:Connect(listener)
end

function Connection.Open(ip, port)
  local endpoints = ConnectInfoCollection.New()
  endpoints:Add(ip, port, PLAIN_TCP)
  LuaNetworkInterface.Connect(endpoints)
end

-- No event follows.
function Connection.Close() LuaNetworkInterface.Disconnect(false) end

-- The fields are a table or a message object.
function Connection.Send(name, fields)
  local command = Find(name)
  local body = command.message and Codec.Encode(Codec.Build(command.message, fields or {})) or ""
  LuaNetworkInterface.Send(command.typeId, command.id, body)
end

-- For Network.NetworkProxy. What nobody listens to is not decoded.
function Connection.Receive(typeId, id, body)
  if typeId == STATUS_TYPE then return Announce(STATUS_EVENTS[id], cjson.decode(body)) end
  local command = incoming[typeId * 256 + id]
  if command and signals[command.name] then
    Announce(command.name, command.message and Codec.Decode(command.message, body))
  end
end

return Connection
