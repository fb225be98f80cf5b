-- The host runs this file first, and calls these functions by name.

function Main()
  require("TableData")
end

-- Whether the game reports analytics events of its own. The sample has none.
function SetIsOpenPoint(isOpen) end

-- The game begins here, and again after a hot update has restarted the scripts.
function SwitchSceneGameEntrance(target)
  require("UI.CDN.UpdateScreen").Show(function() print("Up to date: " .. require("Edition").name) end)
end

-- The other way back in after a restart: straight to the game server.
function ConnectGameServerGameEntrance()
end

-- After each scene switch.
function LuaGC() collectgarbage() end

-- This script state is about to close: the client is quitting, or the scripts are restarting.
function OnApplicationQuit() end
