-- The camp, where the chosen role stands by the fire.
local HallScreen = require("UI.HallScreen")
local Session = require("Network.Session")
local Units = require("Unit.Units")

local Hall = {}

-- The server's object ids begin far below this.
local FIGURE_ID = 2 ^ 40

local function ShowFigure(role)
  Units.Remove(FIGURE_ID)
  NormalDataReport.DepotRoleModelStartLoad()
  Units.CreateFigure(role, FIGURE_ID, SceneObject.FindInScenes("/Role"), function()
    NormalDataReport.DepotRoleModelLoaded()
    DepotCameraSwitcher.CameraLookAtAll()
    LuaLog.Info("In the hall with " .. role.name)
  end)
end

function Hall.Arrive(onReady)
  HallScreen.Open(ShowFigure)
  -- A newcomer can set out at once, with a role named after his account.
  if not Session.roles[1] then Session.CreateRole{name = SDKConnectorManager.GetCurrentUserId()} end
  NormalDataReport.AfterSDKLoginPage()
  onReady()
end

function Hall.Leave() Units.Remove(FIGURE_ID) end

return Hall
