-- Covers a scene switch, and whatever must still load after it.
local Panel = require("UI.Panel")
local scenes = require("Scene.GameSceneProxy")

local LoadingScreen = {}
local panel

-- The share of the bar that the two scenes fill. The rest is for the caller.
local SCENE_SHARE = 0.5

function LoadingScreen.SetProgress(progress)
  if panel then panel:Part("Bar", UiSlider).value = SCENE_SHARE + (1 - SCENE_SHARE) * progress end
end

-- Closes every panel, and calls `enter` to start the switch. `onLoaded(succeeded)` then hides the screen when it is ready.
function LoadingScreen.Switch(caption, enter, onLoaded)
  Panel.CloseAll()
  panel = Panel.Open("Loading")
  panel:Write("Caption", caption)
  panel:Keep(scenes.progressed:Connect(function(stage, progress)
    panel:Part("Bar", UiSlider).value = SCENE_SHARE * (stage - 1 + progress) / 2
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
