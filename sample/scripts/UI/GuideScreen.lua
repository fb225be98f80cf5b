-- A leaf for each of the controls, over the hall. Drags and the Back and Next buttons (or the arrow keys) turn
-- the leaves; Close or Escape puts the book away.
local frames = require("Common.LuaFrameUpdater")
local Panel = require("UI.Panel")

local GuideScreen = {}

local LEAVES = {
  {"W A S D", "Walk", "On a touch screen, the stick at the lower left."},
  {"Left Shift", "Run", "Hold it with W alone to run straight ahead. Or drag the stick up onto \"Run on\", and the player keeps running."},
  {"Space", "Jump", "Jump, or stand up again. C crouches, and X crawls."},
  {"Arrows", "Climb", "On a ladder, the arrow keys climb up, down and sideways. On a touch screen, the stick."},
  {"Drag", "Look around", "Drag with the mouse, or on the right half of the screen, to turn the view."},
  {"U   E", "Fight and use", "U swings the club. E uses what the screen names: a door, the chest, a tree."},
  {"Q", "Bow", "Hold Q to draw the bow: the line shows where the arrow would fly. Let go to shoot."},
  {"B   M", "Bag and map", "B opens the bag, and M the big map, or tap the map in the corner."},
  {"O", "Graphics", "The level from 1 to 4, grass in the wind, and 30 or 60 frames a second. O again closes it."},
  {"G F R", "Build", "G takes up a piece, F places it, and R marks one of yours for removal."},
  {"Click", "Cook", "Click or tap the meat on the bonfire by the spawn to take it once it is cooked."},
  {"Return", "Workbench", "By the workbench beside the bonfire, Return or Work opens its view. Escape leaves it."},
  {"Esc", "Back to the hall", "Leave the island for the hall, where the roles are chosen, after asking."},
  {"C", "Share a look", "On the screen of a new role, C copies its look to the clipboard as a share text."},
  {"`", "Console", "The debug console, when the launcher allows it."},
}

function GuideScreen.Open()
  local panel = Panel.Open("Guide")
  local book = panel:Part("Book/Leaves", CircularScrollView.FlipPageCircularScrollView)
  local area = panel:Part("Book/Leaves", UiScrollArea)
  book:Init(function(leaf, index)
    local keys, title, text = unpack(LEAVES[index])
    leaf:Find("Keys/Text"):GetComponent(UiText).text = keys
    leaf:Find("Title"):GetComponent(UiText).text = title
    leaf:Find("Text"):GetComponent(UiText).text = text
  end, nil)
  book:ShowList(#LEAVES)

  -- The leaf in view, wherever a drag has left the book.
  local function Current() return math.floor(area.horizontalNormalizedPosition * (#LEAVES - 1) + 0.5) + 1 end
  local function Turn(by)
    local leaf = math.max(1, math.min(#LEAVES, Current() + by))
    book:SetToPageIndex(leaf)
    LuaLog.Info("Guide: " .. LEAVES[leaf][2])
  end
  panel:OnClick("Book/Back", function() Turn(-1) end, Key.LeftArrow)
  panel:OnClick("Book/Next", function() Turn(1) end, Key.RightArrow)
  panel:OnClick("Book/Close", function() panel:Close() end, Key.Escape)
  -- Back and Next show only where there is a leaf to turn to, wherever a drag or a key has left the book.
  local back, next = panel.object:Find("Book/Back"), panel.object:Find("Book/Next")
  local shown
  local function ShowButtons()
    local leaf = Current()
    if leaf == shown then return end
    shown = leaf
    back:SetActive(leaf > 1)
    next:SetActive(leaf < #LEAVES)
  end
  ShowButtons()
  panel:Keep(frames.tick:Connect(ShowButtons))
  LuaLog.Info("Guide: " .. LEAVES[1][2])
end

return GuideScreen
