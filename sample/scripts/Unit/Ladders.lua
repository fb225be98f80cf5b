-- The host only tells where a climb could begin or end. Here the player takes a ladder by walking up to it, and
-- leaves it by reaching either end.
local Ladders = {}

function Ladders.Watch(player)
  local isClimbing = false
  player:SetOnLadderStateChangeCallBack(function(climbing) isClimbing = climbing end)
  player:SetLadderOnTriggerChangeCallBack(function(isAtStart)
    if isAtStart and not isClimbing then player:StartToClimb() end
  end)
  player:SetLadderOffTriggerChangeCallBack(function(isAtEnd)
    if isAtEnd and isClimbing then player:EndClimbing() end
  end)
end

return Ladders
