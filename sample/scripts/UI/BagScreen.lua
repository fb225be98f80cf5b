-- A bag to sort by dragging: hold an item to pick it up, then drop it on another item to swap the two, on an empty
-- cell to move it there, or on the bin to throw it away; or let Arrange close the gaps. A tap names an item. Its
-- contents live on this device only.
local Panel = require("UI.Panel")
local frames = require("Common.LuaFrameUpdater")

local BagScreen = {}

local MODULE, CELLS = 1, 24
local contents = {[1] = {name = "Logs", count = 6}, [2] = {name = "Logs", count = 3}, [6] = {name = "Logs", count = 12},
                  [11] = {name = "Logs", count = 1}}

local panel

function BagScreen.IsOpen() return panel ~= nil and panel:IsOpen() end

function BagScreen.Close()
  if panel then panel:Close() end
  panel = nil
  -- The clones that followed the finger went with the panel.
  BackPackDragItemManager.ClearBackPackDragItemManager()
end

function BagScreen.Open()
  if BagScreen.IsOpen() then return end
  panel = Panel.Open("Bag")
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
end

-- Until the returned function is called, B opens and closes the bag.
function BagScreen.Watch()
  local disconnect = frames.tick:Connect(function()
    if not Input.WasPressed(Key.B) then return end
    if BagScreen.IsOpen() then BagScreen.Close() else BagScreen.Open() end
  end)
  return function()
    disconnect()
    BagScreen.Close()
  end
end

return BagScreen
