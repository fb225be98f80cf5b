-- What happens to units. Positions are in server coordinates.
return require("Common.Signal").ForHost{
  lodChanged = "ArenaUnitLODOnChanged",                            -- (guid, level): 0, 1, 2, or 5 for out of sight
  behaviorChanged = "ArenaPlayerMoveBehaviorStateOnChanged",       -- (objectId, UnitStateDefine.MoveBehaviorType, on)
  groundChanged = "ArenaUnitMoveTerrainMaterialOnChanged",         -- (objectId, model, material)
  landed = "LocalCharacterLandOnGround",                           -- (metres below where the jump began)
  sound = "ArenaUnitOnPlayAnimationSound",                         -- (objectId, model, soundId)
  weaponTrail = "ArenaUnitOnWeaponTail",                           -- (objectId, model, trailId)
  hit = "ArenaUnitOnHit",                                          -- (hitterGuid, hitterObjectId, guid, objectId, position, ...)
  hitScene = "ArenaUnitHitScene",                                  -- For these arguments, see src/script/proxies/unit_proxies.h.
  hitAssetInstance = "ArenaUnitHitAssetInstance",
  hitPiece = "ArenaUnitHitBuildingPiece",
  fired = "ArenaUnitOnFireEventFunction",
  arrowBrokeOnPiece = "BulletBrokenByHitPiece",                    -- (bulletId, object, position, direction, what it hit)
  arrowBrokeOnAssetInstance = "BulletBrokenByHitAssetInstance",
  arrowBrokeOnUnit = "BulletBrokenByHitUnit",
  arrowBrokeOnScene = "BulletBrokenByHitScene",
  clicked = "ArenaUnitOnClickCallBack",                            -- (objectId, componentType, parameters)
  particle = "ArenaUnitOnPlayAnimationParticle",                   -- (guid, model, particleId)
  fightStateChanged = "LocalCharacterFightStateOnChanged",         -- (isFighting)
  enteredArea = "LocalCharacterEnterArea",                         -- (areaId)
  numberKey = "DisposeQuickKeyCode",                               -- (1 to 8)
  tabKey = "DisposeTabKeyCodeFunction",
  useKey = "DisposeEKeyCodeFunction",
  mapKey = "DisposeMKeyCodeFunction",
  jumpKey = "JumpKeyboardOnUp",
  escapeKey = "DisposeEscKeyCodeFunction",
}
