-- What the player hears and kicks up on the island without doing anything: the surf, and the grass under his feet.
local Ambience = {}

local SURF, TRODDEN = "Sound/Surf", "Figures/Character/Trodden"
local WAVES = {"Surf1", "Surf2", "Surf3"}  -- Clips under "Sound/".

local function Instantiate(path)
  local template = LuaResourceLoader.LoadResourceSync(Template, path, false, AutoInstanceClearType.ApplicationQuit,
                                                      ResourceLoadPriority.Priority_Auto)
  return template:Instantiate()
end

-- Until the function that it gives is called. `unit` is the local player, whose model may still be loading.
function Ambience.Watch(unit)
  -- The surf outlives scene loads by itself, so it goes with the visit instead.
  local surf = Instantiate(SURF)
  surf:GetComponent(SoundComponent):InitSound(WAVES, PlaySoundMode.RandomPlayNoneRepet)
  local trodden
  unit:AsyncGetUnitVisual(function(visual)
    if not IsAlive(surf) or not visual.MainObj then return end
    trodden = Instantiate(TRODDEN)
    trodden:SetParent(visual.MainObj, false)
    trodden.localPosition = Vector3.New()
  end)
  return function()
    if IsAlive(surf) then surf:Destroy() end
    if trodden and IsAlive(trodden) then trodden:Destroy() end
  end
end

return Ambience
