-- Makes units heard, and shows the trails that their animations ask for.
local events = require("Arena.UnitEventProxy")

local WATER = 502  -- A ground material.
local TRAIL_SECONDS = 0.25

events.sound:Connect(function(_, model, soundId)
  local row = TableData.Audio[soundId]
  if row then AudioPlayer.Play(row._AudioEventName, row._AudioBank, model) end
end)

events.groundChanged:Connect(function(_, model, material)
  AudioPlayer.SetSwitchValue("Ground", material == WATER and "Water" or "Land", model)
end)

-- The arc shows while the club swings, and is gone the moment the swing ends, rather than smear along the
-- club's way back while it fades.
local SWISH, GONE = Color.New(1, 0.96, 0.85, 1), Color.New(1, 0.96, 0.85, 0)

local function SwishOf(hand)
  return IsAlive(hand) and hand:GetComponentInChildren(ClearTrail) or nil
end

events.weaponTrail:Connect(function(_, model)
  local hand = SceneObjectHelper.GetSceneObject(model, "Lod0_Bip001_PropR")
  TrailRendererPlayer.Play("Swish", hand, TRAIL_SECONDS)
  coroutine.start(function()
    coroutine.step(1)  -- Until it is loaded, or taken again from the cache, where the last swing left it faded.
    local swish = SwishOf(hand)
    if swish then swish:SetStartColor(SWISH) end
    coroutine.wait(TRAIL_SECONDS)
    swish = SwishOf(hand)
    if not swish then return end
    swish.ClearTrailNow = true
    swish:SetStartColor(GONE)
  end)
end)
