-- Makes the host's units from what Network.Session tells of players and monsters. Each function gives the unit, or
-- nil if its ids are taken. Models arrive some frames later; whatever is asked of a unit meanwhile waits its turn.
require("TableData")
local Ladders = require("Unit.Ladders")
local frames = require("Common.LuaFrameUpdater")
require("Unit.UnitEffects")

local Units = {}

local SKELETON = "Figures/Character/Character"
local PARTS = {"Head", "UpperBody", "LowerBody", "Hands", "Feet"}
local LEFT_FOOT, RIGHT_FOOT, FOOTPRINT = 1, 2, 1  -- Body parts, and their row of TableData.PreformEffect.

-- Lengths in millimetres and angles in thousandths of a degree, per second or per second squared.
local PLAYER_PROPERTIES = {
  MaxMoveSpeed = 3600, HalfMaxMoveSpeed = 1800, MaxMoveBackSpeed = 2800, MaxShiftSpeed = 3200,
  CrouchMaxSpeed = 2000, CrouchShiftMaxSpeed = 1800, CrewMaxSpeed = 900, CrewShiftMaxSpeed = 700,
  MoveAccelerate = 100000, MoveDesc = 100000, ShiftAccelerate = 100000, ShiftDesc = 100000,
  MaxRotSpeed = 720000, RotAccelerate = 7200000, RotDesc = 7200000,
  MoveGear = 100, ShiftGear = 100, JumpInitSpeed = 7000, FastMoveSpeedFactor = 1.7,
}

-- The speed at which a monster's legs move fastest.
local GALLOP_SPEED = 4000

local function Create(guid, objectId, unitType, position, heading, kind, models)
  local manager = UnitManager.Instance
  if manager:GetUnit(guid) or manager:GetUnitByDig(objectId) then return nil end
  -- The local player's controllers must know whose they are from the start.
  if unitType == UnitTypeDefine.LocalCharacter then
    UserInfo.UpdateRoleId(guid)
    manager:SetLocalPlayerGuid(guid, objectId)
  end
  local unit = manager:CreateUnit(guid, objectId, unitType, position, Vector3.New(0, heading or 0, 0), kind, models)
  unit:InitStateMap()
  return unit
end

local function Show(unit)
  unit:StartLoadVisual()
  UnitManager.Instance:NotifyMonitorNewUnitMessage(unit)
  return unit
end

-- Players

function Units.CharacterModels()
  local models = CreateUnitModelInfoCollection.New()
  models:Add(SKELETON, "", true)
  for _, part in ipairs(PARTS) do models:Add("Figures/Character/Parts/" .. part, "", false) end
  return models
end

-- `shapeInfo` is a face as BakeBlendShape writes it, such as "1:0.25_2:-1", and `weight` runs from 0 to 100.
local function ApplyLooks(face, player)
  for id, value in (player.shapeInfo or ""):gmatch("(%d+):(-?%d+%.?%d*)") do
    face:UpdateFaceBones(tonumber(id), tonumber(value))
  end
  face:UpdateFaceBones()
  face:UpdateFatThinFactor((player.weight or 0) > 0 and player.weight / 50 - 1 or -0.7)
end

local function CreateCharacter(player, unitType)
  local unit = Create(player.roleId, player.objectId, unitType, player.position, player.heading, 0, Units.CharacterModels())
  if not unit then return nil end
  local properties = unit:GetActorProperty()
  for name, value in pairs(PLAYER_PROPERTIES) do properties:SetActorProperty(ActPropDef[name], value, false) end
  unit:AddController(ControllerType.CT_SyncCommonMove)
  unit:AddBodyPartPreformMapping(LEFT_FOOT, FOOTPRINT)
  unit:AddBodyPartPreformMapping(RIGHT_FOOT, FOOTPRINT)
  unit:GetUnitVisual():InitBakeBlendShape(function(face) ApplyLooks(face, player) end)
  return unit
end

-- A player is {roleId, objectId, position}, and may have a heading in degrees and the looks of a role.
function Units.CreateLocalPlayer(player)
  local unit = CreateCharacter(player, UnitTypeDefine.LocalCharacter)
  if not unit then return nil end
  unit:AddController(ControllerType.CT_CharactorPlayerCtrl)
  Ladders.Watch(unit)
  require("Map.Markers").Add(unit)
  return Show(unit)
end

function Units.CreatePlayer(player)
  local unit = CreateCharacter(player, UnitTypeDefine.RemoteCharacter)
  if not unit then return nil end
  LuaLog.Info("Met " .. tostring(player.name))
  require("Map.Markers").Add(unit)
  return Show(unit)
end

-- A role only to look at: it stands on `pedestal` and turns with it. `onShown` is called once its model is there,
-- and `onFace`, if given, with its face once that has the role's looks.
function Units.CreateFigure(role, objectId, pedestal, onShown, onFace)
  local unit = Create("figure", objectId, UnitTypeDefine.RemoteCharacter, Vector3.New(), 0, 0, Units.CharacterModels())
  -- Another figure has not gone yet.
  if not unit then return end
  unit:GetUnitVisual():InitBakeBlendShape(function(face)
    ApplyLooks(face, role)
    if onFace then onFace(face) end
  end)
  Show(unit):AsyncGetUnitVisual(function(visual)
    if not IsAlive(pedestal) then return end
    visual.MainObj:SetParent(pedestal, false)
    visual.MainObj.localPosition = Vector3.New()
    onShown()
  end)
end

-- World units. Their `kind` is a row of TableData.WorldUnit; one that has none shows as a capsule.

local function CreateWorldUnit(thing)
  local row = TableData.WorldUnit[thing.kind]
  local looks = row and TableData.WorldUnitClientData[row._WorldObjectClientDataID]
  local models = CreateUnitModelInfoCollection.New()
  models:Add(looks and looks._Model or "", "", true)
  local unit = Create(tostring(thing.objectId), thing.objectId, UnitTypeDefine.WorldUnit, thing.position, thing.heading,
                      thing.kind, models)
  return unit, looks
end

-- A monster is {objectId, kind, position}.
function Units.CreateMonster(monster)
  local unit = CreateWorldUnit(monster)
  if not unit then return nil end
  unit:GetActorProperty():SetActorProperty(ActPropDef.MaxMoveSpeedByAnim, GALLOP_SPEED, false)
  unit:AddUnitComponent(WorldUnitComponentType.Monster):EnableAI()
  require("Map.Markers").Add(unit)
  return Show(unit)
end

-- An item is {objectId, kind, position, count}. It is tossed up from the height of a hand, and falls to the ground.
function Units.DropItem(item)
  local unit, looks = CreateWorldUnit(item)
  if not unit then return nil end
  unit:AddUnitComponent(WorldUnitComponentType.Item):SetItemStackCount(item.count or 1)
  if looks then unit:EnabledAutoGround(looks._HeightOffset, looks._JumpSpeed, looks._FallingSpeed) end
  return Show(unit)
end

-- A chest is {objectId, kind, position, heading}. The scripts alone open and close it.
function Units.CreateChest(chest)
  local unit = CreateWorldUnit(chest)
  if not unit then return nil end
  unit:AddUnitComponent(WorldUnitComponentType.Box)
  return Show(unit)
end

-- A structure is {objectId, kind, position}: something built that stands on the ground, with the components that its
-- row of TableData.WorldUnit names by kind, such as a bonfire or a workbench.
function Units.CreateStructure(thing)
  local unit = CreateWorldUnit(thing)
  if not unit then return nil end
  local row = TableData.WorldUnit[thing.kind]
  for _, component in pairs(row and row._Type or {}) do unit:AddUnitComponent(component.ID) end
  unit:EnabledAutoGround(1, 0, 10)
  return Show(unit)
end

-- A ground object is {objectId, kind, position, clientObjectId}: a placed tree or rock, which becomes an object of
-- its own once it is in view.
function Units.CreateGroundObject(thing)
  local manager = UnitManager.Instance
  local guid = tostring(thing.objectId)
  if manager:GetUnit(guid) or manager:GetUnitByDig(thing.objectId) then return nil end
  local unit = manager:CreateUnitByClientObject(guid, thing.objectId, UnitTypeDefine.WorldUnit, thing.position,
                                                Vector3.New(0, 0, 0), thing.kind, thing.clientObjectId)
  if not unit then return nil end
  unit:InitStateMap()
  return Show(unit)
end

local FELLING_REACH = 4        -- Metres from the player.
local REGROWTH_DELAY = 15      -- Seconds from the blow until the tree stands again.
local REGROWN_DELAY = 2        -- Seconds from then until it can be felled again.

-- The ground object nearest to `unit` within reach, and its unit.
local function NearestGroundObject(session, unit)
  local manager = UnitManager.Instance
  local own = unit.Position
  local nearest, nearestUnit, best
  for _, thing in pairs(session.units) do
    local other = thing.clientObjectId and manager:GetUnitByDig(thing.objectId)
    if other then
      local at = other.Position
      local away = Vector3.Distance(Vector3.New(at.x, 0, at.z), Vector3.New(own.x, 0, own.z))
      if away < FELLING_REACH and (not best or away < best) then nearest, nearestUnit, best = thing, other, away end
    end
  end
  return nearest, nearestUnit
end

-- Fells the ground object nearest to `unit` within reach. Once it has dissolved, its unit goes, and the tree that
-- the map places there grows back. Once it has grown, it is a ground object again, to be felled once more.
function Units.FellNearest(session, unit)
  local manager = UnitManager.Instance
  local nearest = NearestGroundObject(session, unit)
  if not nearest then return false end
  SceneObjectBroken.ExplodeUnit(manager:GetUnitByDig(nearest.objectId))
  -- A player who has gone back to the hall since and come back has the tree of his new visit.
  local function stillOurs() return session.units[nearest.objectId] == nearest end
  TimerTask.NewTimer(REGROWTH_DELAY, function()
    if not stillOurs() then return end
    Units.Remove(nearest.objectId)
    TimerTask.NewTimer(REGROWN_DELAY, function()
      if stillOurs() then Units.CreateGroundObject(nearest) end
    end)
  end)
  LuaLog.Info("Felled the tree " .. tostring(nearest.objectId))
  return true
end

-- Outlines the tree that FellNearest would fell for the player of `guid`, until the function that it gives is
-- called. A tree's unit stands for one of the massed instances, so the outline goes by the instance's id.
function Units.OutlineFellable(session, guid)
  local outlined
  local function Drop()
    if outlined then InteractiveEffect.Instance:RemoveOutLineWithUnit(outlined) end
    outlined = nil
  end
  local disconnect = frames.tick:Connect(function()
    local own, tree = UnitManager.Instance:GetUnit(guid), nil
    if own then _, tree = NearestGroundObject(session, own) end
    if tree ~= outlined then
      Drop()
      if tree then LuaLog.Info("Could fell the tree " .. tostring(tree.ClientObjectId)) end
    end
    -- Again in every frame, since the interaction prompt may have taken the same unit's outline away.
    if tree then InteractiveEffect.Instance:AddOutLineWithUnit(tree) end
    outlined = tree
  end)
  return function()
    disconnect()
    Drop()
  end
end

-- Logs where this client last saw the unit of `player`, in server coordinates, if it still has one.
local function ReportSighting(player)
  local unit = UnitManager.Instance:GetUnitByDig(player.objectId)
  if not unit then return end
  local at = unit.Position
  LuaLog.Info(("Saw %s at (%.1f, %.1f, %.1f)"):format(tostring(player.name), at.x, at.y, at.z))
end

function Units.Remove(objectId)
  local manager = UnitManager.Instance
  require("Map.Markers").Remove(manager:GetUnitByDig(objectId))
  manager:RecycleUnit(manager:GetUnitByDig(objectId))
end

-- Keeps a unit for everyone whom the session meets, until the function that it gives is called. The local player
-- is not among them: create him once his map is loaded.
function Units.Follow(session)
  for _, other in pairs(session.units) do
    if other.roleId then
      Units.CreatePlayer(other)
    elseif other.clientObjectId then
      Units.CreateGroundObject(other)
    elseif other.structure then
      Units.CreateStructure(other)
    else
      Units.CreateMonster(other)
    end
  end
  local subscriptions = {
    session.On("PlayerAppeared", Units.CreatePlayer),
    session.On("MonsterAppeared", Units.CreateMonster),
    session.On("GroundObjectAppeared", Units.CreateGroundObject),
    session.On("StructureAppeared", Units.CreateStructure),
    session.On("UnitDisappeared", function(other)
      if other.roleId then ReportSighting(other) end
      Units.Remove(other.objectId)
    end),
    session.On("UnitTransferred", function(player)
      -- The world moves the player himself, since the ground there may have to load first.
      if player == session.player then return end
      local unit = UnitManager.Instance:GetUnitByDig(player.objectId)
      if unit then unit:UpdatePosition(player.position) end
    end),
  }
  -- Those still here when the player leaves, or the client quits, were last seen now.
  return function()
    for _, unsubscribe in ipairs(subscriptions) do unsubscribe() end
    for _, other in pairs(session.units) do
      if other.roleId then ReportSighting(other) end
    end
  end
end

return Units
