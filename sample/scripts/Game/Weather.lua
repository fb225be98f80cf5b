-- The island's day and its weather: a day lasts 24 minutes from ten in the morning, and a shower passes over
-- in the afternoon, wetting the ground as it comes and drying it as it goes.
local frames = require("Common.LuaFrameUpdater")

local Weather = {}

local DAY_MINUTES, START_HOUR = 24, 10
local SHOWER_FROM, SHOWER_TO = 15, 17  -- Hours.
local RAIN, WETNESS = 0.7, 0.6

-- From 0 outside the shower to 1 in its middle.
local function ShowerAt(hour)
  if hour <= SHOWER_FROM or hour >= SHOWER_TO then return 0 end
  local middle = (SHOWER_FROM + SHOWER_TO) / 2
  return 1 - math.abs(hour - middle) / (middle - SHOWER_FROM)
end

-- Runs the clock and the weather until the function that it gives is called.
function Weather.Watch()
  SkyDayCycleSetting.UpdateTimeOfDayInfo(DAY_MINUTES, START_HOUR)
  SkyDayCycleSetting.ApplyTimeGo()
  local object = SceneObject.New("Weather")
  local fx = object:AddComponent(WeatherFx)
  -- The fields are written only as the shower changes.
  local sky = Sky.current
  local last = 0
  local disconnect = frames.tick:Connect(function()
    local shower = sky and IsAlive(sky) and ShowerAt(sky.timeOfDay) or 0
    if shower == last then return end
    last = shower
    fx.rainIntensity = RAIN * shower
    fx.wetnessIntensity = WETNESS * math.min(1, shower * 2)
  end)
  return function()
    disconnect()
    if IsAlive(object) then object:Destroy() end
  end
end

return Weather
