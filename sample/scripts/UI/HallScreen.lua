-- The account's roles: pick one, make another, and set out.
local Panel = require("UI.Panel")
local Session = require("Network.Session")
local UI = require("UI.LuaUIInitializer")

local HallScreen = {}

local CHOSEN, OTHER = Color.New(0.3, 0.5, 0.42), Color.New(0.22, 0.28, 0.33)

local lastChosenId  -- Back from the island, the player finds the role that he took there.

-- `onChosen(role)` shows the role in the hall.
function HallScreen.Open(onChosen)
  local panel = Panel.Open("Hall")
  local list = panel:Part("Card/Roles", CircularScrollView.UICircularScrollView)
  local shown, chosen, wired = {}, nil, {}

  local function Choose(role)
    chosen, lastChosenId = role, role.id
    list:UpdateList()
    onChosen(role)
  end

  -- Rows are lent to whichever roles are in view, so a row finds its role by its name, which is its index from 0.
  local function Fill(row, index)
    local role = shown[index]
    row:GetComponentInChildren(UiText).text = ("%s  ·  level %d"):format(role.name, role.level)
    row:GetComponent(UiImage).color = chosen and role.id == chosen.id and CHOSEN or OTHER
    if not wired[row] then
      wired[row] = true
      row:GetComponent(UiButton).onClick:Add(function() Choose(shown[tonumber(row.name) + 1]) end)
    end
  end
  list:Init(Fill, nil)

  local function List(roles, canCreate)
    shown = roles
    list:ShowList(#roles)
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
