-- The looks of a new role, tried on a figure in the hall: a slider for the build, a hue disk and square for the
-- skin, and a cross pad for two features of the face.
local Panel = require("UI.Panel")
local Units = require("Unit.Units")

local CreateRoleScreen = {}

local FIGURE_ID = 2 ^ 40  -- The hall's own figure makes way for this one.
local EYES, NOSE = 1, 4  -- Features of Figures/Character/Face.asset.json.
local START = {weight = 35, shapeInfo = "1:0.5_4:0.5"}

local function Build(weight) return weight / 50 - 1 end

-- The look as a text that players pass to each other, enciphered with the game's own key of 16 bytes.
local SHARE_KEY = "QXSampleLooks-16"
local function Share(looks)
  local text = CreateRoleHelper.Encrypt(looks.shapeInfo .. ";" .. tostring(looks.weight), SHARE_KEY)
  CreateRoleHelper.SetCopyBuffer(text, SHARE_KEY)
  LuaLog.Info("The look is on the clipboard: " .. text)
end

-- The figure turns its head and eyes to the camera while the screen is open.
local HEAD = "Lod0_Bip001/Lod0_Bip001_Pelvis/Lod0_Bip001_Spine/Lod0_Bip001_Spine1/Lod0_Bip001_Spine2/Lod0_Bip001_Neck/"
  .. "Lod0_Bip001_Head"
local EYE = HEAD .. "/Lod0_Bip001_Eyes/Lod0_Bip001_Face_Eye"

local stopLooking  -- Takes the look away from the figure of the screen that is open.

local function LookAtCamera(figure)
  local solver = figure:AddComponent(LookAtSolver)
  solver.head = figure:Find(HEAD)
  solver.eyes = {figure:Find(EYE .. "L"), figure:Find(EYE .. "R")}
  local ik = figure:AddComponent(CreateRoleIK)
  ik:SetLookObj(Camera.main and Camera.main.object)
  ik:SetIKActive(true)
  -- The skeleton goes back to the pool with the figure, and must not keep looking.
  return function()
    if IsAlive(ik) then ik:Destroy() end
    if IsAlive(solver) then solver:Destroy() end
  end
end

-- Ready-made builds, as the slider would set them.
local BUILDS = {{"Slight", 10}, {"Lean", 25}, {"Even", 45}, {"Strong", 60}, {"Sturdy", 80}, {"Broad", 95}}
local CHOSEN, OTHER = Color.New(0.93, 0.68, 0.25, 0.95), Color.New(0.22, 0.28, 0.33, 0.95)

-- Knobs are lent to whichever builds are on the visible arc, so a knob finds its build by its name, which is
-- its index from 0. Labels stand upright however the wheel turns.
local function ShowBuilds(panel, slider, looks)
  local wheel = panel:Part("Builds", CircularScrollView.UICircleCircularScrollView)
  local knobs, wired = {}, {}
  local function Paint(item, index)
    local build = BUILDS[index]
    item:Find("Knob"):GetComponent(UiImage).color = looks.weight == build[2] and CHOSEN or OTHER
  end
  wheel:Init(function(item, index)
    knobs[item] = true
    item:Find("Knob/Label"):GetComponent(UiText).text = BUILDS[index][1]
    Paint(item, index)
    if not wired[item] then
      wired[item] = true
      item:Find("Knob"):GetComponent(UiButton).onClick:Add(function()
        local build = BUILDS[tonumber(item.name) + 1]
        looks.weight = build[2]
        slider.value = build[2]
        for knob in pairs(knobs) do
          if knob.activeSelf then Paint(knob, tonumber(knob.name) + 1) end
        end
        LuaLog.Info("Build: " .. build[1])
      end)
    end
  end)
  wheel:ShowList(#BUILDS)
  local still = panel.object:Find("Builds")  -- The wheel's own object does not turn; its content does.
  panel:Keep(require("Common.LuaFrameUpdater").tick:Connect(function()
    for knob in pairs(knobs) do
      if IsAlive(knob) and knob.activeSelf then knob:Find("Knob/Label").rotation = still.rotation end
    end
  end))
end

local function Wire(panel, face, looks)
  local slider = panel:Part("Card/Build", CreateRoleSlider)
  slider.SliderLocalizedDelegate = function(value) looks.weight = value end
  slider.value = looks.weight
  slider.onValueChanged:Add(function(value) face:UpdateFatThinFactor(Build(value)) end)
  ShowBuilds(panel, slider, looks)

  local disk = panel:Part("Card/Disk", CreateRoleDiskPickerWithDrag)
  disk:InitColorDiskPicker(6)
  for _ = 1, 6 do disk:AddColorPickerPadding(0.15, 0.6, 0, 0.7) end
  disk:AwakeColorDiskPicker()
  local square = panel:Part("Card/Square", CreateRoleColorPickerWithDrag)
  square.SetHairColorAction = function(colour) face:UpdateBaseColor(colour) end
  disk:SetDefaultColorPicker(30, 0.5, 0.8)

  local pad = panel:Part("Card/Pad", CrossDrag)
  pad:SetBakeBlendShapeAndID(face, EYES, NOSE)
  pad:SetNormalValue(face:GetCurrentBonesValue(EYES), face:GetCurrentBonesValue(NOSE))
  pad.CrossDragLocalizedDelegate = function() looks.shapeInfo = face:GetFaceAssetsData() end
end

-- `onDone(looks)` gets {shapeInfo, weight} once the player is content.
function CreateRoleScreen.Open(onDone)
  local panel = Panel.Open("CreateRole")
  local looks = {weight = START.weight, shapeInfo = START.shapeInfo}
  if stopLooking then stopLooking() end
  stopLooking = nil
  Units.Remove(FIGURE_ID)
  Units.CreateFigure(looks, FIGURE_ID, SceneObject.FindInScenes("/Role"), function()
    DepotCameraSwitcher.CameraLookAtAll()
  end, function(face)
    if not IsAlive(panel.object) then return end
    Wire(panel, face, looks)
    stopLooking = LookAtCamera(face.object)
    LuaLog.Info("Making a role")
  end)
  local function Finish()
    if stopLooking then stopLooking() end
    stopLooking = nil
    Units.Remove(FIGURE_ID)
    panel:Close()
    onDone(looks)
  end
  panel:OnClick("Card/Done", Finish)
  -- Return makes the role too, from the next frame: the Return that opened the screen is not meant for it.
  require("Common.LuaFrameUpdater").tick:Once(function() panel.keys[Key.Return] = Finish end)
  panel.keys[Key.C] = function() Share(looks) end
end

return CreateRoleScreen
