-- The form by which a player reports a problem: its kind, a few words and up to three photos from the phone's
-- gallery, posted to the launcher's host.
local Panel = require("UI.Panel")

local FeedbackScreen = {}
local panel, photos

-- What the photo row's tip codes say.
local TIPS = {[1] = "That photo is there already."}

local function Url() return "http://" .. Host.Setting("launcher", "127.0.0.1:8000") .. "/feedback" end

-- The kinds of problem, by their number in the report, with what may help at once.
local KINDS = {
  {"Moving", "Stuck somewhere? Escape takes you back to the hall."},
  {"Fighting", "U swings the club at what stands in front of you."},
  {"Bag", "Hold an item to pick it up, and drop it where it should go."},
  {"Building", "A piece stands only where its preview is green."},
  {"Map", "M opens the big map: drag it, or zoom with the slider."},
  {"Other", "Tell us below what happened, and where."},
}
local CHOSEN, OTHER = Color.New(0.3, 0.5, 0.42), Color.New(0.22, 0.28, 0.33)

-- Cells are lent to the kinds in view, so a cell finds its kind by its name, which is its index from 0.
local function ShowKinds(form)
  local grid = form:Part("Form/Kinds", CircularScrollView.ExpandTipsCircularScrollView)
  local note = form:Part("Form/Kinds/Content/Note/Text", UiText)
  local chosen
  local function Fill(cell, index)
    cell:Find("Label"):GetComponent(UiText).text = KINDS[index][1]
    cell:GetComponent(UiImage).color = index == chosen and CHOSEN or OTHER
  end
  grid:Init(Fill, function(cell, index)
    chosen = index
    note.text = KINDS[index][2]
    grid:UpdateList()
    LuaLog.Info("Feedback kind: " .. KINDS[index][1])
  end, nil)
  grid:ShowList(#KINDS)
  return function() return chosen end
end

-- `roleId` is the role that the report is about.
function FeedbackScreen.Open(roleId)
  if panel and panel:IsOpen() then return end
  panel = Panel.Open("Feedback")
  local row = panel.object:Find("Form/Photos")
  photos = row:GetComponent(SelectImageProxy)
  photos:UpdateTipsAction(function(code) panel:Write("Form/Said", TIPS[code] or "") end)
  HttpClientProxy.InitSelectImageProxy(row)
  local words = panel:Part("Form/Text", UiInputField)
  local kind = ShowKinds(panel)
  local function Send()
    if words.text == "" then return panel:Write("Form/Said", "A few words first, please.") end
    panel:Write("Form/Said", "Sending...")
    local form = panel
    HttpClientProxy.SetOnPostFinishEvent(function(answer)
      if form:IsOpen() then form:Write("Form/Said", answer) end
      LuaLog.Info("Feedback: " .. answer)
    end)
    HttpClientProxy.PostHttpData(Url(), cjson.encode{fld_content = words.text, fld_problem_id = kind() or #KINDS,
                                                     fld_role_id = tostring(roleId or ""), timestamp = os.time()})
  end
  panel:OnClick("Form/Send", Send)
  panel:OnClick("Form/Close", FeedbackScreen.Close, Key.Escape)
  LuaLog.Info("Feedback: open")
end

-- The gallery's answer: the chosen files' paths, parted by "|".
function FeedbackScreen.AddPhotos(paths)
  if panel and panel:IsOpen() then photos:NativeFillTexture(paths) end
end

function FeedbackScreen.Close()
  if not (panel and panel:IsOpen()) then return end
  -- The decoded photos are the form's own, and go with it.
  photos:ResetFileItemInfos()
  panel:Close()
end

return FeedbackScreen
