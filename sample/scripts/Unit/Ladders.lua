-- The host only tells where a climb could begin or end. Here the player takes a ladder by walking up to it, and
-- leaves it by reaching either end.
local Ladders = {}

local MOVE_STATE, TAKING_ON = UnitStateDefine.StateType.MoveState, UnitStateDefine.MoveStateType.ClimbTakingOn

function Ladders.Watch(player)
  local isClimbing = false
  -- On his way onto the ladder he may pass the end where he got on.
  local function IsGettingOn() return player:GetUnitState(MOVE_STATE):IsActorHaveState(TAKING_ON) end
  player:SetOnLadderStateChangeCallBack(function(climbing) isClimbing = climbing end)
  player:SetLadderOnTriggerChangeCallBack(function(isAtStart)
    if isAtStart and not isClimbing then player:StartToClimb() end
  end)
  player:SetLadderOffTriggerChangeCallBack(function(isAtEnd)
    if isAtEnd and isClimbing and not IsGettingOn() then player:EndClimbing() end
  end)
end

return Ladders
