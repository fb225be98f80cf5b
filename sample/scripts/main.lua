-- The host runs this file first, and calls these functions by name.
local Flow

function Main()
  require("TableData")
  Flow = require("Game.Flow")
end

-- Whether the game may report analytics events of its own. The sample always does.
function SetIsOpenPoint(isOpen) end

-- The game begins here, and again after a hot update has restarted the scripts.
function SwitchSceneGameEntrance(target) Flow.Start(Flow.ShowLogin) end

-- The other way back in after a restart: straight to the game server.
function ConnectGameServerGameEntrance() Flow.Start(Flow.SignIn) end

-- After each scene switch.
function LuaGC() collectgarbage() end

-- This script state is about to close: the client is quitting, or the scripts are restarting.
function OnApplicationQuit()
  if Flow then Flow.Stop() end
end
