-- The hall: a camp by a lake, where the chosen role stands by the fire.
local HallScreen = require("UI.HallScreen")
local Portraits = require("UI.Portraits")
local Session = require("Network.Session")
local Units = require("Unit.Units")

local Hall = {}

-- The server's object ids begin far below this.
local FIGURE_ID = 2 ^ 40
local PORTRAIT_DELAY = 10  -- Frames.
local ticks = require("Common.LuaFrameUpdater").tick

-- The breeze's line is drawn in the world in front of the camera, so it starts once the camera has come to rest.
local CAMERA_SETTLES = 1.5  -- Seconds.

local function DrawTheBreeze()
  coroutine.start(function()
    coroutine.wait(CAMERA_SETTLES)
    local breeze = SceneObject.FindInScenes("/Breeze/Line")
    if breeze and IsAlive(breeze) then breeze:GetComponent(CurveController):StartTrail() end
  end)
end

local standing  -- The role whose figure stands in the hall.

local function ShowFigure(role, onPortrait)
  Units.Remove(FIGURE_ID)
  standing = role
  NormalDataReport.DepotRoleModelStartLoad()
  -- The portrait waits for the figure to stand on its place with its face made.
  local shown, faced
  local function Portrait()
    if not (shown and faced) then return end
    -- A few frames more, for the face's textures to arrive.
    local frames, stop = PORTRAIT_DELAY
    stop = ticks:Connect(function()
      frames = frames - 1
      if frames > 0 then return end
      stop()
      if standing == role then Portraits.TakeIfMissing(role, onPortrait) end
    end)
  end
  Units.CreateFigure(role, FIGURE_ID, SceneObject.FindInScenes("/Role"), function()
    NormalDataReport.DepotRoleModelLoaded()
    DepotCameraSwitcher.CameraLookAtAll()
    DrawTheBreeze()
    LuaLog.Info("In the hall with " .. role.name)
    shown = true
    Portrait()
  end, function()
    faced = true
    Portrait()
  end)
end

function Hall.Arrive(onReady)
  HallScreen.Open(ShowFigure)
  -- A newcomer can set out at once, with a role named after his account.
  if not Session.roles[1] then Session.CreateRole{name = SDKConnectorManager.GetCurrentUserId()} end
  NormalDataReport.AfterSDKLoginPage()
  onReady()
end

function Hall.Leave()
  standing = nil
  Units.Remove(FIGURE_ID)
end

return Hall
