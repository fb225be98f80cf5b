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

events.weaponTrail:Connect(function(_, model)
  TrailRendererPlayer.Play("Swish", SceneObjectHelper.GetSceneObject(model, "Lod0_Bip001_PropR"), TRAIL_SECONDS)
end)
