-- The graphics settings: the level, counted from 1 to 4, and two of the options that the player may change one by
-- one. The host keeps them in the preferences, so they hold after a restart.
local Panel = require("UI.Panel")

local SettingsScreen = {}

-- The numbers by which the host knows the settings.
local LEVEL, FPS, WAVING = 0, 1, 16
local LEVELS = 4

local settings = SystemSettingHelper.New()
local panel

local function Value(setting) return settings:GetQualitySettingValue(setting) end

-- A level brings its own options, so everything is shown again after any change.
local function Show()
  panel:Write("Box/Level", ("Level %d of %d"):format(Value(LEVEL), LEVELS))
  panel:Write("Box/Waving/Label", "Grass in the wind: " .. (Value(WAVING) == 1 and "on" or "off"))
  panel:Write("Box/Fps/Label", (Value(FPS) == 1 and 60 or 30) .. " frames a second")
end

local function Change(setting, value)
  settings:UpdateQualitySetting(setting, value)
  LuaLog.Info(("Graphics setting %d is now %d"):format(setting, Value(setting)))
  Show()
end

function SettingsScreen.IsOpen() return panel ~= nil and panel:IsOpen() end

function SettingsScreen.Close()
  if panel then panel:Close() end
  panel = nil
end

function SettingsScreen.Open()
  if SettingsScreen.IsOpen() then return end
  panel = Panel.Open("Settings")
  panel:Write("Box/Title", "Graphics")
  panel:Write("Box/Lower/Label", "Lower")
  panel:Write("Box/Higher/Label", "Higher")
  panel:Write("Box/Close/Label", "Done")
  panel:OnClick("Box/Lower", function() Change(LEVEL, math.max(1, Value(LEVEL) - 1)) end, Key.Minus)
  panel:OnClick("Box/Higher", function() Change(LEVEL, math.min(LEVELS, Value(LEVEL) + 1)) end, Key.Equals)
  panel:OnClick("Box/Waving", function() Change(WAVING, 1 - Value(WAVING)) end)
  panel:OnClick("Box/Fps", function() Change(FPS, 1 - Value(FPS)) end)
  panel:OnClick("Box/Close", SettingsScreen.Close, Key.Return)
  Show()
end

-- Until the returned function is called, O opens and closes the settings.
function SettingsScreen.Watch() return Panel.Toggle(Key.O, SettingsScreen) end

return SettingsScreen
