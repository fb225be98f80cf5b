-- The form by which a player reports a problem: a few words and up to three photos from the phone's gallery,
-- posted to the launcher's host.
local Panel = require("UI.Panel")

local FeedbackScreen = {}
local panel, photos

-- What the photo row's tip codes say.
local TIPS = {[1] = "That photo is there already."}

local function Url() return "http://" .. Host.Setting("launcher", "127.0.0.1:8000") .. "/feedback" end

-- `roleId` is the role that the report is about.
function FeedbackScreen.Open(roleId)
  if panel and panel:IsOpen() then return end
  panel = Panel.Open("Feedback")
  local row = panel.object:Find("Form/Photos")
  photos = row:GetComponent(SelectImageProxy)
  photos:UpdateTipsAction(function(code) panel:Write("Form/Said", TIPS[code] or "") end)
  HttpClientProxy.InitSelectImageProxy(row)
  local words = panel:Part("Form/Text", UiInputField)
  local function Send()
    if words.text == "" then return panel:Write("Form/Said", "A few words first, please.") end
    panel:Write("Form/Said", "Sending...")
    local form = panel
    HttpClientProxy.SetOnPostFinishEvent(function(answer)
      if form:IsOpen() then form:Write("Form/Said", answer) end
      LuaLog.Info("Feedback: " .. answer)
    end)
    HttpClientProxy.PostHttpData(Url(), cjson.encode{fld_content = words.text, fld_role_id = tostring(roleId or ""),
                                                     timestamp = os.time()})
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
