-- Blurs and greys the world behind the panels that stand in front of it, such as the bag and dialogs, and
-- clears again once the last of them has closed. The blur eases in and out.
local Backdrop = {}

local BLUR, GREY, SPEED = 0.85, 0.35, 8
local behind = 0  -- Panels open in front of the blurred world.

-- Until the panel closes.
function Backdrop.Behind(panel)
  behind = behind + 1
  if behind == 1 then DepthOfFieldManager.Instance:SetImmutableDepthOfField(true, BLUR, GREY, 0, SPEED) end
  panel:Keep(function()
    behind = behind - 1
    if behind == 0 then DepthOfFieldManager.Instance:SetImmutableDepthOfField(false, 0, 0, 0, SPEED) end
  end)
end

return Backdrop
