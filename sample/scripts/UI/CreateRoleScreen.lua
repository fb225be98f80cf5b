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

local function Wire(panel, face, looks)
  local slider = panel:Part("Card/Build", CreateRoleSlider)
  slider.SliderLocalizedDelegate = function(value) looks.weight = value end
  slider.value = looks.weight
  slider.onValueChanged:Add(function(value) face:UpdateFatThinFactor(Build(value)) end)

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
