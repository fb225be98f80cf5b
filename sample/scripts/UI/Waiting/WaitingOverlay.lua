-- Covers the screen while a request waits for its reply. The host keeps track of which are waiting.
local Connection = require("Network.Connection")
local Panel = require("UI.Panel")
local frames = require("Common.LuaFrameUpdater")
local host = require("UI.Waiting.UIWaitingProxy")

local WaitingOverlay = {timedOut = host.timedOut}

local SHOWN_AFTER = 0.4  -- Seconds; a quick reply does not make it flash.
local TIME_OUT = 10
local DEGREES_A_SECOND = 300

local panel

local function Hide()
  if panel then panel:Close() end
  panel = nil
end

host.hidden:Connect(Hide)
host.shown:Connect(function(delay, message)
  Hide()
  panel = Panel.Open("Waiting")
  panel:Write("Message", message ~= "" and message or "Waiting for the server...")
  Tween.Fade(panel:Part("", UiGroup), 1, 0.2):SetDelay(delay)
  local spinner = panel.object:Find("Spinner")
  panel:Keep(frames.tick:Connect(function() spinner.localEulerAngles = Vector3.New(0, 0, -Time.time * DEGREES_A_SECOND) end))
end)

function WaitingOverlay.Between(request, reply)
  local typeId, id = Connection.IdsOf(request)
  local key = WaitingManager.AddShowWaitingConditionWithTimeOut(typeId, id, SHOWN_AFTER, TIME_OUT, "The server does not answer.")
  typeId, id = Connection.IdsOf(reply)
  WaitingManager.AddHideLoadingCondition(typeId, id, key)
  WaitingManager.EnableHostNetworkTrigger(true)
end

return WaitingOverlay
