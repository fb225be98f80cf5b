-- The account's roles: pick one, make another, and set out.
local Panel = require("UI.Panel")
local Portraits = require("UI.Portraits")
local Session = require("Network.Session")
local UI = require("UI.LuaUIInitializer")

local HallScreen = {}

local CHOSEN, OTHER = Color.New(0.3, 0.5, 0.42), Color.New(0.22, 0.28, 0.33)

local lastChosenId  -- Back from the island, the player finds the role that he took there.
local cardColour = Vector3.New(30, 1, 1)  -- The disk's angle and the square's handle, as he left them.
local DISSOLVE_SECONDS = 0.8

-- The hue disk turns, and the square beside it whitens and darkens the hue; the card's accent takes the colour.
local function ShowColours(panel)
  local disk = panel:Part("Colours/Disk", UIColorDiskPicker)
  disk:InitColorDiskPicker(6)
  for _ = 1, 6 do disk:AddColorPickerPadding(0, 1, 0, 0.85) end
  disk:AwakeColorDiskPicker()
  panel:Part("Colours/Square", UIColorPicker):SetPickerImageShow(panel:Part("Card/Accent", UiImage))
  disk:SetDefaultColorPicker(cardColour.x, cardColour.y, cardColour.z)
  panel:Keep(function() cardColour = disk:GetColorPickerValue() end)
end

-- The card comes out of its top left corner.
local function DissolveIn(panel)
  local dissolve = panel:Part("Card", UIDefaultDissolve)
  dissolve.Threshold = 1
  Tween.Custom(panel.object, DISSOLVE_SECONDS, function(share)
    if IsAlive(dissolve) then dissolve.Threshold = 1 - share end
  end)
end

-- The chosen role's particulars, by group: each header opens and closes its lines.
local DETAILS = {
  {title = "Role", lines = {{"Name", "name"}, {"Level", "level"}, {"Number", "id"}}},
  {title = "Looks", lines = {{"Build", "weight"}, {"Muscle", "muscle"}, {"Face", "shapeInfo"}}},
}

local function ShowDetails(panel)
  local list = panel:Part("Details", CircularScrollView.ExpandCircularScrollView)
  local role
  local function Title(group, open, header)
    header:Find("Label"):GetComponent(UiText).text = (open and "-  " or "+  ") .. DETAILS[group].title
  end
  list:InitViewButton(function(header, line, group, item)
    if item < 1 then return end
    local key, field = unpack(DETAILS[group].lines[item])
    line:Find("Key"):GetComponent(UiText).text = key
    line:Find("Value"):GetComponent(UiText).text = role and tostring(role[field] or "") or ""
  end, nil, Title)
  local counts = {}
  for i, group in ipairs(DETAILS) do counts[i] = #group.lines end
  local shown = false
  return function(chosen)
    role = chosen
    -- A second show keeps each group open or closed as the player left it.
    list:ShowList(table.concat(counts, "|"))
    if not shown then list:SetButtonExpandState(1, true) end
    shown = true
  end
end

local TIPS = {
  front = "Where does the meat\nby the spawn come from?",
  back = "The bonfire cooks it. Tap it once it is done, and the fire cooks more.",
}

local function ShowTip(panel)
  panel:Write("Tip/Front/Text", TIPS.front)
  panel:Write("Tip/Back/Text", TIPS.back)
  local card = panel:Part("Tip", TweenFlipCards)
  card:InitTouchEnterCallBack(function() LuaLog.Info("Turning the tip") end)
  panel:OnClick("Turn", function() card:BtnClick() end)
end

-- `onChosen(role)` shows the role in the hall.
function HallScreen.Open(onChosen)
  local panel = Panel.Open("Hall")
  ShowColours(panel)
  DissolveIn(panel)
  ShowTip(panel)
  local showDetails = ShowDetails(panel)
  panel:OnClick("Guide", function() require("UI.GuideScreen").Open() end)
  local list = panel:Part("Card/Roles", CircularScrollView.UICircularScrollView)
  local shown, chosen, wired = {}, nil, {}

  local function Choose(role)
    chosen, lastChosenId = role, role.id
    list:UpdateList()
    showDetails(role)
    onChosen(role, function() if IsAlive(panel.object) then list:UpdateList() end end)
  end

  -- Rows are lent to whichever roles are in view, so a row finds its role by its name, which is its index from 0.
  local function Fill(row, index)
    local role = shown[index]
    row:GetComponentInChildren(UiText).text = ("%s  ·  level %d"):format(role.name, role.level)
    row:GetComponent(UiImage).color = chosen and role.id == chosen.id and CHOSEN or OTHER
    local portrait, picture = row:Find("Portrait"), Portraits.Of(role)
    portrait:SetActive(picture ~= nil)
    if picture then portrait:GetComponent(UiRawImage).texture = picture end
    if not wired[row] then
      wired[row] = true
      row:GetComponent(UiButton).onClick:Add(function() Choose(shown[tonumber(row.name) + 1]) end)
    end
  end
  list:Init(Fill, nil)
  panel:OnClick("Report", function() require("UI.FeedbackScreen").Open(chosen and chosen.id) end)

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
  -- The new role's looks are made on a screen of their own, over the hall.
  local function Create()
    local chosenName = name.text
    panel.object:SetActive(false)
    require("UI.CreateRoleScreen").Open(function(looks)
      if not IsAlive(panel.object) then return end
      panel.object:SetActive(true)
      -- The chosen role stands there again until the new one is made.
      if chosen then onChosen(chosen) end
      Session.CreateRole{name = chosenName, shapeInfo = looks.shapeInfo, weight = looks.weight}
    end)
  end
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
