/*
 * Settles a large template on the ground from the top down: root, then each group's anchor, then
 * the children of that group. The order matters, because each step starts from the world position
 * that the steps before it have left. A single Ground, made from the template's settings, answers
 * all the height and normal queries of a pass.
 */
#include "world/tilescene/template_snapping.h"

#include "core/engine_helper.h"
#include "core/game_layer.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/tilescene/game_asset_template.h"

namespace qx {
namespace {

struct Footing {
  float height;
  Vector3 normal;
};

// Chooses where heights come from. With BunkerRaycast there is no terrain to sample, so every
// query is a ray cast that also meets the bunker layers. Otherwise the terrain found at the root's
// position answers, and a point where it has no height falls back on a ray cast against the
// terrain layer alone.
class Ground {
 public:
  explicit Ground(const GameAssetTemplate& large)
      : layers_(large.BunkerRaycast ? L::Mask(L::LAYER_TREEAIN, L::LAYER_BUNKER, L::LAYER_BUNKER_FAR)
                                    : L::Mask(L::LAYER_TREEAIN)),
        terrain_(large.BunkerRaycast
                     ? nullptr
                     : SubSceneManager::GetSubSceneHexagonTerrain(large.Object().Position())) {}

  std::optional<Footing> Below(const Vector3& position) const {
    if (const auto point = terrain_ ? terrain_->SampleTerrainHeightSimple(position) : std::nullopt)
      return Footing{point->y, *terrain_->SampleTerrainNormalSimple(position)};
    Vector3 point, normal;
    if (!EngineHelper::SampleTerrainRaycastheightAndNormal(position, point, normal, layers_))
      return std::nullopt;
    return Footing{point.y, normal};
  }

  // Only if all four corners have ground.
  std::optional<Footing> Below(const Matrix4& frame, std::array<Vector3, 4> corners) const {
    float sum = 0;
    // The corners are a copy, and each is replaced by its point on the ground, which the normal
    // below is made from.
    for (Vector3& corner : corners) {
      corner = MultiplyPoint(frame, corner);
      const std::optional<Footing> footing = Below(corner);
      if (!footing) return std::nullopt;
      sum += corner.y = footing->height;
    }
    // The corners go round the box, so these are its two diagonals. On flat ground, corners
    // (-1,0,1), (1,0,1), (1,0,-1), (-1,0,-1) give a cross product of (0,-1,0), which the sign
    // turns into (0,1,0). The normal thus points up whichever way the corners run.
    const Vector3 normal = Cross(Normalized(corners[1] - corners[3]), Normalized(corners[0] - corners[2]));
    return Footing{sum / 4, normal * Sign(normal.y)};
  }

 private:
  using L = GameLayer;

  int layers_;
  Handle<HexagonTerrain> terrain_;
};

void SetHeight(SceneObject& object, float height) {
  object.SetPosition(Flattened(object.Position()) + kUp * height);
}

Quaternion Lean(const Footing& footing, const SceneObject& frame) {
  // The normal is brought into the frame's own space, because the result is used as a local
  // rotation.
  return FromToRotation(kUp, frame.InverseTransformDirection(footing.normal));
}

void SnapGroup(const AssetTemplateGroupInfo& group, const SceneObject& root, const Ground& ground) {
  SceneObject& anchor = *group.GroupTarget;
  // A group that is not placed itself goes back to its neutral pose and keeps its scale. Its
  // children are then placed one by one.
  if (!group.PlacementTerrain) return anchor.SetLocalPose(kZero, kIdentity, anchor.LocalScale());
  // x and z are half widths here: an x of 2 gives corners from -2 to 2. The y is no part of the
  // box but a lift above the ground.
  const float x = group.BoxSize.x, z = group.BoxSize.z;
  const auto footing = group.BoxMode ? ground.Below(Compose(anchor.Position(), anchor.Rotation(), kOne),
                                                    {{{-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}}})
                                     : ground.Below(anchor.Position());
  if (!footing) return;
  SetHeight(anchor, footing->height + group.BoxSize.y);
  if (group.FixNormal) anchor.SetLocalRotation(Lean(*footing, root));
}

void SnapChild(const AssetTemplateInfo& child, const SceneObject& parent, const Ground& ground) {
  SceneObject& anchor = *child.Target;
  const Matrix4 frame = Compose(anchor.Position(), Euler(child.Rotation), anchor.LocalScale());
  const auto footing = child.Type == PlacementType::Box
                           ? ground.Below(frame, {child.Pivot0Offset, child.Pivot1Offset, child.Pivot2Offset,
                                                  child.Pivot3Offset})
                           : ground.Below(MultiplyPoint(frame, child.CenterOffset));
  if (!footing) return;
  SetHeight(anchor, footing->height + child.Offset);
  // The child's own rotation applies first and the lean tilts the result, so its heading is kept
  // on a slope.
  if (child.FixNormal) anchor.SetLocalRotation(Lean(*footing, parent) * Euler(child.Rotation));
}

}  // namespace

void UpdateNormalFix(GameAssetTemplate& large) {
  if (!large.PlacementTerrain) return;
  SceneObject& root = large.Object();
  const Ground ground(large);
  const std::optional<Footing> footing = ground.Below(root.Position());
  // No ground under the root ends the whole pass, so groups and children keep their poses too.
  if (!footing) return;
  SetHeight(root, footing->height);
  // Keeps only the turn about the vertical: (10, 90, 5) becomes (0, 90, 0).
  root.SetLocalEulerAngles(kUp * root.LocalEulerAngles().y);

  for (const AssetTemplateGroupInfo& group : large.TemplateGroups) {
    // A root that is its own group's anchor must stay where it is.
    if (group.GroupTarget && group.GroupTarget != &root) SnapGroup(group, root, ground);
    for (const AssetTemplateInfo& child : group.TemplateAssets) {
      if (!child.Target) continue;
      child.Target->SetLocalEulerAngles(child.Rotation);
      // Children are placed singly only where their group was not. Under a placed group they just
      // get their stored rotation back.
      if (child.Type != PlacementType::None && !group.PlacementTerrain)
        SnapChild(child, group.GroupTarget ? *group.GroupTarget : root, ground);
    }
  }
}

}  // namespace qx
