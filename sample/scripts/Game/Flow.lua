-- The player's way through the game: update, sign in, hall, island, and back when something goes wrong.
local Dialog = require("UI.Dialog")
local Edition = require("Edition")
local Hall = require("Game.Hall")
local Island = require("Game.Island")
local LoadingScreen = require("UI.LoadingScreen")
local Panel = require("UI.Panel")
local Session = require("Network.Session")
local UpdateScreen = require("UI.CDN.UpdateScreen")
local WaitingOverlay = require("UI.Waiting.WaitingOverlay")

local Flow = {}

local place  -- Where the player is, or is going: nil, Hall or Island.
local isSigningIn

local function Quit() Host.Quit(0) end

local function Leave()
  if place then place.Leave() end
  place = nil
end

-- `arrive` runs once the scene is in, and hides the loading screen when it is ready. Should it fail, the loading
-- screen gives way to the same choice as a scene that would not load.
local function GoTo(destination, caption, enter, arrive)
  Leave()
  place = destination
  LoadingScreen.Switch(caption, enter, function(succeeded)
    if succeeded then
      local arrived, problem = xpcall(arrive, debug.traceback)
      if arrived then return end
      LuaLog.Error(problem)
    end
    LoadingScreen.Hide()
    Dialog.Show("A part of the game is missing or damaged.", {"Start over", Flow.ShowLogin}, {"Quit", Quit})
  end)
end

local function OfferToRetry(problem)
  Session.LogOut()
  WaitingManager.Clear()
  Dialog.Show(problem, {"Try again", Flow.SignIn}, {"Back to the start", Flow.ShowLogin})
end

local function Connect(_, account)
  NormalDataReport.SDKLogin("1", "")
  Session.FindServers(function(servers, problem)
    if not servers then return OfferToRetry("The launcher cannot be reached: " .. problem) end
    NormalDataReport.ConnectGameServer(servers[1].Name)
    Session.LogIn(servers[1].IP, servers[1].Port, account)
  end)
end

function Flow.SignIn()
  isSigningIn = true
  SDKConnectorManager.SetSDKLoginCallBack(Connect, function(problem)
    NormalDataReport.SDKLogin("0", problem)
    OfferToRetry("Signing in failed: " .. tostring(problem))
  end, function() end)
  SDKConnectorManager.Login()
end

function Flow.ShowLogin()
  Session.LogOut()
  GoTo(nil, "Loading", LuaGameSceneSwitcher.EnterLoginScene, function()
    LoadingScreen.Hide()
    local panel = Panel.Open("Login")
    panel:Write("Edition", Edition.name)
    panel:OnClick("SignIn", Flow.SignIn, Key.Return)
    LoginNoticeLogic.GetNotice(function(title, content)
      if not panel:IsOpen() then return end
      panel:Write("Notice/Text", ("%s\n%s"):format(title or "", content or ""))
      panel.object:Find("Notice"):SetActive(true)
    end, function() end)
    NormalDataReport.GameFirstPage()
    LuaLog.Info("Ready to sign in: " .. Edition.name)
  end)
end

function Flow.ShowHall()
  GoTo(Hall, "The hall", LuaGameSceneSwitcher.EnterDepotScene, function() Hall.Arrive(LoadingScreen.Hide) end)
end

local function ShowIsland(player)
  GoTo(Island, "Sailing to the island", LuaGameSceneSwitcher.EnterArenaScene, function()
    Island.Arrive(player, LoadingScreen.Hide, function()
      Session.ExitMap()
      Flow.ShowHall()
    end)
  end)
end

-- `resume` is where to go on once the update is over.
function Flow.Start(resume)
  WaitingOverlay.Between("LOGIN.CM_LOGIN", "LOGIN.SM_LOGIN")
  WaitingOverlay.Between("MAIN.CM_CREATE_ROLE", "MAIN.SM_CREATE_ROLE")
  WaitingOverlay.Between("MAIN.CM_SELECT_ROLE", "MAIN.SM_SELECT_ROLE")
  WaitingOverlay.timedOut:Connect(OfferToRetry)

  Session.On("Roles", function()
    if not isSigningIn then return end
    isSigningIn = false
    Flow.ShowHall()
  end)
  Session.On("EnteredMap", ShowIsland)
  Session.On("Refused", function(problem) Dialog.Show(problem) end)
  Session.On("Disconnected", OfferToRetry)
  -- Until the player picks a graphics level himself, the device's chip and memory choose it.
  QualityAdapter.New():InitGameQuality("Settings/DeviceGPU")
  UpdateScreen.Show(resume)
end

function Flow.Stop()
  Leave()
  Session.LogOut()
  Panel.CloseAll()
end

return Flow
