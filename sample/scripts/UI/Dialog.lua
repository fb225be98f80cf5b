-- A message with one or two answers. A new one takes the place of the last.
local Backdrop = require("UI.Backdrop")
local Panel = require("UI.Panel")

local Dialog = {}
local panel
local closedOnFrame  -- A key that answered the dialog must not open another in the same frame.

local function Close()
  if panel then panel:Close() end
  panel, closedOnFrame = nil, Time.frameCount
end

local function Offer(path, answer, key)
  panel:Write(path .. "/Label", answer[1])
  panel:OnClick(path, function()
    Close()
    if answer[2] then answer[2]() end
  end, key)
end

-- An answer is {label, action}; the action may be left out.
function Dialog.Show(message, accept, decline)
  Close()
  LuaLog.Info("Dialog: " .. message)
  panel = Panel.Open("Dialog")
  Backdrop.Behind(panel)
  -- The box pops up; the animation ends by itself.
  LuaUIAnimationPlayer.PlayAnimation(panel.object, "Show")
  panel:Write("Box/Message", message)
  Offer("Box/Accept", accept or {"OK"}, Key.Return)
  if decline then return Offer("Box/Decline", decline, Key.Escape) end

  panel.object:Find("Box/Decline"):SetActive(false)
  local button = panel:Part("Box/Accept", UiRect)
  button.position = Vector2.New(0, button.position.y)
end

-- Also while the key that answered it is still being handled.
function Dialog.IsShown() return (panel ~= nil and panel:IsOpen()) or closedOnFrame == Time.frameCount end

return Dialog
