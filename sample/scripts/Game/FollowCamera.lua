-- Keeps the follow camera at the player's height: it sinks when he crouches or lies down and rises when he stands
-- again, so that he stays in the middle of the view and out from under the controls at the bottom of the screen.
-- The camera glides between the heights over about a second.
local events = require("Arena.UnitEventProxy")

local FollowCamera = {}

local Behavior = UnitStateDefine.MoveBehaviorType
local STANDING = 1.8  -- Metres above his feet.
local HEIGHTS = {
  [Behavior.SquatIdle] = 1.3, [Behavior.SquatWalk] = 1.3, [Behavior.SquatRun] = 1.3,
  [Behavior.GrovelIDle] = 0.9, [Behavior.GrovelWalk] = 0.9,
}

-- Follows the posture of `unit` until the function that it gives is called, which stands the camera up again.
function FollowCamera.Follow(unit)
  local height = STANDING
  local function Set(wanted)
    if wanted == height then return end
    height = wanted
    CameraController.SetArenaCameraParameter(TPPCameraParameterType.CameraOffsetY, height)
    CameraController.ApplyCameraParameter()
  end
  local disconnect = events.behaviorChanged:Connect(function(objectId, behavior, on)
    if not on or objectId ~= unit:GetDigGuid() then return end
    Set(HEIGHTS[behavior] or STANDING)
  end)
  return function()
    disconnect()
    Set(STANDING)
  end
end

return FollowCamera
