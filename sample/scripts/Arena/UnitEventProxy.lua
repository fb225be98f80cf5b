-- What happens to units. Positions are in server coordinates.
return require("Common.Signal").ForHost{
  lodChanged = "ArenaUnitLODOnChanged",                            -- (guid, level): 0, 1, 2, or 5 for out of sight
  behaviorChanged = "ArenaPlayerMoveBehaviorStateOnChanged",       -- (objectId, UnitStateDefine.MoveBehaviorType, on)
  groundChanged = "ArenaUnitMoveTerrainMaterialOnChanged",         -- (objectId, model, material)
  landed = "LocalCharacterLandOnGround",                           -- (metres below where the jump began)
  sound = "ArenaUnitOnPlayAnimationSound",                         -- (objectId, model, soundId)
  weaponTrail = "ArenaUnitOnWeaponTail",                           -- (objectId, model, trailId)
  hit = "ArenaUnitOnHit",                                          -- (hitterGuid, hitterObjectId, guid, objectId, position, ...)
  jumpKey = "JumpKeyboardOnUp",
  escapeKey = "DisposeEscKeyCodeFunction",
}
