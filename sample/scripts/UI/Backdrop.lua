-- Blurs and greys the world behind what stands in front of it, such as the bag, dialogs and the big map, and
-- clears again once the last of them has gone. The blur eases in and out.
local Signal = require("Common.Signal")

local Backdrop = {}

local BLUR, GREY, SPEED = 0.85, 0.35, 8
local behind = 0  -- Screens in front of the blurred world.

-- Fires (blurred) when the first screen comes in front of the world and when the last one goes, for what marks
-- places in the world and should go with it, rather than show through the screens.
Backdrop.changed = Signal.New()

function Backdrop.IsBlurred() return behind > 0 end

-- Blurs until the function that it gives is called; calling that again does nothing.
function Backdrop.Push()
  behind = behind + 1
  if behind == 1 then
    DepthOfFieldManager.Instance:SetImmutableDepthOfField(true, BLUR, GREY, 0, SPEED)
    Backdrop.changed:Fire(true)
  end
  local released = false
  return function()
    if released then return end
    released, behind = true, behind - 1
    if behind == 0 then
      DepthOfFieldManager.Instance:SetImmutableDepthOfField(false, 0, 0, 0, SPEED)
      Backdrop.changed:Fire(false)
    end
  end
end

-- Until the panel closes.
function Backdrop.Behind(panel) panel:Keep(Backdrop.Push()) end

return Backdrop
