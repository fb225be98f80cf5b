-- The local player's club, and what its blows do. A swing of the attack clip sweeps the club's box; each unit or
-- thing that it meets is reported once a swing. A struck monster flinches and sparks fly where the blow landed.
-- How much a blow takes is the server's to say, and the sample's server keeps no count. The crosshair on the HUD
-- spreads as the player moves. A blow given or taken puts the player in a fight for a while.
local events = require("Arena.UnitEventProxy")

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

local swings = 0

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

-- Gives `unit` the club. The function that it gives takes the club away again.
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
  local disconnectHit = events.hit:Connect(function(_, hitterObjectId, guid, objectId, position, direction, _, _, _, _, _, part)
    if IsLocalPlayer(objectId) then UnitCommonInterface.AutoExitFightState(FIGHT_SECONDS) end
    if not IsLocalPlayer(hitterObjectId) then return end
    UnitCommonInterface.AutoExitFightState(FIGHT_SECONDS)
    local target = UnitManager.Instance:GetUnitByDig(objectId)
    local visual = target and target:GetUnitVisual()
    if visual then visual:SetAnimParam("Bodystatetrig", true) end
    Sparks(position, direction)
    LuaLog.Info(("Struck %s on part %d"):format(guid, part))
  end)
  return function()
    disconnectSwing()
    disconnectHit()
    UnitCommonInterface.ResetFightState()
    unit:UnbindMeleeWeaponDetector(CLUB_INDEX)
    if IsAlive(club) then club:Destroy() end
  end
end

return Combat
