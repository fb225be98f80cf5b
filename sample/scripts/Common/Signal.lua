-- A list of listeners. The modules that the host calls turn its calls into signals, so that any number of the
-- game's modules can listen without knowing of each other.
local Signal = {}
Signal.__index = Signal

function Signal.New() return setmetatable({listeners = {}}, Signal) end

-- Gives a function that disconnects the listener again.
function Signal:Connect(listener)
  local entry = {listener}
  -- The list is replaced rather than changed, so listeners may come and go while the signal fires.
  self.listeners = {unpack(self.listeners)}
  table.insert(self.listeners, entry)
  return function()
    entry[1] = nil
    local remaining = {}
    for _, other in ipairs(self.listeners) do
      if other[1] then table.insert(remaining, other) end
    end
    self.listeners = remaining
  end
end

function Signal:Once(listener)
  local disconnect
  disconnect = self:Connect(function(...)
    disconnect()
    listener(...)
  end)
  return disconnect
end

-- A listener's error ends its own call only, so that one broken module cannot silence the others. A listener that
-- keeps failing in the same way, as in every frame, is reported once.
function Signal:Fire(...)
  for _, entry in ipairs(self.listeners) do
    if entry[1] then
      local succeeded, problem = xpcall(entry[1], debug.traceback, ...)
      if succeeded then
        entry.problem = nil
      elseif problem ~= entry.problem then
        entry.problem = problem
        LuaLog.Error(problem)
      end
    end
  end
end

-- Defines a global function for the host under each of the given names, and gives the signals that they fire:
--
--   local events = Signal.ForHost{tick = "LuaFrameUpdate"}
--   events.tick:Connect(function(deltaTime) end)
function Signal.ForHost(names)
  local signals = {}
  for key, name in pairs(names) do
    local signal = Signal.New()
    signals[key] = signal
    _G[name] = function(...) signal:Fire(...) end
  end
  return signals
end

return Signal
