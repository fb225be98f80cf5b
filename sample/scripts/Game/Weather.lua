-- The island's day and its weather: a day lasts 24 minutes from ten in the morning, when the world began, and a
-- shower passes over in the afternoon, wetting the ground as it comes and drying it as it goes. The hour is read
-- from the world's clock, which the server gives, so that everyone on one server sees the same time of day and
-- the same shower.
local frames = require("Common.LuaFrameUpdater")
local Session = require("Network.Session")

local Weather = {}

local DAY_MINUTES, START_HOUR = 24, 10
local DAY_SECONDS = DAY_MINUTES * 60
local DRIFT = 0.05  -- Hours that the sky may run apart from the world's clock before it is set again.
local SHOWER_FROM, SHOWER_TO = 15, 17  -- Hours.
local RAIN, WETNESS = 0.7, 0.6

-- From 0 outside the shower to 1 in its middle.
local function ShowerAt(hour)
  if hour <= SHOWER_FROM or hour >= SHOWER_TO then return 0 end
  local middle = (SHOWER_FROM + SHOWER_TO) / 2
  return 1 - math.abs(hour - middle) / (middle - SHOWER_FROM)
end

-- The hour of the island's day by the world's clock; nil until the server has given it, while the day runs
-- on by itself from its first hour.
local function HourNow()
  local seconds = Session.WorldSeconds()
  return seconds and (START_HOUR + seconds / DAY_SECONDS * 24) % 24
end

-- How far apart two hours are, the short way round the day.
local function HoursApart(a, b)
  local apart = math.abs(a - b) % 24
  return math.min(apart, 24 - apart)
end

-- Runs the clock and the weather until the function that it gives is called.
function Weather.Watch()
  SkyDayCycleSetting.UpdateTimeOfDayInfo(DAY_MINUTES, HourNow() or START_HOUR)
  SkyDayCycleSetting.ApplyTimeGo()
  local object = SceneObject.New("Weather")
  local fx = object:AddComponent(WeatherFx)
  -- The fields are written only as the shower changes.
  local sky = Sky.current
  local last = 0
  local disconnect = frames.tick:Connect(function()
    -- The sky runs on game time, which can stand or stretch; the world's clock does not.
    local hour = HourNow()
    if hour and sky and IsAlive(sky) and HoursApart(sky.timeOfDay, hour) > DRIFT then
      SkyDayCycleSetting.UpdateTimeOfDayInfo(DAY_MINUTES, hour)
    end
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
