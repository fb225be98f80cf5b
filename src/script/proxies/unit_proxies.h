/*
 * Carries game events from C++ to Lua, one public member for each event, which game code calls as
 * a function. Nothing here filters, stores or converts: the caller has to supply positions in the
 * space that the event expects. Argument order is the contract with the scripts, and since many
 * neighbouring arguments share a type, a swapped pair still compiles. Units are named in two ways,
 * by a text guid and by a 64-bit number, and the parameter names do not always tell which.
 */
#pragma once

#include "engine/scene/scene_object.h"
#include "script/lua_kernel.h"

namespace qx {

// Tells the scripts what happens to units.
class LuaUnitEventProxy final : public LuaProxy {
 public:
  // The script function has a longer name than the member, so search for the string when looking
  // for the Lua side.
  Function<void(std::string_view unitGuid, int lodValue)> LODOnChanged{this, "ArenaUnitLODOnChanged"};

  // Accepted hits. Positions are in server coordinates.
  Function<void(std::string_view hitterGuid, uint64_t hitterDigId, std::string_view hittedGuid,
                uint64_t hittedDigId, Vector3 hitPosition, Vector3 hitDir, int skillId, int skillCastIndex,
                int hittedIndex, float rand, int itemId, int part)>
      ArenaUnitOnHit{this, "ArenaUnitOnHit"};
  // Scenery has no guid to send, so the scripts get the object and its collider instead.
  // hittedObjPosition is a value: it stays as measured even if the object moves later.
  Function<void(std::string_view hitterGuid, uint64_t hitterDigId, Vector3 hitterObjectPosition,
                Vector3 hitterObjectEulerAngles, Handle<SceneObject> hittedObj,
                Handle<Component> hittedCollider, Vector3 hittedObjPosition, Vector3 hitPosition,
                Vector3 hitDir, int skillId, int skillCastIndex, int hittedIndex, float rand, int itemId,
                int layer, bool isCreateItem, uint64_t uniqueID)>
      ArenaUnitHitScene{this, "ArenaUnitHitScene"};
  Function<void(std::string_view hitterGuid, uint64_t hitterDigId, Handle<SceneObject> hittedObj,
                Handle<Component> hittedCollider, Vector3 hittedObjPosition, uint64_t hittedClientObjectId,
                int hittedObjTemplateId, Vector3 hitPosition, Vector3 hitDir, int skillId, int skillCastIndex,
                int hittedIndex, float rand, int itemId, int assetType, int hash)>
      ArenaUnitHitAssetInstance{this, "ArenaUnitHitAssetInstance"};
  // Ends at rand: unlike the three hit events above, this one passes no itemId.
  Function<void(std::string_view hitterGuid, uint64_t hitterDigId, Handle<SceneObject> hittedObj,
                Handle<Component> hittedCollider, Vector3 hittedObjPosition,
                std::string_view pieceOwnerRoleID, uint64_t ownerObjectID, int hittedPieceID,
                int hittedPieceDataID, int hittedPieceLevel, Vector3 hitPosition, Vector3 hitDir, int skillId,
                int skillCastIndex, int hittedIndex, float rand)>
      ArenaUnitHitBuildingPiece{this, "ArenaUnitHitBuildingPiece"};

  // digGuid is a number here, not text. Keep such ids in integers: a double is exact only up to
  // 2^53, so 9007199254740993 would turn into 9007199254740992 and could name another unit.
  Function<void(uint64_t digGuid, int unitComponentType, const std::vector<int>& parms)> ArenaOnClick{
      this, "ArenaUnitOnClickCallBack"};
  // Without arguments, the scripts learn that a shot was fired but not by whom.
  Function<void()> ArenaUnitOnFireEventFunction{this, "ArenaUnitOnFireEventFunction"};
  Function<void(uint64_t digGuid, int moveBehaviorType, bool state)> PlayerMoveBehaviorStateOnChanged{
      this, "ArenaPlayerMoveBehaviorStateOnChanged"};
  Function<void(uint64_t digGUID, Handle<SceneObject> unitObj, int soundId)> UnitOnPlayAnimationSound{
      this, "ArenaUnitOnPlayAnimationSound"};
  // Takes the text guid, where the sound, tail and terrain events around it take the number.
  Function<void(std::string_view unitGuid, Handle<SceneObject> unitObj, int particleID)>
      UnitOnAnimationParticle{this, "ArenaUnitOnPlayAnimationParticle"};
  Function<void(uint64_t digGUID, Handle<SceneObject> unitObj, int tailID)> UnitOnWeaponTail{
      this, "ArenaUnitOnWeaponTail"};
  Function<void(uint64_t digGUID, Handle<SceneObject> unitObj, int materialType)>
      UnitMoveTerrainMaterialOnChanged{this, "ArenaUnitMoveTerrainMaterialOnChanged"};

  // The offset is in metres, and positive when it landed lower than it jumped.
  Function<void(float heightOffset)> LocalCharacterLandOnGround{this, "LocalCharacterLandOnGround"};
  Function<void(bool fightState)> LocalCharacterFightStateOnChanged{this,
                                                                    "LocalCharacterFightStateOnChanged"};
  // Like the other two LocalCharacter events, this passes no unit id, so it must be raised for the
  // player's own character alone.
  Function<void(int areaID)> LocalCharacterEnterArea{this, "LocalCharacterEnterArea"};

  // Arrows that break. Positions are in client coordinates.
  Function<void(int bulletID, Handle<SceneObject> bulletObject, Vector3 bulletPosition, Vector3 bulletDir,
                int pieceDataID)>
      BulletBrokenByHitPiece{this, "BulletBrokenByHitPiece"};
  Function<void(int bulletID, Handle<SceneObject> bulletObject, Vector3 bulletPosition, Vector3 bulletDir,
                int assetInstanceDataID)>
      BulletBrokenByHitAssetInstance{this, "BulletBrokenByHitAssetInstance"};
  Function<void(int bulletID, Handle<SceneObject> bulletObject, Vector3 bulletPosition, Vector3 bulletDir,
                uint64_t unitDigID)>
      BulletBrokenByHitUnit{this, "BulletBrokenByHitUnit"};
  // The last argument is all that tells what the arrow struck, and its meaning depends on the
  // function. The piece, asset and scene versions have the same types, so calling the wrong one
  // compiles and a layer would be read as a data id.
  Function<void(int bulletID, Handle<SceneObject> bulletObject, Vector3 bulletPosition, Vector3 bulletDir,
                int sceneObjectLayer)>
      BulletBrokenByHitScene{this, "BulletBrokenByHitScene"};

  // Keys as they go down.
  Function<void()> JumpKeyboardKeyOnUp{this, "JumpKeyboardOnUp"};
  // One function serves several keys, told apart by numberID. The four below stand for one key
  // each and so take nothing.
  Function<void(int numberID)> DisposeQuickKeyCode{this, "DisposeQuickKeyCode"};
  Function<void()> DisposeTabKeyCode{this, "DisposeTabKeyCodeFunction"};
  Function<void()> DisposeEKeyCode{this, "DisposeEKeyCodeFunction"};
  Function<void()> DisposeMKeyCode{this, "DisposeMKeyCodeFunction"};
  Function<void()> DisposeEscKeyCode{this, "DisposeEscKeyCodeFunction"};

 private:
  std::string_view GetLuaName() const override { return "Arena.UnitEventProxy"; }
};

// A recycled unit has already been reset when the scripts hear of it.
class LuaUnitManagerProxy final : public LuaProxy {
 public:
  Function<void(const AnyRef& unit)> UnitOnCreate{this, "UnitOnCreate"};
  // What the unit held in its former life can't be read from it here. Scripts that need it must
  // have kept it since UnitOnCreate.
  Function<void(const AnyRef& unit)> UnitOnRecycle{this, "UnitOnRecycle"};

 private:
  std::string_view GetLuaName() const override { return "Unit.LuaUnitManagerProxy"; }
};

// The guids of the units of one type that are now near the player, and of those that have left.
class LuaAroundUnitMonitorProxy final : public LuaProxy {
 public:
  // If a and b were near, then a leaves and c arrives, unitList holds b and c, and leaveList holds
  // a. Both lists concern unitType only, so they say nothing of other types.
  Function<void(int unitType, const std::vector<std::string>& unitList,
                const std::vector<std::string>& leaveList)>
      AroundItemChange{this, "AroundUnitChange"};

 private:
  std::string_view GetLuaName() const override { return "Arena.AroundUnitMonitorProxy"; }
};

// Plays building pieces' effects through the scripts.
class LuaArenaObjectEffectProxy final : public LuaProxy {
 public:
  // pos alone does not show which space it is in, so isClientPos must match the way the caller
  // worked it out.
  Function<void(Handle<SceneObject> sceneObj, int effectInfoID, Vector3 pos, Vector3 dir, bool isClientPos)>
      ApplyEffectBySceneObj{this, "ApplyEffectBySceneObj"};

 private:
  std::string_view GetLuaName() const override { return "Arena.Effect.ArenaObjectEffectProxy"; }
};

}  // namespace qx
