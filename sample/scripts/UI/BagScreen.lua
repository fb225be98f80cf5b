-- A bag to sort by dragging: hold an item to pick it up, then drop it on another item to swap the two, on an empty
-- cell to move it there, or on the bin to throw it away; or let Arrange close the gaps. A tap names an item. Its
-- contents live on this device only. Beside it stands the player, whom a drag turns round.
local Backdrop = require("UI.Backdrop")
local Panel = require("UI.Panel")
local Session = require("Network.Session")
local Units = require("Unit.Units")
local frames = require("Common.LuaFrameUpdater")

local BagScreen = {}

local MODULE, CELLS = 1, 24
local contents = {[1] = {name = "Logs", count = 6}, [2] = {name = "Logs", count = 3}, [6] = {name = "Logs", count = 12},
                  [11] = {name = "Logs", count = 1}}

-- The figure stands in the air above the game's camera, on a layer that only the bag's camera draws. It keeps near,
-- as a figure farther than 25 metres from the game's camera is drawn coarser and then not at all.
local FIGURE_ID = 2 ^ 40 + 1        -- The hall's figure has 2 ^ 40.
local STAGE_ABOVE = Vector3.New(0, 18, 0)
local PREVIEW_LAYER = 30
local FIGURE_PIXELS = {360, 600}    -- The size of "Figure" on the panel.

local panel, stage, disconnectStage

local function OnPreviewLayer(object)
  object.layer = PREVIEW_LAYER
  for i = 0, object.childCount - 1 do OnPreviewLayer(object:GetChild(i)) end
end

-- The stage stays, switched off, until the scene goes; the figure is made anew each time the bag opens.
local function Stage()
  if IsAlive(stage) then
    stage:SetActive(true)
    return stage
  end
  stage = SceneObject.New("BagStage")
  local pedestal = SceneObject.New("Role", stage)
  pedestal.localEulerAngles = Vector3.New(0, 180, 0)
  local eye = SceneObject.New("Eye", stage)
  eye.localPosition = Vector3.New(0, 1.1, -3.2)
  eye:LookAt(Vector3.New(0, 0.95, 0))
  eye:AddComponent(RolePreViewCamera)
  local camera = eye:GetComponent(Camera)
  camera.cullingMask = 2 ^ PREVIEW_LAYER
  camera.fieldOfView = 40
  eye:AddComponent(BackPackArenaCamera).DepotViewCharactor = pedestal
  return stage
end

local function ShowFigure()
  local player = Session.player
  -- The last figure may not have gone yet.
  if not player or UnitManager.Instance:GetUnitByDig(FIGURE_ID) then return end
  local pedestal = Stage():Find("Role")
  local function Follow()
    local view = Camera.main
    if view and IsAlive(stage) then stage.position = view.object.position + STAGE_ABOVE end
  end
  Follow()
  disconnectStage = frames.tick:Connect(Follow)
  pedestal.localEulerAngles = Vector3.New(0, 180, 0)
  local preview = stage:Find("Eye"):GetComponent(RolePreViewCamera)
  panel.object:Find("Figure/View"):GetComponent(UiRawImage).texture = preview:GetMainTexture(unpack(FIGURE_PIXELS))
  Units.CreateFigure(player, FIGURE_ID, pedestal, function() OnPreviewLayer(pedestal) end)
end

local function HideFigure()
  if disconnectStage then disconnectStage() end
  disconnectStage = nil
  Units.Remove(FIGURE_ID)
  if IsAlive(stage) then stage:SetActive(false) end
end

function BagScreen.IsOpen() return panel ~= nil and panel:IsOpen() end

function BagScreen.Close()
  HideFigure()
  if panel then panel:Close() end
  panel = nil
  -- The clones that followed the finger went with the panel.
  BackPackDragItemManager.ClearBackPackDragItemManager()
end

function BagScreen.Open()
  if BagScreen.IsOpen() then return end
  panel = Panel.Open("Bag")
  Backdrop.Behind(panel)
  local grid = panel:Part("Card/Grid", CircularScrollView.UICircularScrollView)
  local progress = panel.object:Find("Progress")
  local hint, mask = panel:Part("Hint", UiText), panel:Part("Mask", PassClickEventMask)
  local HINT = hint.text
  local wired = {}

  -- A tapped item is named in the hint until the next tap on anything but the arrange button. Drags that start on
  -- the grid meanwhile still scroll it.
  local function Name(place)
    local held = contents[place]
    if not held then return end
    hint.text = ("%s ×%d.  Tap elsewhere to go on."):format(held.name, held.count)
    mask.object:SetActive(true)
  end
  mask:SetExecuteScrollObj(grid.object)
  mask:SetBlankClickCallBack(function()
    hint.text = HINT
    mask.object:SetActive(false)
  end)

  -- The items move up to the first places, in the order in which they lay.
  panel:OnClick("Card/Bag_Arrange_Btn", function()
    local held = {}
    for place = 1, CELLS do held[#held + 1] = contents[place] end
    contents = held
    grid:UpdateList()
  end)

  local function Move(from, to)
    contents[from], contents[to] = contents[to], contents[from]
    grid:UpdateList()
  end

  local function Wire(item)
    item:SetExecuteEventObj(grid.object)
    item:SetBackPackItemClick(function(_, place) Name(tonumber(tostring(place))) end)
    item:SetDragingParentTrans(panel.object)
    item.TouchProgressObj, item.TouchProgressValueImage = progress, progress:GetComponent(UiImage)
    item:SetBackPackItemExchange(function(_, from, _, to) Move(tonumber(tostring(from)), tonumber(tostring(to))) end)
    item:SetBackPackItemGrid(function(_, from, _, to) Move(tonumber(tostring(from)), to) end)
    item:SetOnBackPackDiscardCallBack(function(_, from)
      contents[tonumber(tostring(from))] = nil
      grid:UpdateList()
    end)
    -- The clone that followed the finger stays where it was let go unless it is hidden.
    item:SetOnCloneBackPackItemEndDrag(function(clone) clone:SetActive(false) end)
  end

  -- Cells are lent to whichever places are in view; a cell's item is known by the place it shows.
  grid:Init(function(cell, index)
    cell:GetComponent(BackPackGridDragItem):Init(MODULE, index)
    local item, held = cell:Find("Item"), contents[index]
    item:SetActive(held ~= nil)
    if not held then return end
    item:Find("Name"):GetComponent(UiText).text = held.name
    item:Find("Count"):GetComponent(UiText).text = "×" .. held.count
    local drag = item:GetComponent(BackPackDragItem)
    if not wired[drag] then
      wired[drag] = true
      Wire(drag)
    end
    drag:Init(MODULE, index, 0.3, 0.666, true)
  end, nil)
  grid:ShowList(CELLS)
  ShowFigure()
end

-- Until the returned function is called, B opens and closes the bag.
function BagScreen.Watch() return Panel.Toggle(Key.B, BagScreen) end

return BagScreen
