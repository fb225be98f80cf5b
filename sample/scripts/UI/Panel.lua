-- One of the templates in GUI/Template, under the UI root, with short ways to its widgets.
local UI = require("UI.LuaUIInitializer")
local frames = require("Common.LuaFrameUpdater")

local Panel = {}
Panel.__index = Panel

local open = {}  -- From back to front.

function Panel.Open(name)
  local panel = setmetatable({object = UI.Open(name), keys = {}, onClose = {}}, Panel)
  table.insert(open, panel)
  return panel
end

function Panel:Part(path, class) return UI.Part(self.object, path, class) end
function Panel:Write(path, text) self:Part(path, UiText).text = text end

-- While this is the front panel, the key presses the button too.
function Panel:OnClick(path, action, key)
  local button = self:Part(path, UiButton)
  button.onClick:Add(action)
  if key then self.keys[key] = function() if button.interactable then action() end end end
end

-- Takes what Signal:Connect gives, and calls it when the panel closes.
function Panel:Keep(disconnect) table.insert(self.onClose, disconnect) end

function Panel:Close()
  for i, panel in ipairs(open) do
    if panel == self then
      table.remove(open, i)
      for _, disconnect in ipairs(self.onClose) do disconnect() end
      if IsAlive(self.object) then self.object:Destroy() end
      return
    end
  end
end

function Panel:IsOpen()
  for _, panel in ipairs(open) do
    if panel == self then return true end
  end
  return false
end

-- The UI root outlasts scenes and even the scripts, so panels must be closed by hand.
function Panel.CloseAll()
  while open[1] do open[#open]:Close() end
end

-- Until the returned function is called, `key` opens and closes `screen`, a module with Open, Close and IsOpen;
-- the screen is closed when it stops.
function Panel.Toggle(key, screen)
  local disconnect = frames.tick:Connect(function()
    if not Input.WasPressed(key) then return end
    if screen.IsOpen() then screen.Close() else screen.Open() end
  end)
  return function()
    disconnect()
    screen.Close()
  end
end

frames.tick:Connect(function()
  local front = open[#open]
  if not front then return end
  for key, action in pairs(front.keys) do
    if Input.WasPressed(key) then return action() end
  end
end)

return Panel
