-- Cooking at the bonfires and working at the workbenches on the island. Meat cooks on every slot of a bonfire; a
-- tap on a cooked piece takes it, and the slot cooks again a little later. Near a workbench the player is asked
-- whether to work there, and the camera then shows the bench, where swipes go round it, until Escape.
local Dialog = require("UI.Dialog")
local Hud = require("UI.Hud")
local InteractionPrompt = require("UI.InteractionPrompt")
local UI = require("UI.LuaUIInitializer")
local bench = require("UI.WorkbenchUI.View.WorkbenchUIManager")
local events = require("Arena.UnitEventProxy")

local Crafting = {}

local working     -- The component of the bench being worked at.
local tips        -- Their panel, while the bench's view shows.
local leftOnFrame  -- The key that left the bench must not also open a dialog in the same frame.

local RAW, COOKED = "Items/Food/RawMeat", "Items/Food/CookedMeat"
local COOKING_TIME = 20  -- Seconds of server time.
local NEXT_ORDER = 5     -- Seconds from taking a cooked piece until the slot cooks again.
local REACH = 30         -- Metres of a tap.
local LAID, COOKED_EFFECT = "EF_WorkBench_Cooking001_Fire__02", "Sparks"
-- The food points of each slot of the sample's bonfire.
local SLOTS = {[1] = {1, 2}, [2] = {1, 2}, [3] = {1}}
-- Flames show on the bonfires within this many metres of one that is cooking; with none cooking, on all of them.
local BONFIRE_SIGN, FLAME_REACH = 101, 2
local burning = {}  -- The ids of the bonfires that cook, as the signs name them.
local IDLE, WORKING = 0, 1
local PLAYER_LAYER = 18  -- The local player, whom the bench's camera would look through.
-- A tip over each view of TableData.WorkBenchCarmera: the bench, its drawing book and its box of finished orders.
local TIPS = {{view = 1, name = "Front"}, {view = 2, name = "Book"}, {view = 3, name = "Box"}}
local CANVAS = Vector2.New(1920, 1080)
local ORDER_TIME, ORDER_LEFT = 120, 90  -- Seconds that the bench's order takes, and those still to go.

local function ShowTips()
  tips = UI.Open("WorkbenchTips")
  local views, items = {}, {}
  for i, tip in ipairs(TIPS) do views[i], items[i] = tip.view, tips:Find(tip.name) end
  WorkbenchManger.ReloadTipsUIData(views, items, CANVAS, "Content", "Line", "Size")
  -- The order that the bench works on, counting down until it is done.
  local order = tips:Find("Order")
  local timer = order:AddComponent(WorkbenchOrderTimer)
  timer:AddData("shirt", ORDER_LEFT, ORDER_TIME, UI.Part(order, "Bar", UiImage), UI.Part(order, "Hours", UiText),
                UI.Part(order, "Minutes", UiText), UI.Part(order, "Seconds", UiText))
  timer:OpenUpdate()
end

-- The bench's view has the screen to itself: what the HUD marks in the world would stand over it.
local function ShowWorldMarks(shown)
  Hud.ShowCrosshair(shown)
  InteractionPrompt.SetHidden(not shown)
end

local function HideTips()
  if IsAlive(tips) then tips:Destroy() end
  tips = nil
end

local function BonfireOf(objectId)
  local unit = UnitManager.Instance:GetUnitByDig(objectId)
  return unit and unit:GetUnitComponent(WorldUnitComponentType.Bonfire)
end

local function Cook(bonfire, slot, seconds)
  local ripe = ServerTimeManager.Instance:GetServerTime() + seconds
  bonfire:AddBonfireItem(slot, SLOTS[slot], Vector3.New(0, 90, 0), Vector3.New(0, 0.04, 0), 1.2, RAW, COOKED, LAID,
                         COOKED_EFFECT, ripe)
end

-- The slots start one after another, so that there is always something nearly done.
local function Light(thing)
  local bonfire = BonfireOf(thing.objectId)
  if not bonfire then return end
  for slot in pairs(SLOTS) do Cook(bonfire, slot, COOKING_TIME * slot / 2) end
  local sign = tostring(thing.objectId)
  SignVisualManager.AddSignVisual(sign, BONFIRE_SIGN, thing.position, FLAME_REACH)
  burning[sign] = true
  LuaLog.Info("Lit the bonfire " .. tostring(thing.objectId))
end

local function Take(objectId, slot, visit)
  local bonfire = BonfireOf(objectId)
  if not bonfire then return end
  bonfire:GetRipeOrderTransList(function(ripe)
    for i = 0, ripe.Count - 1 do
      if ripe[i].RipeOrderIndex == slot then
        bonfire:RemoveBonfireItem(slot)
        LuaLog.Info("Took the cooked meat of slot " .. slot)
        TimerTask.NewTimer(NEXT_ORDER, function()
          if visit.live and BonfireOf(objectId) then Cook(BonfireOf(objectId), slot, COOKING_TIME) end
        end)
        return
      end
    end
    LuaLog.Info("The meat of slot " .. slot .. " is not done yet")
  end)
end

local function Work(guid, metadataId, object, visit)
  local unit = UnitManager.Instance:GetUnit(guid)
  local component = unit and unit:GetUnitComponent(WorldUnitComponentType.WorkBench)
  if not component or not IsAlive(object) then return end
  working = component
  ShowWorldMarks(false)
  WorkbenchManger.CameraCullingMask({PLAYER_LAYER}, true)
  WorkbenchManger.EnterWorkbench(object, guid, metadataId, function()
    if not visit.live or working ~= component then return end
    component:OnChangeWorkAnim(WORKING)
    ShowTips()
  end)
  LuaLog.Info("At the workbench")
end

local function Leave()
  if not working then return end
  if IsAlive(working) then working:OnChangeWorkAnim(IDLE) end
  working, leftOnFrame = nil, Time.frameCount
  HideTips()
  ShowWorldMarks(true)
  WorkbenchManger.ExitWorkbench(function() WorkbenchManger.CameraCullingMask({PLAYER_LAYER}, false) end)
  LuaLog.Info("Left the workbench")
end

-- Also in the frame in which Escape left it.
function Crafting.AtWorkbench() return working ~= nil or leftOnFrame == Time.frameCount end

-- Follows what the session tells of structures until the function that it gives is called.
function Crafting.Watch(session)
  local visit = {live = true}
  ObjectOnClickMonitor.Init(REACH)
  for _, thing in pairs(session.units) do
    if thing.structure then Light(thing) end
  end
  local disconnects = {
    session.On("StructureAppeared", Light),
    events.clicked:Connect(function(objectId, kind, parameters)
      if kind == WorldUnitComponentType.Bonfire then Take(objectId, parameters[0] or parameters[1], visit) end
    end),
    events.escapeKey:Connect(function()
      if not Dialog.IsShown() then Leave() end
    end),
    bench.approached:Connect(function(guid, metadataId, object)
      if Dialog.IsShown() or working then return end
      Dialog.Show("Work at the bench?", {"Work", function() Work(guid, metadataId, object, visit) end}, {"Not now"})
    end),
  }
  return function()
    visit.live = false
    if working then ShowWorldMarks(true) end
    working = nil
    HideTips()
    for _, disconnect in ipairs(disconnects) do disconnect() end
    for sign in pairs(burning) do SignVisualManager.RemoveSignVisual(sign) end
    burning = {}
    ObjectOnClickMonitor.UnInit()
  end
end

return Crafting
