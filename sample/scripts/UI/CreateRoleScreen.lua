-- The looks of a new role, tried on a figure in the hall: a slider for the build, a hue disk and square for the
-- skin, and a cross pad for two features of the face.
local Panel = require("UI.Panel")
local Units = require("Unit.Units")

local CreateRoleScreen = {}

local FIGURE_ID = 2 ^ 40  -- The hall's own figure makes way for this one.
local EYES, NOSE = 1, 4  -- Features of Figures/Character/Face.asset.json.
local START = {weight = 35, shapeInfo = "1:0.5_4:0.5"}

local function Build(weight) return weight / 50 - 1 end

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
  Units.Remove(FIGURE_ID)
  Units.CreateFigure(looks, FIGURE_ID, SceneObject.FindInScenes("/Role"), function()
    DepotCameraSwitcher.CameraLookAtAll()
  end, function(face)
    if not IsAlive(panel.object) then return end
    Wire(panel, face, looks)
    LuaLog.Info("Making a role")
  end)
  local function Finish()
    Units.Remove(FIGURE_ID)
    panel:Close()
    onDone(looks)
  end
  panel:OnClick("Card/Done", Finish)
  -- Return makes the role too, from the next frame: the Return that opened the screen is not meant for it.
  require("Common.LuaFrameUpdater").tick:Once(function() panel.keys[Key.Return] = Finish end)
end

return CreateRoleScreen
