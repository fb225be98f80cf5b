-- The island's air: a thin haze over the far hills and the horizon all day, which also carries the ring that
-- marks a territory while the player builds, and shafts of light through the trees while the sun is low in the
-- morning.
local frames = require("Common.LuaFrameUpdater")

local Atmosphere = {}

local HAZE, HAZE_BASE = 0.4, 10  -- The haze is thickest below this height, the island's shore, in metres.
local SHAFTS, SHAFTS_FROM, SHAFTS_FULL, SHAFTS_TO = 0.6, 6, 9, 12  -- Hours: they rise, stand, then fade by noon.

-- From 0 to 1 and back over the morning.
local function ShaftsAt(hour)
  if hour <= SHAFTS_FROM or hour >= SHAFTS_TO then return 0 end
  if hour < SHAFTS_FULL then return (hour - SHAFTS_FROM) / (SHAFTS_FULL - SHAFTS_FROM) end
  return math.min(1, (SHAFTS_TO - hour) / (SHAFTS_TO - SHAFTS_FULL) * 1.5)
end

-- Until the function that it gives is called.
function Atmosphere.Watch()
  local object = SceneObject.New("Atmosphere")
  local fog = object:AddComponent(AtmosphereFog)
  fog.intensity = HAZE
  fog.heightBase = HAZE_BASE
  local light = object:AddComponent(VolumeLight)
  local sky = Sky.current
  local disconnect = frames.tick:Connect(function()
    local hour = sky and IsAlive(sky) and sky.timeOfDay or 12
    -- Rounded, so that the field is written only now and then.
    local shafts = math.floor(SHAFTS * ShaftsAt(hour) * 100 + 0.5) / 100
    if light.scatteringCoef ~= shafts then light.scatteringCoef = shafts end
  end)
  return function()
    disconnect()
    if IsAlive(object) then object:Destroy() end
  end
end

return Atmosphere
