-- Shows the hot update's progress, and says when it is over. The scripts restart in mid-update, so the screen's object
-- outlives this module, and the next incarnation takes it over.
local frames = require("Common.LuaFrameUpdater")
local updater = require("UI.CDN.CDNUpdateStaterProxy")
local Edition = require("Edition")

local NAME = "UpdateScreen"
local BELOW_THE_FALLBACK_SCREEN = 900
local NO_ERROR = 100100
local Stage = E_CDNUpdateStage
local CAPTIONS = {
  [Stage.CheckRes] = "Checking files",
  [Stage.ReadyUpdateRes] = "Preparing the download",
  [Stage.Downloading] = "Downloading",
  [Stage.Unzip] = "Unpacking",
  [Stage.ResOptimize] = "Tidying up",
  [Stage.StageUpdateEnd] = "Tidying up",
}

local loader = OrdinalSceneObjectLoader.New()
local screen, isLoading, isWaiting

updater.waitingShown:Connect(function() isWaiting = true end)
updater.waitingHidden:Connect(function() isWaiting = false end)

-- A scene switch destroys the instance, so it is looked for again whenever it is gone.
local function Open()
  screen = SceneObject.FindInScenes(NAME)
  if screen or isLoading then return end
  isLoading = true
  loader:LoadSceneObject("GUI/Template/CDNUpdateUIFrame", function(_, object)
    if not object then return end
    isLoading = false
    object.name = NAME
    object:GetComponent(Canvas).sortOrder = BELOW_THE_FALLBACK_SCREEN
    object:MakePersistent()
  end)
end

local function Write(path, text) screen:Find(path):GetComponent(UiText).text = text end

local function Describe(update)
  if isWaiting or update.WaitingReason ~= NO_ERROR then return "Waiting for the network..." end
  if update.UpdateState ~= Stage.Downloading then return "" end
  -- Until bytes arrive, the speed is a guess.
  if update.DownloadedSize == "0B" then return update.TotalSizes end
  return string.format("%s of %s   at %s/s   about %d s left", update.DownloadedSize, update.TotalSizes,
                       update.DownloadSpeed, update.RemainTime)
end

local function Draw(update)
  Write("Edition", Edition.name)
  Write("Footer/UpdateState", CAPTIONS[update.UpdateState] or "Looking for updates")
  Write("Footer/Progress", string.format("%d%%", update.Progress * 100))
  Write("Footer/CDNDes", Describe(update))
  screen:Find("Footer/Slider"):GetComponent(UiSlider).value = update.Progress
end

local UpdateScreen = {}

-- Calls `onUpToDate` in a later frame, when the update has ended and the screen is gone.
function UpdateScreen.Show(onUpToDate)
  local disconnect
  disconnect = frames.tick:Connect(function()
    local update = CDNUpdateStater.CDNUpdateData
    if update.UpdateState ~= Stage.UpdateEnd then
      if not IsAlive(screen) then Open() end
      if screen then Draw(update) end
      return
    end
    disconnect()
    -- After the load, should that still be under way.
    loader:NewEmptyAction(function()
      screen = SceneObject.FindInScenes(NAME)
      if screen then screen:Destroy() end
      onUpToDate()
    end)
  end)
end

return UpdateScreen
