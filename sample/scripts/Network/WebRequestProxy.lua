-- HTTP requests for text:
--
--   Web.Get(url, "a=1", function(text, error) end)
local Web = {}

local GET, POST_JSON = 0, 2
local pending = {}

local function Start(url, args, method, onDone, onProgress)
  local id = LuaEventIdMaker.EventId()
  pending[id] = {onDone = onDone, onProgress = onProgress}
  if not LuaWebRequest.ReqeustTextContent(url, args, id, method) then
    pending[id] = nil
    onDone(nil, "the request could not start")
  end
end

local function Finish(id, text, error)
  local request = pending[id]
  pending[id] = nil
  if request then request.onDone(text, error) end
end

function Web.Get(url, query, onDone, onProgress) Start(url, query, GET, onDone, onProgress) end
function Web.PostJson(url, value, onDone) Start(url, cjson.encode(value), POST_JSON, onDone) end

function WebRequestTextSuccess(url, args, method, text, id) Finish(id, text) end
function WebRequestError(url, args, method, status, error, id) Finish(id, nil, error) end

function WebRequestProgress(url, args, method, progress, id)
  local request = pending[id]
  if request and request.onProgress then request.onProgress(progress) end
end

return Web
