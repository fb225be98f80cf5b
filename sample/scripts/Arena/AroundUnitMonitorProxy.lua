-- Reports of the monitors that LuaAroundUnitMonitor.AddAroundUnitMonitor sets up.
return require("Common.Signal").ForHost{
  changed = "AroundUnitChange",  -- (unitType, guidsInside, guidsThatLeft); both are host lists, indexed from 0
}
