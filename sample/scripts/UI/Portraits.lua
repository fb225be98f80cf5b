-- Head portraits of the roles: taken in the hall the first time that a role stands there, kept in the data folder,
-- and shown beside the role's name.
local Portraits = {}

local SIZE = 128  -- Pixels a side.
local FIELD_OF_VIEW = 24
local DISTANCE, FACE_HEIGHT = 0.9, 0.1  -- Metres from the face, and from the head's bone up to the face.
local HEAD = "Lod0_Bip001/Lod0_Bip001_Pelvis/Lod0_Bip001_Spine/Lod0_Bip001_Spine1/Lod0_Bip001_Spine2/Lod0_Bip001_Neck/"
  .. "Lod0_Bip001_Head"
local loaded = {}  -- Textures by role id, so that a list does not read the file each time it is drawn.

local function Key(role) return "portrait_" .. tostring(role.id) end

-- Captures end at the end of the frame, in the order asked, each with its texture.
local pending, listening = {}, false
local function OnCaptured(texture)
  local taken = table.remove(pending, 1)
  if not taken then return end
  if IsAlive(taken.camera) then taken.camera:Destroy() end
  loaded[taken.id] = texture
  if taken.onTaken then taken.onTaken() end
end

-- The role's portrait, or nil while it has none.
function Portraits.Of(role)
  local id = tostring(role.id)
  if loaded[id] == nil then loaded[id] = HeadIconManager.GetHeadIcon(Key(role)) or false end
  return loaded[id] or nil
end

-- Takes the portrait of the role that stands in the hall, unless it has one; `onTaken()` follows once it is kept.
function Portraits.TakeIfMissing(role, onTaken)
  if Portraits.Of(role) then return end
  local stand = SceneObject.FindInScenes("/Role")
  local figure = stand and stand.childCount > 0 and stand:GetChild(0)
  local head = figure and figure:Find(HEAD)
  if not head then return end
  -- In front of the face, which looks along the stand's forward axis.
  local face = head.position + Vector3.New(0, FACE_HEIGHT, 0)
  local object = SceneObject.New("PortraitCamera")
  object.position = face + stand.forward * DISTANCE
  object:LookAt(face)
  local camera = object:AddComponent(Camera)
  camera.enabled = false  -- It draws once, now, and not with the frame.
  camera.fieldOfView = FIELD_OF_VIEW
  camera.cullingMask = Camera.main and Camera.main.cullingMask or camera.cullingMask
  local picture = RenderTexture.New(SIZE, SIZE)
  camera.target = picture
  camera:RenderNow()
  if not listening then
    HeadIconManager.Init(OnCaptured)
    listening = true
  end
  table.insert(pending, {id = tostring(role.id), camera = object, onTaken = onTaken})
  HeadIconManager.CaptureCamera(picture, Key(role))
end

return Portraits
