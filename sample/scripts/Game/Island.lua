-- The open world: streams it in around the player, and keeps a unit for him and for everyone he meets.
local Atmosphere = require("Game.Atmosphere")
local Ambience = require("Game.Ambience")
local BagScreen = require("UI.BagScreen")
local Bases = require("Building.Bases")
local Combat = require("Unit.Combat")
local Construction = require("Building.Construction")
local Crafting = require("Game.Crafting")
local Dialog = require("UI.Dialog")
local FollowCamera = require("Game.FollowCamera")
local Fog = require("Map.Fog")
local Homestead = require("Game.Homestead")
local Hud = require("UI.Hud")
local InteractionPrompt = require("UI.InteractionPrompt")
local LoadingScreen = require("UI.LoadingScreen")
local Session = require("Network.Session")
local SettingsScreen = require("UI.SettingsScreen")
local UnitLabels = require("UI.UnitLabels")
local Units = require("Unit.Units")
local Weather = require("Game.Weather")
local events = require("Arena.UnitEventProxy")

local Island = {}

local MAP = "Island"
local FACING = Vector3.New(0, 0, 1)
local LOOK_DOWN = -3  -- Metres. With 0 the view cuts off the player's legs.
-- Beside the hut's door, and only on this client: the server knows of no chests.
local CHEST = {objectId = 9000000001, kind = 4003, position = Vector3.New(3121.4, 12, 4424.4), heading = 215}
-- A beacon hangs over the chest until the player goes farther from it than this, in metres.
local BEACON, BEACON_REACH = "Items/Beacon", 60
-- The areas of the world's tiles, by the ids that the tiles give them.
local AREAS = {[1] = "the camp"}

local visit  -- What must be undone on leaving; nil while he is elsewhere.

-- Gives what takes the beacon away again.
local function MarkChest(chest)
  local beacon
  if chest then
    chest:AsyncGetUnitVisual(function(visual)
      local template = LuaResourceLoader.LoadResourceSync(Template, BEACON, false, AutoInstanceClearType.ApplicationQuit,
                                                          ResourceLoadPriority.Priority_Auto)
      beacon = template:Instantiate(visual.MainObj)
      beacon.localPosition = Vector3.New(0, 1.4, 0)
      beacon:GetComponent(ArenaScene3DUISignComponent):SetOnMaxShowDicCallBack(function()
        if not (IsAlive(beacon) and beacon.activeSelf) then return end
        beacon:SetActive(false)
        LuaLog.Info("The chest's beacon goes out")
      end, nil, BEACON_REACH)
    end)
  end
  return function()
    if IsAlive(beacon) then beacon:Destroy() end
  end
end

-- The server has put the player elsewhere. Where the tiles around that place are not there yet, the world centre
-- moves and they load first. Left where he stood, he would keep his old place in the moved world, inside a hill
-- or over nothing, and fall; so he waits at the new place, held in the air, until there is ground to put him on.
-- Either way he lands on the ground, never below it, where he would fall for ever.
local function Transfer(player, position)
  local unit = UnitManager.Instance:GetUnit(player.roleId)
  if not unit then return end
  if not LuaGameSceneSwitcher.IsSubScenesResetNeedLoading(position) then
    local ground = LuaGameSceneSwitcher.SampleSubSceneHeight(position)
    return unit:UpdatePosition(Vector3.New(position.x, math.max(position.y, ground), position.z))
  end
  local thisVisit, hadGravity, arrived = visit, unit.UseGravity, false
  LuaGameSceneSwitcher.PrepearInitSubScenes(MAP, FACING, position, function(onTheGround)
    arrived = true
    if visit ~= thisVisit then return end
    unit.UseGravity = hadGravity
    unit:UpdatePosition(onTheGround)
  end)
  if arrived then return end
  unit.UseGravity = false
  unit:UpdatePosition(position)
end

local function Populate(player, onReady, onExit)
  local unit = Units.CreateLocalPlayer(player)
  unit:AsyncGetUnitVisual(function()
    NormalDataReport.ArenaPlayerLoaded()
    LoadingScreen.SetProgress(1)
    CameraController.SetArenaCameraParameter(TPPCameraParameterType.LookatOffsetY, LOOK_DOWN)
    local hud = Hud.Open()
    if visit then table.insert(visit, (Homestead.Raise(unit.ClientPosition + Vector3.New(-4, 0, 10)))) end
    if visit then table.insert(visit, InteractionPrompt.Watch(hud)) end
    onReady()
    LuaLog.Info("On the island as " .. player.name)
  end)
  table.insert(visit, Combat.Arm(unit))
  table.insert(visit, FollowCamera.Follow(unit))
  table.insert(visit, Units.Follow(Session))
  table.insert(visit, Units.OutlineFellable(Session, player.roleId))
  table.insert(visit, MarkChest(Units.CreateChest(CHEST)))
  table.insert(visit, UnitLabels.Watch())
  table.insert(visit, Crafting.Watch(Session))
  table.insert(visit, Fog.Watch(Session, unit))
  table.insert(visit, Construction.Watch())  -- Before the bases, whose pieces need its templates.
  table.insert(visit, Bases.Watch())
  table.insert(visit, Weather.Watch())
  table.insert(visit, Atmosphere.Watch())
  table.insert(visit, Ambience.Watch(unit))
  table.insert(visit, events.jumpKey:Connect(function() UnitCommonInterface.Jump(player.roleId) end))
  table.insert(visit, events.useKey:Connect(function()
    if InteractionPrompt.Use() then return end
    local own = UnitManager.Instance:GetUnit(player.roleId)
    if own then Units.FellNearest(Session, own) end
  end))
  table.insert(visit, BagScreen.Watch())
  table.insert(visit, SettingsScreen.Watch())
  table.insert(visit, events.enteredArea:Connect(function(areaId)
    LuaLog.Info("Entering " .. (AREAS[areaId] or "area " .. areaId))
  end))
  table.insert(visit, Session.On("UnitTransferred", function(moved)
    if moved == Session.player then Transfer(player, moved.position) end
  end))
  table.insert(visit, events.escapeKey:Connect(function()
    if Dialog.IsShown() or Crafting.AtWorkbench() then return end
    Dialog.Show("Go back to the hall?", {"Go back", onExit}, {"Stay"})
  end))
  Session.Ready()
end

-- `onExit` is called when the player asks to leave.
function Island.Arrive(player, onReady, onExit)
  local thisVisit = {}
  visit = thisVisit
  NormalDataReport.ArenaSceneStartLoad(tostring(player.position))
  LuaGameSceneSwitcher.PrepearInitSubScenes(MAP, FACING, player.position, function(onTheGround)
    if visit ~= thisVisit then return end
    NormalDataReport.ArenaSceneStartLoaded(tostring(onTheGround))
    LoadingScreen.SetProgress(0.7)
    player.position = onTheGround
    Populate(player, onReady, onExit)
  end)
end

function Island.Leave()
  for _, undo in ipairs(visit or {}) do undo() end
  visit = nil
  Hud.Close()
  UnitManager.Instance:Reset()
end

return Island
