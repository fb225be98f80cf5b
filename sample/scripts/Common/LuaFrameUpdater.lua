return require("Common.Signal").ForHost{
  tick = "LuaFrameUpdate",  -- (deltaTime, realTime), once a frame
}
