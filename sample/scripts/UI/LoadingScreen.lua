-- Covers a scene switch, and whatever must still load after it.
local Panel = require("UI.Panel")
local scenes = require("Scene.GameSceneProxy")

local LoadingScreen = {}
local panel

-- The share of the bar that the two scenes fill. The rest is for the caller.
local SCENE_SHARE = 0.5

-- The bar moves at once, and the number below it counts up to it.
local COUNTING_RATE = 8

local function Show(share)
  panel:Part("Bar", UiSlider).value = share
  panel:Part("Percent", UITextLuaExtend):LerpSetTargetValue(math.floor(share * 100 + 0.5), COUNTING_RATE, nil)
end

local TIPS = {
  "Hold Left Shift with W to run, or drag the stick up onto \"Run on\".",
  "The bonfire by the spawn cooks meat: tap it once it is done.",
  "E opens the hut's door, and the chest beside it.",
  "In the bag, hold an item to pick it up.",
  "G takes up a building piece, and F puts it down.",
}
local TURN_SECONDS = 1.5

-- The fan's last card is in front; each turn sends it to the back.
local function ShowTips()
  local fan = panel:Part("Tips", CardMove)
  local cards = panel.object:Find("Tips")
  for i, tip in ipairs(TIPS) do
    cards:Find("Tip" .. i .. "/Text"):GetComponent(UiText).text = tip
  end
  fan:Init()
  local turning = coroutine.start(function()
    while IsAlive(fan) do
      coroutine.wait(TURN_SECONDS)
      if IsAlive(fan) then fan:RightMove() end
    end
  end)
  panel:Keep(function() coroutine.stop(turning) end)
end

function LoadingScreen.SetProgress(progress)
  if panel then Show(SCENE_SHARE + (1 - SCENE_SHARE) * progress) end
end

-- Closes every panel, and calls `enter` to start the switch. `onLoaded(succeeded)` then hides the screen when it is ready.
function LoadingScreen.Switch(caption, enter, onLoaded)
  Panel.CloseAll()
  panel = Panel.Open("Loading")
  panel:Part("Caption", TextTypeWriter):SetStrAndTime(caption, 0.6)
  ShowTips()
  panel:Keep(scenes.progressed:Connect(function(stage, progress)
    Show(SCENE_SHARE * (stage - 1 + progress) / 2)
  end))
  panel:Keep(scenes.finished:Connect(function(stage, succeeded)
    if stage == LoadEventSceneType.RealityScene or not succeeded then onLoaded(succeeded) end
  end))
  enter()
  LuaGameSceneSwitcher.LoadingUIOnEntrance(panel.object)
end

function LoadingScreen.Hide()
  if not panel then return end
  panel:Close()
  panel = nil
  LuaGameSceneSwitcher.LoadingUIOnDestroy()
end

return LoadingScreen
