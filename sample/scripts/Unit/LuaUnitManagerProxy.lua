-- Units as they come and go, once LuaUnitOnChangeMonitor.Init has been called.
return require("Common.Signal").ForHost{
  created = "UnitOnCreate",    -- (unit)
  recycled = "UnitOnRecycle",  -- (unit), which has been reset: only its guids and its type still tell anything
}
