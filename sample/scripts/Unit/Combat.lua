-- The local player's club, and what its blows do. A swing of the attack clip sweeps the club's box; each unit or
-- thing that it meets is reported once a swing. A struck monster flinches and sparks fly where the blow landed.
-- How much a blow takes is the server's to say, and the sample's server keeps no count. The crosshair on the HUD
-- spreads as the player moves. A blow given or taken puts the player in a fight for a while.
--
-- Holding Q draws the bow: the player raises it and draws his hand back to his jaw, the aim line shows where an
-- arrow would fly, and the crosshair spreads at first and closes as the draw grows. Letting go shoots. The arrow
-- sticks in what it hits and stays a while, falls when what it stuck in goes, and now and then breaks instead.
local events = require("Arena.UnitEventProxy")
local frames = require("Common.LuaFrameUpdater")

local Combat = {}

local CLUB = "Items/Club"
local HAND = "Lod0_Bip001_PropR"
local CLUB_INDEX = 0        -- The detector that the attack clip's events name.
local SWING_SKILL = 1001    -- The attack action.
local TARGETS_A_SWING = 1
local SPARKS, SPARKS_SECONDS, SPARKS_BACK = "Hit", 0.6, 0.4  -- Seconds, metres.
local FIGHT_SECONDS = 8     -- How long a blow keeps the player in a fight.

-- The crosshair's spread in degrees: a little standing still, more on the move and in the air.
local SCATTER, SCATTER_SCALE = 1, 1
local SCATTER_WHEN = {StandWalkScatterCoefficient = 2, StandQuickRunScatterCoefficient = 3, JumpScatterCoefficient = 4,
                      SquatWalkScatterCoefficient = 1.5, SquatIdleScatterCoefficient = 0.6}

-- The bow. Its power grows with the draw, and so does the arrow's speed; the scatter shrinks.
local BOW, AIM_LINE, ARROW, ARROW_TRAIL = "Items/Bow", "Items/AimLine", "Items/Arrow", "Swish"
local OFF_HAND = "Lod0_Bip001_PropL"
local DRAW_KEY = Key.Q
local DRAW_SECONDS = 0.8                -- To a full draw.
local SLACK_POWER, FULL_POWER = 15, 40  -- Metres a second.
local GRAVITY = 9.8                     -- Metres a second squared.
local AIM_LINE_LENGTH = 30              -- Metres of flight at the arrow's speed.
local SLACK_SCATTER, FULL_SCATTER = 5, 0.5  -- Degrees.
local SHOT_SKILL, ARROW_ID = 1002, 1
local ARROW_STAYS, ARROW_FLIES = 10, 6  -- Seconds stuck, and the longest flight.
local ARROW_SIZE = 0.5                  -- Metres from its origin to its tip.
local ARROW_BREAKS = 0.15               -- The share of arrows that break on what they hit.
local AIM_AHEAD = 20                    -- Metres, where there is no camera to aim with.
-- Arrows leave from beside the shoulder on the camera's side, a little ahead, so that the aim line is not hidden
-- behind the player.
local DRAW_HEIGHT, DRAW_AHEAD, DRAW_ASIDE = 1.5, 0.4, 0.45  -- Metres.
-- The player's figure raises the bow and draws while this is above 0, and lets go when it falls back to 0.
local DRAW_PARAM = "BowDraw"

local swings, shots = 0, 0

local function Load(path)
  return LuaResourceLoader.LoadResourceSync(Template, path, true, AutoInstanceClearType.ApplicationQuit,
                                            ResourceLoadPriority.Priority_Auto)
end

local function Forward(unit)
  local visual = unit:GetUnitVisual()
  return visual and visual.MainObj and visual.MainObj.forward or Vector3.New(0, 0, 1)
end

local function DrawPoint(unit)
  local forward = Forward(unit)
  local right = Vector3.New(forward.z, 0, -forward.x)
  return unit.ClientPosition + Vector3.New(0, DRAW_HEIGHT, 0) + forward * DRAW_AHEAD + right * DRAW_ASIDE
end

-- Where the camera's aim meets the world, spread by `scatter` degrees.
local function AimPoint(unit, origin, scatter)
  local target = CameraController.GetAimPos(scatter, false)
  if target.x ~= 0 or target.y ~= 0 or target.z ~= 0 then return target end
  return origin + Forward(unit) * AIM_AHEAD
end

local function IsLocalPlayer(objectId)
  local player = UnitManager.Instance:GetLocalPlayer()
  return player and player:GetDigGuid() == objectId
end

-- A blow that starts inside the body lands within it, so the sparks fly a little way back along the swing.
local function Sparks(serverPosition, direction)
  local at = LuaGameSceneSwitcher.ServerToClientPosition(serverPosition) - direction * SPARKS_BACK
  local sparks = ParticleProcessorParameter.New()
  sparks:FillByWorldPosition(SPARKS, at, Vector3.New(0, 1, 0), SPARKS_SECONDS)
  ParticlePlayer.Play(sparks)
end

-- Draws while the key is held and shoots when it is let go. Gives the function that takes the bow away.
local function ArmBow(unit)
  local bow = Load(BOW)
  local line = Load(AIM_LINE)
  if not bow or not line then
    LuaLog.Warning("Combat: no bow")
    return function() end
  end
  unit:AttachObject(bow, OFF_HAND)
  bow:SetActive(false)
  local animation = bow:GetComponent(BowWeaponAnimationController)
  animation:BindUnit(unit)
  local aim = line:GetComponent(BowAimLineRenderer)
  aim:EnableAimLineRenderer(false)
  local drawing, draw = false, 0

  local function Power() return SLACK_POWER + (FULL_POWER - SLACK_POWER) * draw end
  local function Scatter() return SLACK_SCATTER + (FULL_SCATTER - SLACK_SCATTER) * draw end
  local function StopDrawing()
    drawing, draw = false, 0
    UnitCommonInterface.SetAnimParamF(unit, DRAW_PARAM, 0)
    if IsAlive(bow) then bow:SetActive(false) end
    if IsAlive(line) then aim:EnableAimLineRenderer(false) end
    AimPointManager.UpdateAimPointScatterParameter(SCATTER, SCATTER_SCALE, 0, false)
  end
  local function Shoot()
    local origin = DrawPoint(unit)
    local arrow = Load(ARROW)
    local flight = arrow and arrow:GetComponent(BowArrowBase)
    if not flight then return LuaLog.Warning("Combat: no arrow") end
    shots = shots + 1
    flight:Fire(unit, SHOT_SKILL, ARROW_ID, shots, Power(), origin, AimPoint(unit, origin, Scatter()), GRAVITY,
                ARROW_STAYS, ARROW_FLIES, ARROW_SIZE, math.random(), ARROW_BREAKS, 0)
    flight:AttachTrail(ARROW_TRAIL)
    animation:PlayAnimation(SHOT_SKILL)
  end

  local disconnectTick = frames.tick:Connect(function(deltaTime)
    if not IsAlive(bow) or not IsAlive(line) then return end
    if Input.IsHeld(DRAW_KEY) then
      if not drawing then drawing = true; bow:SetActive(true) end
      draw = math.min(1, draw + deltaTime / DRAW_SECONDS)
      UnitCommonInterface.SetAnimParamF(unit, DRAW_PARAM, draw)
      AimPointManager.UpdateAimPointScatterParameter(Scatter(), SCATTER_SCALE, draw, true)
      local origin = DrawPoint(unit)
      aim:UpdateLine(origin, AimPoint(unit, origin, 0), Power(), GRAVITY, AIM_LINE_LENGTH)
    elseif drawing then
      Shoot()
      StopDrawing()
    end
  end)
  return function()
    disconnectTick()
    StopDrawing()
    if IsAlive(bow) then animation:Reset(); bow:Destroy() end
    if IsAlive(line) then aim:Recycle() end
  end
end

local function ArrowBroke(_, _, position)
  local sparks = ParticleProcessorParameter.New()
  sparks:FillByWorldPosition(SPARKS, position, Vector3.New(0, 1, 0), SPARKS_SECONDS)
  ParticlePlayer.Play(sparks)
  LuaLog.Info("The arrow broke")
end

-- Gives `unit` the club and the bow. The function that it gives takes them away again.
function Combat.Arm(unit)
  local template = LuaResourceLoader.LoadResourceSync(Template, CLUB, false, AutoInstanceClearType.ApplicationQuit,
                                                      ResourceLoadPriority.Priority_Auto)
  local club = template:Instantiate()
  unit:AttachObject(club, HAND)
  unit:BindMeleeWeaponDetector(CLUB_INDEX, club:GetComponent(MeleeWeaponDetector))
  for name, coefficient in pairs(SCATTER_WHEN) do GlobalConfig[name] = coefficient end
  AimPointManager.UpdateAimPointScatterParameter(SCATTER, SCATTER_SCALE, 0, false)

  -- The trail comes just before the blow: each swing is a cast of its own, so that the same boar can be struck
  -- again by the next one.
  local disconnectSwing = events.weaponTrail:Connect(function(objectId)
    if not IsLocalPlayer(objectId) then return end
    swings = swings + 1
    unit:BindMeleeWeaponDetectorInfo(SWING_SKILL, swings, TARGETS_A_SWING, math.random())
  end)
  local disconnectHit = events.hit:Connect(function(_, hitterObjectId, guid, objectId, position, direction, skill, _, _, _, _, part)
    if IsLocalPlayer(objectId) then UnitCommonInterface.AutoExitFightState(FIGHT_SECONDS) end
    if not IsLocalPlayer(hitterObjectId) then return end
    UnitCommonInterface.AutoExitFightState(FIGHT_SECONDS)
    local target = UnitManager.Instance:GetUnitByDig(objectId)
    local visual = target and target:GetUnitVisual()
    if visual then visual:SetAnimParam("Bodystatetrig", true) end
    if skill == SHOT_SKILL then return LuaLog.Info(("Shot %s on part %d"):format(guid, part)) end
    Sparks(position, direction)
    LuaLog.Info(("Struck %s on part %d"):format(guid, part))
  end)
  local disconnectStuck = events.hitScene:Connect(function(_, _, _, _, hitObject, _, _, _, _, skill, _, _, _, _, layer, stays)
    if skill ~= SHOT_SKILL then return end
    LuaLog.Info(("The arrow %s %s on layer %d"):format(stays and "stuck in" or "was lost in",
                                                     IsAlive(hitObject) and hitObject.name or "something", layer))
  end)
  local disconnectInstance = events.hitAssetInstance:Connect(function(_, _, hitObject, _, _, _, _, _, _, skill)
    if skill ~= SHOT_SKILL then return end
    LuaLog.Info(("The arrow stuck in %s"):format(IsAlive(hitObject) and hitObject.name or "something"))
  end)
  local broke = {}
  for _, signal in ipairs{events.arrowBrokeOnPiece, events.arrowBrokeOnAssetInstance, events.arrowBrokeOnUnit,
                          events.arrowBrokeOnScene} do
    table.insert(broke, signal:Connect(ArrowBroke))
  end
  local disarmBow = ArmBow(unit)
  return function()
    disarmBow()
    for _, disconnect in ipairs(broke) do disconnect() end
    disconnectStuck()
    disconnectInstance()
    disconnectSwing()
    disconnectHit()
    UnitCommonInterface.ResetFightState()
    unit:UnbindMeleeWeaponDetector(CLUB_INDEX)
    if IsAlive(club) then club:Destroy() end
  end
end

return Combat
