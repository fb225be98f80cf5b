-- The host says when a request is waiting for its reply.
return require("Common.Signal").ForHost{
  shown = "OnShowUIWaitingByHost",   -- (startTime, message, buttonText)
  hidden = "OnHideUIWaitingByHost",
  timedOut = "OnShowWaitingDialog",  -- (message)
}
