// Finding the ground under a unit, and what it is made of.

#include "core/game_util.h"
#include "engine/physics/physics.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/unit_base.h"
#include "units/visual/unit_visual_base.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// Measured from the raised start of the cast. Ground further down than this counts as not found.
constexpr float kGroundCastLength = 10000;
// A cast that starts under the ground finds none, so it is repeated from this much higher, this often.
constexpr float kRetryRise = 0.3f;
constexpr int kRetries = 4;

// The scripts choose footsteps by these. All other codes are terrain types.
enum GroundMaterial {
  // The unnumbered entries count on from the one before: water is 502, bunker 503, building piece
  // 504, and after the jump to 507 concrete is 508 and asphalt 509. An entry put in between would
  // shift the codes that the scripts receive.
  kRoad = 501,
  kWater,
  kBunker,
  kBuildingPiece,
  kDirtRoad = 507,
  kConcreteRoad,
  kAsphaltRoad
};

// Empty for a layer that says nothing about the material, so that SampleTerrainMaterial goes on to
// water and terrain. A road whose tag is none of the three is still a plain road.
std::optional<int> MaterialOf(const SceneObject& object) {
  switch (object.Layer()) {
    case GameLayer::LAYER_ROAD:
      if (object.Tag() == GameTag::TAG_ROAD_DIRT) return kDirtRoad;
      if (object.Tag() == GameTag::TAG_ROAD_CONCRETE) return kConcreteRoad;
      return object.Tag() == GameTag::TAG_ROAD_ASPHALT ? kAsphaltRoad : kRoad;
    case GameLayer::LAYER_PIECE:
      return kBuildingPiece;
    case GameLayer::LAYER_BUNKER:
    case GameLayer::LAYER_BUNKER_FAR:
      return kBunker;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A unit made from a template gets neither flag. For others exactly one is set: with automatic
// gravity on, gravity itself starts off, and CheckAutoGround turns it on when the scene below has
// loaded.
void UnitBase::EnabledAutoGravity(bool enabled) {
  m_bEnabledAutoGravity = !m_bUseTemplate && enabled;
  m_bUseGravity = !m_bUseTemplate && !enabled;
}

void UnitBase::CheckAutoGround() {
  if (!m_bEnabledAutoGravity) return;
  // Gravity follows the loading of the scene, and the exchange yields its former state. Only a
  // change from off to on gets past the next line, so the unit is put on the ground once per load
  // and not in every frame. If the scene unloads, gravity goes off, and the next load places the
  // unit again.
  const bool had_gravity = std::exchange(m_bUseGravity, SubSceneManager::IsSubSceneLoaded(m_vPosition));
  if (had_gravity || !m_bUseGravity) return;
  m_vPosition.y = SubSceneManagerExtension::SampleSubSceneMoveHeight(m_vPosition, GameLayer::LAYER_DEFAULT);
  if (UnitVisualBase* visual = GetUnitVisual()) visual->SetVisualPos(m_vPosition);
}

int UnitBase::GetCommonDetectLayer() {
  using L = GameLayer;
  return MaskOf(L::LAYER_TREEAIN, L::LAYER_TREE, L::LAYER_OBJECT, L::LAYER_ACTOR, L::LAYER_PLAYER,
                L::LAYER_ROAD, L::LAYER_LOCALPLAYER, L::LAYER_Workbench, L::LAYER_PIECE, L::LAYER_PROPS,
                L::LAYER_BUNKER, L::LAYER_BUILDING, L::LAYER_BUILDING_FAR, L::LAYER_BUNKER_FAR);
}

// Casts down from up_offset above the position. The cast runs in client coordinates, so a server
// position is converted on the way in and the result on the way out.
Vector3 UnitBase::GetUnitGroundPos(Handle<SceneObject>& stay_object, bool& found, const Vector3& position,
                                   int own_layer, int detect_mask, bool is_server_position, float up_offset,
                                   bool save_stay_object) {
  const Vector3 start = is_server_position ? SubSceneManager::ServerToClientPosition(position) : position;
  // The unit's own layer is taken out of the mask so that the cast does not stop at the unit
  // itself. Everything else on that layer is passed over as well.
  const auto hit = Physics::Raycast({start + kUp * up_offset, kDown}, kGroundCastLength,
                                    detect_mask & ~MaskOf(own_layer), Triggers::Ignore);
  found = hit.has_value();
  // A miss clears the object. Without save_stay_object the caller's handle is left as it was.
  if (save_stay_object) stay_object = hit ? &hit->collider->Object() : nullptr;
  // A miss gives back the start without up_offset, so a failed search does not lift the unit.
  const Vector3 ground = hit ? hit->point : start;
  return is_server_position ? SubSceneManager::ClientToServerPosition(ground) : ground;
}

Vector3 UnitBase::GetUnitGroundPos(bool& found, UnitBase* owner, const Vector3& position, int own_layer,
                                   int detect_mask, bool is_server_position, float up_offset,
                                   bool save_stay_object) {
  // Takes the place of the owner's CurrentStayObject when there is no owner, and is dropped on
  // return.
  Handle<SceneObject> unwanted;
  return GetUnitGroundPos(owner ? owner->CurrentStayObject : unwanted, found, position, own_layer,
                          detect_mask, is_server_position, up_offset, save_stay_object);
}

Vector3 UnitBase::GetGroundPos(bool& found, const Vector3& position, int own_layer, int detect_mask,
                               bool is_server_position, float up_offset, bool save_stay_object) {
  return GetUnitGroundPos(found, this, position, own_layer, detect_mask, is_server_position, up_offset,
                          save_stay_object);
}

// The nearest of several hits is what a single cast finds.
Vector3 UnitBase::GetGroundPosByMultiDetect(const Vector3& position, int own_layer, bool is_server_position,
                                            float up_offset) {
  // Not passed on: the caller cannot tell a miss from ground at the very position it gave.
  bool found = false;
  return GetUnitGroundPos(found, nullptr, position, own_layer, GetCommonDetectLayer(), is_server_position,
                          up_offset, false);
}

Vector3 UnitBase::FitPosHeight(const Vector3& position, float height_offset, bool& found) {
  // A unit that need not stand on the ground counts as having found it and keeps its position, so
  // LandOnGround succeeds for it.
  found = true;
  if (!NeedFitPosOnGround()) return position;

  const int own_layer = InteractiveGetLayer(), mask = GetDetectLayer();
  // Only this first cast writes CurrentStayObject. The retries look for a height alone.
  Vector3 ground = GetGroundPos(found, position, own_layer, mask, true, height_offset, true);
  for (int retry = 1; !found && retry <= kRetries; ++retry) {
    // Counted from the original offset: with 1 the retries start 1.3, 1.6, 1.9 and 2.2 above the
    // position. If all of them miss, the position comes back at its old height with found false.
    const float offset = height_offset + kRetryRise * static_cast<float>(retry);
    ground = GetGroundPos(found, position, own_layer, mask, true, offset, false);
  }
  return ground;
}

bool UnitBase::LandOnGround(bool /*has_space*/, float detect_offset) {
  bool found = false;
  SetPosition(FitPosHeight(m_vPosition, detect_offset, found));
  if (UnitVisualBase* visual = GetUnitVisual()) visual->SetVisualPos(m_vPosition);
  return found;
}

// The last entry is the one in force. Adding a material that is already listed does not move it:
// with 5 and 8 in the list, adding 5 again leaves 8 in force.
void UnitBase::AddCustomTerrainMaterial(int material) {
  if (std::ranges::count(CustomTerrainMaterialList, material) == 0)
    CustomTerrainMaterialList.push_back(material);
}

// The first source with an answer wins: a custom material, the object underfoot, water, and last
// the terrain. The object comes before water, so a unit on a building piece that stands in water
// reports the piece.
std::optional<int> UnitBase::SampleTerrainMaterial() const {
  if (!CustomTerrainMaterialList.empty()) return CustomTerrainMaterialList.back();
  if (const auto material = CurrentStayObject ? MaterialOf(*CurrentStayObject) : std::nullopt)
    return material;
  if (HasState(MoveStateType::InWater)) return kWater;
  return SubSceneManager::SampleTerrainType(m_vPosition);
}

// A change that cannot be reported yet is not stored, and so is tried again in the next frame.
void UnitBase::UpdateTerrainMaterial() {
  const std::optional<int> material = SampleTerrainMaterial();
  if (!material || *material == CurrentTerrainType || !MainObj()) return;
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>()) {
    CurrentTerrainType = *material;
    events->UnitMoveTerrainMaterialOnChanged(m_iDigGuid, MainObj(), *material);
  }
}

}  // namespace qx
