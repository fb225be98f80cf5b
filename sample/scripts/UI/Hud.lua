-- The controls over the world: both sticks, the run lock, jump and crouch, and a line about the keys.
local events = require("Arena.UnitEventProxy")
local frames = require("Common.LuaFrameUpdater")
local Markers = require("Map.Markers")
local Backdrop = require("UI.Backdrop")
local UI = require("UI.LuaUIInitializer")

local Hud = {}

-- Two rows: moving, then doing.
local KEYS = {
  {{"W A S D", "walk"}, {"Left Shift + W", "run"}, {"Space", "jump, stand"}, {"C", "crouch"}, {"X", "crawl"},
   {"Arrows", "climb a ladder"}, {"Drag on the right", "turn"}},
  {{"U", "attack"}, {"Q", "draw, shoot"}, {"E", "use, fell a tree"}, {"B", "bag"}, {"M", "map"}, {"O", "graphics"}, {"G R F", "build, remove, do"},
   {"Esc", "back to the hall"}},
}
local WHITE, AMBER = Color.New(1, 1, 1, 1), Color.New(1, 0.78, 0.35, 1)

local panel
local connections = {}  -- What Close disconnects.

local function ShowKeys()
  local rows = {}
  for r, keys in ipairs(KEYS) do
    local entries = {}
    for i, key in ipairs(keys) do entries[i] = ("<color=#FFC759>%s</color> %s"):format(key[1], key[2]) end
    rows[r] = table.concat(entries, "     ")
  end
  local line = UI.Part(panel, "Keys/Text", UiText)
  line.text = table.concat(rows, "\n")
  UI.Part(panel, "Keys", UiRect):SetSize(Vector2.New(line.preferredWidth + 56, 30 * #rows + 24))
end

-- On the press, not the release: a jump must not wait for the finger to lift.
local function OnPress(path, action)
  WidgetEventListener.Get(panel:Find(path), true).onDown:Add(action)
end

-- True or false, or nil while there is no player to ask.
local function IsCrouching()
  local player = UnitManager.Instance:GetLocalPlayer()
  local visual = player and player:GetUnitVisual()
  if not visual then return nil end
  return visual:GetPose() == UnitStateDefine.PoseStateType.Crouch
end

local function ToggleCrouch()
  local isCrouching = IsCrouching()
  if isCrouching == nil then return end
  UnitCommonInterface[isCrouching and "Stand" or "Crouch"](UserInfo.RoleId)
end

-- The crouch button says what a press does now: C and the button both change the pose, so it follows the pose.
local function FollowPose()
  local label = UI.Part(panel, "Right/Crouch/Label", UiText)
  local shown
  return frames.tick:Connect(function()
    local isCrouching = IsCrouching() or false
    if isCrouching == shown or not IsAlive(label) then return end
    shown = isCrouching
    label.text = isCrouching and "Stand" or "Crouch"
  end)
end

-- The pointers at places in the world go while a screen stands in front of the world, so that they do not show
-- through it.
local function FollowBackdrop()
  local pointers = UI.Part(panel, "Pointers", UiGroup)
  local function Show(blurred) if IsAlive(pointers) then pointers.alpha = blurred and 0 or 1 end end
  Show(Backdrop.IsBlurred())
  return Backdrop.changed:Connect(Show)
end

function Hud.Open()
  if IsAlive(panel) then return panel end
  panel = UI.Open("Hud")
  ShowKeys()

  local stick = UI.Part(panel, "Left/Stick/Pad", JoystickController)
  local runIcon = UI.Part(panel, "Right/Run/Icon", UiImage)
  stick:SetJoystickOnChangeEventHandler(function(locked) Tween.Color(runIcon, locked and AMBER or WHITE, 0.15) end)
  OnPress("Right/Run", function() stick:InvertLockState() end)
  OnPress("Right/Jump", function() UnitCommonInterface.Jump(UserInfo.RoleId) end)
  OnPress("Right/Crouch", ToggleCrouch)
  table.insert(connections, FollowPose())
  Markers.Attach(panel)
  table.insert(connections, FollowBackdrop())
  local fight = panel:Find("Fight")
  table.insert(connections, events.fightStateChanged:Connect(function(isFighting)
    if IsAlive(fight) then fight:SetActive(isFighting) end
  end))
  -- A tap on the minimap opens the big map, unless the finger that lands there is steering or turning the view.
  local minimap = ArenaWidgetEventListener.Get(panel:Find("Top/MiniMap"), true)
  minimap.onDown:Add(function() end)  -- Only a press that is heard has its release heard.
  minimap.onUp:Add(function() Markers.ToggleBigMap() end)
  return panel
end

-- The crosshair is for the world; a view of its own, such as a workbench's, hides it.
function Hud.ShowCrosshair(shown)
  local crosshair = IsAlive(panel) and panel:Find("Crosshair")
  if crosshair then crosshair:SetActive(shown) end
end

function Hud.Close()
  Markers.Detach()
  for _, disconnect in ipairs(connections) do disconnect() end
  connections = {}
  if IsAlive(panel) then panel:Destroy() end
  panel = nil
end

return Hud
