-- Lets script coroutines wait for frames, seconds and conditions.
local builtins = ...

local waiting = {}  -- {thread, is_over}, in order of waiting
local stopped = setmetatable({}, {__mode = "k"})

local function resume(thread, ...)
  if stopped[thread] then return end
  local ok, message = coroutine.resume(thread, ...)
  if not ok then builtins.report_error(debug.traceback(thread, tostring(message))) end
end

-- Runs `body` up to its first wait. An error in it is logged and ends it.
function coroutine.start(body, ...)
  local thread = coroutine.create(body)
  resume(thread, ...)
  return thread
end

function coroutine.stop(thread) stopped[thread] = true end

-- Every wait lasts at least until the next frame.
function coroutine.wait_until(condition)
  local thread = coroutine.running()
  if not thread then error("only a coroutine can wait", 2) end
  waiting[#waiting + 1] = {thread = thread, frame = Time.frameCount, is_over = condition}
  coroutine.yield()
end

function coroutine.wait(seconds)
  local due = Time.time + seconds - 1e-6
  coroutine.wait_until(function() return Time.time >= due end)
end

function coroutine.step(frames)
  local due = Time.frameCount + (frames or 1)
  coroutine.wait_until(function() return Time.frameCount >= due end)
end

function builtins.resume_waiting()
  if #waiting == 0 then return end
  local waits, frame = waiting, Time.frameCount
  waiting = {}
  for _, wait in ipairs(waits) do
    local ok, over = true, false
    if stopped[wait.thread] then
      over = true
    elseif wait.frame < frame then
      ok, over = xpcall(wait.is_over, debug.traceback)
    end
    if not ok then
      builtins.report_error(tostring(over))
    elseif over then
      resume(wait.thread)
    else
      waiting[#waiting + 1] = wait
    end
  end
end
