-- What the host calls: with each message that it does not decode itself, and with those that it wants sent.
local Codec = require("Network.Codec")
local Connection = require("Network.Connection")

OnReceivedByteMessage = Connection.Receive

function SendNetworkMessageFromHost(typeId, cmdId, message)
  LuaNetworkInterface.Send(typeId, cmdId, Codec.Encode(message))
end
