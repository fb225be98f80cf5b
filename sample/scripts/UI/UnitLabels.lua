-- Names over the other players and the creatures. A player's name follows his head; a creature's label keeps over
-- it, shrinks with its distance from the player, fades while something stands in the way and goes beyond 40 m.
local Session = require("Network.Session")
local Backdrop = require("UI.Backdrop")
local UI = require("UI.LuaUIInitializer")

local UnitLabels = {}

local PLAYER, CREATURE = Color.New(1, 1, 1, 1), Color.New(1, 0.86, 0.45, 1)
local NO_PART = -1  -- A body part without hit shapes: the label stands on the model's feet, raised by its height.
local HIDDEN_ALPHA = 0.35

local layer   -- Under the other panels, so that labels never cover a control, and hidden behind the backdrop.
local labels = {}  -- By object id.

local function Layer()
  if not IsAlive(layer) then
    layer = UI.Open("UnitLabels")
    layer.siblingIndex = 0
    layer:GetComponent(UiGroup).alpha = Backdrop.IsBlurred() and 0 or 1
  end
  return layer
end

local function NewLabel(thing, text, color)
  local label = UI.Open("UnitLabel", Layer())
  local line = label:Find("Text"):GetComponent(UiText)
  line.text, line.color = text, color
  labels[thing.objectId] = label
  return label
end

-- Other players: over the head, drawn again from the unit each frame.
local function LabelPlayer(thing, unit, name)
  local label = NewLabel(thing, name, PLAYER)
  local float = label:AddComponent(FloatUp)
  float:Init(Layer():GetComponent(UiRect), label:GetComponent(UiRect))
  float:BindUnitPos(unit:GetDigGuid(), 0, 0, 0.05, NO_PART)
end

-- Creatures: over the back, with what the binding tells of distance and sight.
local function LabelCreature(thing, unit, name)
  local label = NewLabel(thing, name, CREATURE)
  local group = label:GetComponent(UiGroup)
  local bind = label:AddComponent(BindSceneObjPosComponent)
  bind:Init(label:GetComponent(UiRect), Layer():GetComponent(UiRect))
  bind:SetResistChangeCallBack(function(blocked) group.alpha = blocked and HIDDEN_ALPHA or 1 end)
  bind:SetMaxDisChangeCallBack(function(far) label:Find("Text"):SetActive(not far) end)
  bind:BindUnitPos(unit.Guid, 0, 0, 0.3)
end

local function Forget(thing)
  local label = labels[thing.objectId]
  if IsAlive(label) then label:Destroy() end
  labels[thing.objectId] = nil
end

local function CreatureName(thing)
  local row = thing.kind and TableData.WorldUnit[thing.kind]
  local looks = row and TableData.WorldUnitClientData[row._WorldObjectClientDataID]
  return looks and looks._InteractiveShow == 1 and looks._Name or nil
end

-- After Unit.Units has made the unit, whose listeners come first.
local function Label(thing)
  if labels[thing.objectId] or thing.clientObjectId then return end
  local unit = UnitManager.Instance:GetUnitByDig(thing.objectId)
  if not unit then return end
  if thing.roleId then
    LabelPlayer(thing, unit, thing.name or "?")
  elseif CreatureName(thing) then
    LabelCreature(thing, unit, CreatureName(thing))
  end
end

-- Labels everyone whom the session knows of, now and later, until the function that it gives is called. Call it
-- after Units.Follow.
function UnitLabels.Watch()
  for _, thing in pairs(Session.units) do Label(thing) end
  local subscriptions = {
    Session.On("PlayerAppeared", Label),
    Session.On("MonsterAppeared", Label),
    Session.On("UnitDisappeared", Forget),
    Backdrop.changed:Connect(function(blurred)
      if IsAlive(layer) then layer:GetComponent(UiGroup).alpha = blurred and 0 or 1 end
    end),
  }
  return function()
    for _, unsubscribe in ipairs(subscriptions) do unsubscribe() end
    for _, label in pairs(labels) do
      if IsAlive(label) then label:Destroy() end
    end
    labels = {}
    if IsAlive(layer) then layer:Destroy() end
    layer = nil
  end
end

return UnitLabels
