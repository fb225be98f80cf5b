-- The account's roles: pick one, make another, and set out.
local Panel = require("UI.Panel")
local Session = require("Network.Session")
local UI = require("UI.LuaUIInitializer")

local HallScreen = {}

local ROW_HEIGHT = 92
local CHOSEN, OTHER = Color.New(0.3, 0.5, 0.42), Color.New(0.22, 0.28, 0.33)

local lastChosenId  -- Back from the island, the player finds the role that he took there.

-- `onChosen(role)` shows the role in the hall.
function HallScreen.Open(onChosen)
  local panel = Panel.Open("Hall")
  local list, rows, chosen = panel.object:Find("Card/Roles"), {}, nil

  local function Choose(role)
    chosen, lastChosenId = role, role.id
    for id, row in pairs(rows) do row:GetComponent(UiImage).color = id == role.id and CHOSEN or OTHER end
    onChosen(role)
  end

  local function AddRow(role, place)
    local row = UI.Open("QuietButton", list)
    row:GetComponent(UiRect).position = Vector2.New(0, -ROW_HEIGHT * (place - 1))
    row:GetComponent(UiRect):SetSize(Vector2.New(420, ROW_HEIGHT - 12))
    local label = row:GetComponentInChildren(UiText)
    label.richText = false
    label.text = ("%s  ·  level %d"):format(role.name, role.level)
    row:GetComponent(UiButton).onClick:Add(function() Choose(role) end)
    rows[role.id] = row
  end

  local function List(roles, canCreate)
    for _, row in pairs(rows) do row:Destroy() end
    rows = {}
    for place, role in ipairs(roles) do AddRow(role, place) end
    panel.object:Find("Card/New"):SetActive(canCreate)
    panel:Part("Card/Enter", UiButton).interactable = roles[1] ~= nil
    local again
    for _, role in ipairs(roles) do
      if role.id == lastChosenId then again = role end
    end
    if again or roles[1] then Choose(again or roles[1]) end
  end

  local name = panel:Part("Card/New/Name", UiInputField)
  local function Create() Session.CreateRole{name = name.text} end
  panel:OnClick("Card/New/Create", Create)
  -- Return in the name field makes the role, as the button does.
  name.onEndEdit:Add(function() if Input.WasPressed(Key.Return) then Create() end end)
  panel:OnClick("Card/Enter", function()
    if not name.isEditing then Session.EnterMap(chosen.id) end
  end, Key.Return)
  panel:Keep(Session.On("Roles", List))
  panel:Keep(Session.On("RoleCreated", function(role)
    name.text = ""
    Choose(role)
  end))
  List(Session.roles, Session.canCreate)
end

return HallScreen
