-- Names on the HUD what the player could do now, and with which key: the creature to strike or shoot, the chest or
-- the door in front of him. What lies under the crosshair comes first; otherwise the nearest of the creature most
-- straight ahead, the chest or door, and the thing lying about within reach. A thing lying about is neither named
-- nor outlined, since no key picks it up. The host chooses it and tells Arena.InteractiveMonitorProxy when the
-- choice begins and ends. Doors and chests open and close with the use key.
require("TableData")
local UI = require("UI.LuaUIInitializer")
local monitor = require("Arena.InteractiveMonitorProxy")
local frames = require("Common.LuaFrameUpdater")

local InteractionPrompt = {}

local chosen         -- The record on show, while there is one.
local opened = setmetatable({}, {__mode = "k"})  -- Doors that stand open, by their moving part, and open chests.
local refresh        -- Writes the prompt anew.
local outlined       -- Takes the outline away from the thing on show.
local hidden = false -- While a view of its own, such as a workbench's, has the screen.

-- Detection types of TableData.WorldUnitClientInteractiveShow, and the effect type under which the host reports
-- the one chosen. Things to pick up are watched, so that one lying nearest is chosen, but not offered: no key
-- picks them up.
local CREATURES, THINGS, DOORS, CONTAINERS = 1, 2, 3, 4
local NEAREST = 1
local GROUP = 100       -- The group monitor that picks one among the sectors' choices.
local INTERVAL = 0.2    -- Seconds between the host's passes.
local STAND, CROUCH, PRONE, BELOW = 2.5, 1.5, 1, 2  -- Metres above and below the player that count.
-- Selection modes, without a lock: under the crosshair, else by least distance or by least angle from his facing.
local SELECT, NONE = 1, 0
-- What the crosshair's ray can find: units stand on this layer.
local ACTORS = 15
local REACH = 2.5       -- Metres within which the club reaches a creature; beyond it the bow must do.
local ATTACK, SHOOT = "U", "Q"

local function Sector(id, detectionType, radius, halfAngle, byDistance, byAngle)
  LuaInteractiveMonitor.AddInteractiveMonitor(id, 1, detectionType, 0, 1, {GROUP}, radius, halfAngle, 0, 0,
                                              STAND, PRONE, CROUCH, BELOW, byDistance, byAngle, SELECT, {}, {}, {},
                                              {})
end

-- The moving part of the door whose point the record names, if it is one.
local function DoorOf(record)
  if record.InteractiveType ~= 4 or not IsAlive(record.MonitorDataObj) then return nil end
  local door = record.MonitorDataObj.parent
  local hinge = door and door:Find("Hinge")
  return hinge and hinge:GetComponent(DoorAnimComponent)
end

-- The box component of the chest that the record names, if it is one.
local function ChestOf(record)
  local unit = record.InteractiveType == 0 and UnitManager.Instance:GetUnit(record.UnitGuid)
  return unit and unit.GetUnitComponent and unit:GetUnitComponent(WorldUnitComponentType.Box)
end

-- Outlines the thing that the record names, and gives the function that takes the outline away: a door's moving
-- part or another object by its renderers, a unit, such as a boar or a chest, by its model, and one of the massed
-- instances by its id.
local function OutlineOf(record)
  local door = DoorOf(record)
  local unit = not door and UnitManager.Instance:GetUnit(record.UnitGuid)
  if unit then
    InteractiveEffect.Instance:AddOutLineWithUnit(unit)
    return function() InteractiveEffect.Instance:RemoveOutLineWithUnit(unit) end
  end
  local instance = not door and record.InteractiveType == 1 and record.ClientObjectData
  if instance then
    local id = instance.ClientObjectID
    InteractiveEffect.AddOutlineByInstanceInfoID(id)
    return function() InteractiveEffect.RemoveOutlineByInstanceInfoID(id) end
  end
  local object = door and door.object or record.MonitorDataObj
  if not IsAlive(object) then return nil end
  local outline = object:GetComponent(ObjectOutline) or object:AddComponent(ObjectOutline)
  outline.enabled = true
  return function() if IsAlive(outline) then outline.enabled = false end end
end

local function Outline(record)
  if outlined then outlined() end
  outlined = record and OutlineOf(record)
end

local function Distance(unit)
  local player = UnitManager.Instance:GetLocalPlayer()
  if not player then return math.huge end
  local a, b = player.ClientPosition, unit.ClientPosition
  return math.sqrt((a.x - b.x) ^ 2 + (a.z - b.z) ^ 2)
end

-- What the prompt says of the record, with the key that does it, and what the log calls it; nil for something
-- that no key does anything to.
local function PromptOf(record)
  local door = DoorOf(record)
  if door then return opened[door] and "E  close the door" or "E  open the door", "the door" end
  local chest = ChestOf(record)
  if chest then return opened[chest] and "E  close the chest" or "E  open the chest", "the chest" end
  local unit = UnitManager.Instance:GetUnit(record.UnitGuid)
  local row = unit and TableData.WorldUnit[unit.MetaDataID]
  local looks = row and TableData.WorldUnitClientData[row._WorldObjectClientDataID]
  if not looks or looks._InteractiveShow ~= CREATURES then return nil end
  if Distance(unit) <= REACH then return ATTACK .. "  attack " .. looks._Name, looks._Name end
  return SHOOT .. "  shoot " .. looks._Name, looks._Name
end

-- Shows the prompt on `panel` until the function that it gives is called.
function InteractionPrompt.Watch(panel)
  local prompt = panel:Find("Prompt")
  local text = UI.Part(panel, "Prompt/Text", UiText)

  LuaInteractiveMonitor.InitInteractiveMonitor({ACTORS}, INTERVAL, 0, 0)
  Sector(1, CREATURES, 15, 60, NONE, SELECT)
  Sector(2, THINGS, 4, 90, SELECT, NONE)
  Sector(4, DOORS, 2.5, 80, SELECT, NONE)
  Sector(5, CONTAINERS, 2.5, 80, SELECT, NONE)
  LuaInteractiveMonitor.AddInteractiveMonitor(3, 4, 0, 0, 10, {}, GROUP, 0, 0, 0, 0, 0, 0, 0, SELECT, NONE, SELECT,
                                              {}, {NEAREST}, {}, {})

  refresh = function()
    local line, name
    if chosen and IsAlive(prompt) then line, name = PromptOf(chosen) end
    if IsAlive(prompt) then prompt:SetActive(line ~= nil and not hidden) end
    if line and text.text ~= line then text.text = line end
    return name
  end
  local disconnects = {
    monitor.selected:Connect(function(effect, records)
      if effect ~= NEAREST or records.Count == 0 then return end
      chosen = records[records.Count - 1]
      local name = refresh()
      Outline(not hidden and name and chosen)
      if name then LuaLog.Info("Could use " .. name .. " (" .. chosen.InteractiveMonitorDataGuid .. ")") end
    end),
    monitor.unselected:Connect(function(effect, records)
      if effect ~= NEAREST or not chosen then return end
      for i = 0, records.Count - 1 do
        if records[i].InteractiveMonitorDataGuid == chosen.InteractiveMonitorDataGuid then chosen = nil end
      end
      if not chosen then Outline(nil) end
      refresh()
    end),
    -- A creature that comes within the club's reach, or leaves it, changes the key without a new choice.
    frames.tick:Connect(function() if chosen then refresh() end end),
  }
  return function()
    for _, disconnect in ipairs(disconnects) do disconnect() end
    LuaInteractiveMonitor.Destroy()
    Outline(nil)
    chosen, refresh = nil, nil
  end
end

-- Keeps the prompt and its outline off the screen while `yes`, as over the view of a workbench; what it would
-- name is still chosen.
function InteractionPrompt.SetHidden(yes)
  hidden = yes
  if not refresh then return end
  Outline(not hidden and refresh() and chosen)
end

-- Opens or closes the door or chest on show. False if there is none.
function InteractionPrompt.Use()
  local door = chosen and DoorOf(chosen)
  local chest = chosen and not door and ChestOf(chosen)
  if door then
    opened[door] = not opened[door]
    local operation = opened[door] and DoorOperationAniEnum.OpenDoorExternal or DoorOperationAniEnum.CloseDoorExternal
    door:SetTargetRotate(operation, false)
    LuaLog.Info(opened[door] and "Opened the door" or "Closed the door")
  elseif chest then
    opened[chest] = not opened[chest]
    if opened[chest] then chest:OpenBox(false) else chest:CloseBox() end
    LuaLog.Info(opened[chest] and "Opened the chest" or "Closed the chest")
  else
    return false
  end
  refresh()
  return true
end

return InteractionPrompt
