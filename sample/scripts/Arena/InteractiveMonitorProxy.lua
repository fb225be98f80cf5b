-- What the player could interact with. The host refills one list for every notice, so copy what you keep.
return require("Common.Signal").ForHost{
  selected = "OnInteractiveEffect",    -- (effectType, targets)
  unselected = "UnInteractiveEffect",  -- (effectType, targets)
  stateUpdated = "UpdateInteractiveState",
}
