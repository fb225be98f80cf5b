// The render task's half of the batcher: from the packed instances of one arc to matrices in the buffers of
// their levels of detail, with shadows, cross-fades and colliders.
#include "render/instances/batching/asset_instance_batcher.h"
#include "render/instances/batching/matrix_helper.h"
#include "render/instances/batching/scatter_tables.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/settings/game_global_setting.h"
#include "render/view/camera_helper.h"
#include "world/terrain/hexagon_cell_helper.h"
#include "world/terrain/hexagon_grid.h"
#include "world/terrain/terrain_height_map.h"

namespace qx {

// One tree or object, as the fill places it.
struct LayerInstanceBatcher::Placement {
  // Encoded from the server x and z, so the same instance keeps its key when the terrain corner it
  // is drawn from moves.
  int64_t key = 0;
  uint16_t hash = 0;
  // Both are the same offset in the tile, position from TerrainPosition and server_position from
  // BaseTerrainPosition. Where the ground gives the height, only position.y receives it.
  Vector3 position, server_position;
  Vector3Int rotation;
  // radius already includes scale, and for objects it is twice the scaled mesh radius. distance2
  // is squared, so it compares with the limits whose names end in 2.
  float scale = 1, radius = 0, distance2 = 0;
};

namespace {

constexpr float kSunk = 0.025f;        // Trunks and rocks go this far into the ground, so that no gap shows.
// It multiplies a squared distance, so the reach in plain distance is about 1.32 times the limit:
// 100 becomes about 132.
constexpr float kShadowReach = 1.75f;  // Casters beyond the shadow distance still shadow what lies within.

// How many tufts are left out towards the far end of a quarter, by its place in the patch.
constexpr std::array GrassTessResScale{1.0f, 0.75f, 0.75f, 0.5f};
constexpr float kGrassPhaseX = 12.9898f, kGrassPhaseZ = 78.233f;

// A distance into a share of the band from `from` to `from + 1 / scale`. Equal ends make no band.
float ShareOf(float distance, float from, float inverse_span) {
  // An inverse_span of 0 gives a share of 0 at every distance, the near end. With from 20 and a
  // span of 40, a distance of 30 gives 0.25.
  return Clamp01((distance - from) * inverse_span);
}

}  // namespace

void LayerInstanceBatcher::ProcessCellOverrideLOD(const TerrainHeightMap& Heightmap,
                                                  const GameAssetLayerCell& LayerCell,
                                                  const HexagonCellInfo& CellInfo,
                                                  std::array<EViewLOD, 3>& ViewLODs) const {
  // Only the entry of this asset's own type is replaced. Without the override, the caller's levels
  // stand.
  if (!OverrideGlobalLOD) return;
  ViewLODs[AssetTypeInt] = HexagonTerrainCellHelper::GetViewLOD(
      LayerCell, CellInfo, Heightmap.TerrainPosition, {AssetLOD0_2, AssetLOD1_2, AssetLOD2_2});
}

// The given level only decides whether the sub-chunk is worth filling. Trees, objects and grass
// patches then each pick a level from their own distance.
void LayerInstanceBatcher::FillLayerInstanceBatcher(int SubChunkIndex, bool SubChunkVisible, EViewLOD ViewLOD,
                                                    const TerrainHeightMap& Heightmap,
                                                    const GameAssetInstances& LayerAssets,
                                                    const GameAssetLayerCell& LayerCell,
                                                    const GameAssetLayerItems& LayerInstance,
                                                    const HexagonCellInfo& CellInfo) {
  if (!AssetDebugRender || !IsDrawable(ViewLOD)) return;
  if (AssetType_ == AssetType::Asset_Grass) {
    // Only grass may be skipped for an unseen sub-chunk. A tree or object out of view can still
    // throw a shadow into it, so those are filled regardless and tested one by one.
    if (SubChunkVisible)
      FillGrassInstance(Heightmap, LayerAssets, LayerCell, LayerInstance, CellInfo, SubChunkIndex);
  } else {
    FillInstanceTreesOrObjects(Heightmap, LayerAssets, LayerCell, LayerInstance, SubChunkIndex);
  }
}

// MoveNext does not check for room, so PrepearInstanceBuffers has to hand out a buffer that is not
// full. A cross-faded instance passes here twice and is counted twice.
void LayerInstanceBatcher::AddBatchedTreeObject(EViewLOD ViewLOD, const Placement& placed, float FadeFactor) {
  MatrixHelper::TRS(PrepearInstanceBuffers(ViewLOD).MoveNext(), placed.position, placed.server_position,
                    placed.rotation, placed.scale, FadeFactor);
  ++counts_.Counter[AssetTypeInt];
}

// Only queues the collider. UpdateColliders completes it and hands it to the host at the next
// PreRenderInstanceBatcher, then empties the queue.
void LayerInstanceBatcher::AddCollider(const Placement& placed) {
  const bool is_tree = AssetType_ == AssetType::Asset_Tree;
  if (!EnableCollider) return;
  // Trees have a distance of their own, taken from the mesh radius. Objects lose the collider once
  // their level is LOD2.
  if (is_tree ? placed.distance2 >= ColliderDistance2
              : ViewLodAt(placed.distance2, {AssetLOD0_2, AssetLOD1_2, AssetLOD2_2}) == EViewLOD::LOD2)
    return;
  ColliderInfo& collider = CachedColliders.emplace_back();
  collider.WorldPos = placed.position;
  // Marks the layer as not yet known; UpdateColliders replaces it with the layer of the style.
  collider.Layer = -1;
  collider.Type = AssetType_;
  collider.Id = placed.key;
  collider.Hash = placed.hash;
  collider.VisualPos = placed.server_position;
  collider.ItemId = AssetItemId;
  // Folds scale and place into one whole number: scale 1 at x 10 and z 20 gives 123 + 3210 + 4260
  // = 7593.
  collider.ValidateID =
      TruncateToInt<int64_t>(placed.scale * 123 + placed.position.x * 321 + placed.position.z * 213);
  collider.Scale = placed.scale;
  collider.Rotate = Vector3(placed.rotation);
  ++counts_.Colliders;
}

// Follows the light from the top of a sphere that stands on WorldPos, and returns the middle
// between root and shadow tip, a radius around the shadow, and the tip. With radius 1, light (0.6,
// -0.8, 0) and flat ground at the root, the tip lies 3 along x, the centre 1.5, and the radius is
// about 2.34.
AssetInstanceBatcher::ShadowFootprint AssetInstanceBatcher::ComputePlanarPosRadius(
    const TerrainHeightMap& Heightmap, const Vector3& WorldPos, float Radius, const Vector3& LightDir) {
  // A sun at the horizon would cast shadows without end.
  const float down = std::min(LightDir.y, -0.05f);
  const Vector3 top = WorldPos + kUp * (2 * Radius);
  // The ray falls 4 radii from a top that is 2 radii up, so on level ground it runs on past the
  // surface. The next line then keeps its x and z and puts it on the terrain.
  Vector3 tip = top + LightDir * (4 * Radius / -down);
  tip.y = Heightmap.SampleHeightFast(tip);
  // 0.65 rather than half the length leaves a margin beyond both ends.
  return {(tip + WorldPos) * 0.5f, Length(tip - top) * 0.65f, tip};
}

// Slides the point along the light to the plane at Height: from y 5 to height 1 with light (0.6,
// -0.8, 0) it travels 4 / 0.8 = 5, which is 3 along x. A point below the plane goes back against
// the light.
Vector3 AssetInstanceBatcher::ProjectVertex(const Vector3& WorldPos, const Vector3& LightDir, float Height) {
  // Keeps a level light from dividing by zero. For light flatter than this the result no longer
  // lands exactly on Height.
  const float down = std::min(LightDir.y, -1e-4f);
  return WorldPos + LightDir * ((WorldPos.y - Height) / -down);
}

void LayerInstanceBatcher::AddShadow(const TerrainHeightMap& Heightmap, const Placement& placed,
                                     EViewLOD ViewLOD, const Matrix4& matrix) {
  if (ViewLOD >= EViewLOD::InVisible || !AssetCastShadow ||
      placed.distance2 > ShadowLOD1Distance2 * kShadowReach)
    return;
  // Counts the casters within reach, while ShadowCounter below counts those that pass every test,
  // so the difference is what the culling saved.
  ++counts_.ShadowTotalCounter[AssetTypeInt];
  AssetInstanceBatcher::ShadowFootprint shadow =
      AssetInstanceBatcher::ComputePlanarPosRadius(Heightmap, placed.position, placed.radius, LightDirection);
  // Root, centre and tip all go into the test, because a caster past the distance may throw its
  // shadow back towards the camera.
  if (!CameraHelper::CompareDistanceFromCamera2WithoutY(placed.position, shadow.center, shadow.tip,
                                                        ShadowLOD1Distance2))
    return;
  // The midpoint of root and tip can hang above or lie below uneven ground, so for trees it is set
  // on the terrain before the view test.
  if (AssetType_ == AssetType::Asset_Tree) shadow.center.y = Heightmap.SampleHeightFast(shadow.center);
  if (!CameraHelper::IsSphereInteractLeftRight(shadow.center, shadow.radius)) return;
  // The full shadow needs both a near caster and the finest level. A caster within the near shadow
  // distance that is drawn at LOD1 still takes the coarser one.
  const EViewLOD slot = placed.distance2 > ShadowLOD0Distance2 || ViewLOD != EViewLOD::LOD0
                            ? EViewLOD::Shadow_LOD
                            : EViewLOD::Shadow;
  if (!IsDrawable(slot)) return;
  Matrix4& copy = PrepearInstanceBuffers(slot).MoveNext();
  copy = matrix;
  // The caller's matrix stays as it is; only the copy gets the 1 that a plain affine matrix has in
  // this corner.
  copy[3][3] = 1;
  ++counts_.ShadowCounter[AssetTypeInt];
}

// Each instance is decoded, placed, given a level, checked against the server's state, and only
// then shadowed, culled and drawn. The shadow has to come before the view tests, or casters just
// off screen would lose theirs.
void LayerInstanceBatcher::FillInstanceTreesOrObjects(const TerrainHeightMap& Heightmap,
                                                      const GameAssetInstances& LayerAssets,
                                                      const GameAssetLayerCell& LayerCell,
                                                      const GameAssetLayerItems& LayerInstance,
                                                      int SubChunkIndex) {
  const std::span<const uint16_t> entries = LayerInstance.Entries(SubChunkIndex, LayerCell);
  if (entries.empty()) return;
  const bool is_tree = AssetType_ == AssetType::Asset_Tree;
  // Keeps the largest value met so far, so a sparse cell never lowers what a dense one asked for.
  MaxCountPerCell = std::max(MaxCountPerCell, LayerInstance.TotalCount * 4);
  counts_.TotalCounter[AssetTypeInt] += static_cast<int>(entries.size());
  const Vector3 limits2(AssetLOD0_2, AssetLOD1_2, AssetLOD2_2);
  const ScatterTables& tables = ScatterTables::Get();

  for (const uint16_t entry : entries) {
    // Index 0 is an empty slot; an index past the arrays is bad data, and as good as empty.
    const std::optional<PlacedInstance> decoded = LayerAssets.InstanceAt(entry);
    if (!decoded) continue;
    Placement placed;
    placed.hash = decoded->hash;
    // The stored height is dropped where the terrain supplies it, and so server_position.y is then
    // just the height of the base corner.
    const Vector3 local(decoded->position.x, is_tree || EnableTerrainSnap ? 0 : decoded->position.y,
                        decoded->position.z);
    placed.position = Heightmap.TerrainPosition + local;
    if (is_tree || EnableTerrainSnap)
      placed.position.y = Heightmap.SampleHeight(placed.position.x, placed.position.z) - kSunk;

    placed.distance2 = CameraHelper::DistanceFromCamera2(placed.position);
    const EViewLOD slot = ViewLodAt(placed.distance2, limits2);
    // Leaves before the costlier work, so an instance beyond its last level casts no shadow
    // either. Without a host there is no block to test.
    if (!IsDrawable(slot) || (host_ && host_->ContainsInEliminateBlock(placed.position))) continue;

    placed.server_position = Heightmap.BaseTerrainPosition + local;
    // FillSearchRadiusInstances encodes the same base coordinates, so both ask the server's state
    // about the same key.
    placed.key = AssetInstanceBatcher::EncodePosition(placed.server_position.x, placed.server_position.z);
    const float s = decoded->scale;
    // For trees and random scales the packed value is a share of the range: 0.25 between 0.8 and
    // 1.2 gives 0.9. Otherwise it is the scale itself.
    placed.scale = is_tree || EnableRandomScale ? ScaleRangle.x * (1 - s) + ScaleRangle.y * s : s;
    // Applied before the radius is taken, so that bounds, shadow and collider follow the changed
    // size.
    placed.scale *= AssetInstanceBatcher::ConfigReliveServerInstanceScale(placed.key, GameDeltaTime);
    placed.radius = AssetMeshRadius * placed.scale * (is_tree ? 1.0f : 2.0f);
    placed.rotation = decoded->rotation;
    // FixNormal is 0 or 1, so the stored tilt is either dropped or kept whole. The turn comes from
    // the low seven bits of the hash, so it is the same in every frame: hash 130 takes entry 2.
    if (is_tree)
      placed.rotation = {placed.rotation.x * FixNormal, tables.RandomAngle[placed.hash & 127],
                         placed.rotation.z * FixNormal};

    // Serves the shadow alone. The drawn copies are built in AddBatchedTreeObject, since their
    // fade differs by level.
    Matrix4 matrix;
    MatrixHelper::TRS(matrix, placed.position, placed.server_position, placed.rotation, placed.scale, 1);

    // The placed copy gives way to the server's object while that holds its position.
    const ServerInstanceInfo* server = nullptr;
    if (AssetInstanceBatcher::ConfigServerInstance(placed.key, *this, placed.hash, placed.position,
                                                   placed.rotation, placed.scale, server)) {
      // While the server's object is being destroyed, the shadow is still cast from here, for
      // objects only if it has InstanceInfo. The instance itself is not drawn.
      const bool dying = server && server->Flag == InstanceFlag::Flag_Destorying;
      if (dying && (is_tree || server->InstanceInfo)) AddShadow(Heightmap, placed, slot, matrix);
      continue;
    }
    AddShadow(Heightmap, placed, slot, matrix);

    if (!is_tree) {
      const float r = placed.radius;
      if (!CameraHelper::IntersectAABBFrustumLeftRightUpDown(placed.position + kUp * (r / 2), Vector3(r)))
        continue;
      AddCollider(placed);
      AddBatchedTreeObject(slot, placed, 1);
      continue;
    }

    // The sphere stands on the root, so its centre is one radius up.
    if (!CameraHelper::IsSphereInteractLeftRightUpDown(placed.position + kUp * placed.radius, placed.radius))
      continue;
    // Comes after the view test, so only instances in view queue a collider.
    AddCollider(placed);
    const float disc = AssetMeshDiscRadius * placed.scale;
    // A disc of zero would divide by zero in the shares below.
    if (!EnableLODFade || disc <= 0) {
      AddBatchedTreeObject(slot, placed, 1);
      continue;
    }
    // Near a boundary between levels both are drawn, the nearer fading out as the further fades in.
    const Vector3 toward = Normalized(placed.position - CameraHelper::CameraPosition);
    // Distance to the near rim of the disc, so that the fade starts and ends with the rims and not
    // with the trunk.
    const float edge = qx::Distance(placed.position - toward * disc, CameraHelper::CameraPosition);
    // The share of the disc still inside the boundary, 1 when all of it is nearer. With AssetLOD0
    // 50, disc 2 and the trunk at 50, the near rim is at 48 and t0 is 0.5. The second band is half
    // as wide again.
    const float t0 = (AssetLOD0 - edge) / (2 * disc), t1 = (AssetLOD1 - edge) / (3 * disc);
    if (t0 > 0 && t0 < 1) {
      // Falls slowly at first and steeply at the end: t0 0.5 still gives about 0.82, so the nearer
      // level stays nearly solid while the further one is half faded in.
      const float fade = 1 - std::exp2(-5 * t0);
      if (AssetEnableFade) {
        AddBatchedTreeObject(EViewLOD::LOD0, placed, fade);
        if (IsDrawable(EViewLOD::LOD1)) AddBatchedTreeObject(EViewLOD::LOD1, placed, 1 - t0);
      } else {
        // Without cross-fading one level has to do. The fade passes 0.5 at t0 0.2, so the nearer
        // level holds for most of the band, and throughout if LOD1 cannot be drawn.
        const EViewLOD nearer = fade > 0.5f || !IsDrawable(EViewLOD::LOD1) ? EViewLOD::LOD0 : EViewLOD::LOD1;
        if (IsDrawable(nearer)) AddBatchedTreeObject(nearer, placed, 1);
      }
    } else if (t1 > 0 && t1 < 1) {
      if (IsDrawable(EViewLOD::LOD1)) AddBatchedTreeObject(EViewLOD::LOD1, placed, 1 - std::exp2(-5 * t1));
      if (IsDrawable(EViewLOD::LOD2)) AddBatchedTreeObject(EViewLOD::LOD2, placed, 1 - t1);
    } else {
      // Needs no test of the slot, which was found drawable before the instance was placed.
      AddBatchedTreeObject(slot, placed, 1);
    }
  }
}

void LayerInstanceBatcher::FillGrassInstance(const TerrainHeightMap& Heightmap,
                                             const GameAssetInstances& LayerAssets,
                                             const GameAssetLayerCell& LayerCell,
                                             const GameAssetLayerItems& LayerInstance,
                                             const HexagonCellInfo& CellInfo, int SubChunkIndex) {
  const Vector3 limits2(AssetLOD0_2, AssetLOD1_2, AssetLOD2_2);
  const Vector3& corner = Heightmap.TerrainPosition;
  if (OverrideGlobalLOD && HexagonTerrainCellHelper::GetViewLOD(LayerCell, CellInfo, SubChunkIndex, corner,
                                                                limits2) == EViewLOD::InVisible)
    return;

  const std::span<const uint16_t> words = LayerInstance.Entries(SubChunkIndex, LayerCell);
  const std::span<const uint8_t> bytes = LayerInstance.GrassBytes(SubChunkIndex, LayerCell);
  // Each patch is one word and the byte at the same index, so lists of different length cannot be
  // paired.
  if (words.empty() || bytes.size() != words.size()) return;
  MaxCountPerCell = std::max(MaxCountPerCell, LayerInstance.TotalCount * 2);

  const ScatterTables& tables = ScatterTables::Get();
  const std::array texture_ids{TextureIndex, Texture2Index};
  const std::array res_factors{GrassResFactor, Grass2ResFactor};
  const std::array offsets{GrassOffset, Grass2Offset};
  const std::array ranges{ScaleRangle, Scale2Rangle};
  const float c = LayerAssets.DelatilHToTerrainW * 0.5f;
  // Corners of the four quarters of a tile, each c wide: (0, 0), (c, 0), (0, c) and (c, c).
  const std::array tess_x{0.0f, c, 0.0f, c}, tess_z{0.0f, 0.0f, c, c};

  const float widest = std::max({ScaleRangle.x, ScaleRangle.y, Scale2Rangle.x, Scale2Rangle.y});
  // Takes the widest scale and offset of both textures, so that no tuft's patch is culled while it
  // still shows.
  const float reach = c + AssetMeshRadius * widest + std::max(GrassOffset, Grass2Offset);
  const Vector3 half = Vector3(reach, 2.25f * reach, reach) * 1.5f;
  const float band = AssetLOD2 - AssetLOD0;
  const float inverse_band = band > 0 ? 1 / band : 0;
  // Widened before the sign is dropped, as the lowest 32-bit value has no positive counterpart in
  // 32 bits.
  const uint32_t seed = static_cast<uint32_t>(std::abs(static_cast<int64_t>(AssetGUID)));
  // A GrassStep of 0 takes every patch and 1 every second one. The lower bound of 1 keeps a
  // negative setting from stalling the loop.
  const int step = std::max(GrassStep + 1, 1);
  constexpr uint32_t kTable = ScatterTables::MAX_RANDOM_NUMBER;
  GrassFadeGrid& fades = owner_.GrassFades();
  const bool is_texture2 = Texture2Index != -1;

  for (int t = 0; t < std::ssize(words); t += step) {
    ++counts_.TotalCounter[AssetTypeInt];
    const GrassPatch patch = GameAssetInstances::PatchOf(words[t], bytes[t]);
    const float x = static_cast<float>(patch.x) * LayerAssets.DelatilHToTerrainW,
                z = static_cast<float>(patch.z) * LayerAssets.DelatilHToTerrainW;
    // The quarters start at 0 and c, and tufts scatter to both sides of those points, so the
    // middle of the patch is at c / 2.
    Vector3 center(corner.x + x + c / 2, 0, corner.z + z + c / 2);
    center.y = Heightmap.SampleHeightFastNotSafe(center.x, center.z);

    const EViewLOD slot = ViewLodAt(CameraHelper::DistanceFromCamera2(center), limits2);
    if (!IsDrawable(slot) || !CameraHelper::IntersectAABBFrustumLeftRightUpDown(center, half)) continue;

    // What has just come into view shows at once; what was in view already fades in.
    const int initial = EnableDistFade && CameraHelper::IsSphereInteractLeftRightLastFrame(center, reach)
                            ? 0
                            : GrassFadeGrid::kFull;
    // 0 up to the first level's distance, 1 from the last. The same share for last frame's camera
    // shows which tufts were there a moment ago.
    const float q = ShareOf(CameraHelper::DistanceFromCamera(center), AssetLOD0, inverse_band);
    const float q_before =
        ShareOf(qx::Distance(center, CameraHelper::CameraPositionPre), AssetLOD0, inverse_band);
    // Runs from the near factor to the far one: with 1 and 0.3, a share of 0.5 gives 0.65.
    const float density = FarFadeFactor + (1 - q) * FadeFactorMutl;
    const float density_before = FarFadeFactor + (1 - q_before) * FadeFactorMutl;
    const float shrink = 1 - q + q * GrassFade;
    // Depends only on the asset and the patch index, so a patch looks the same in every frame.
    const uint32_t d = seed + static_cast<uint32_t>(t);

    for (uint32_t j = 0; j < 4; ++j) {
      const uint32_t a = (d + 4 * j) % kTable;
      const int texture = is_texture2 && TextureBlend > tables.RandomScale[a] ? 1 : 0;
      const float wanted =
          res_factors[texture] * static_cast<float>(patch.resolution) * GrassTessResScale[(d + j) % 4];
      // Tufts between the two counts have just become surplus and are still visited so that they
      // can fade out. With densities 0.5 now and 0.6 before and 10 wanted, now is 5 and before is
      // 7: tufts 0 to 4 grow, 5 and 6 shrink.
      const int now = TruncateToInt(density * wanted), before = TruncateToInt(density_before * wanted * 1.2f);
      const int blades = std::min(GrassMaxRes, std::max(now, before));
      if (blades <= 0) continue;
      const float origin_x = corner.x + x + tess_x[j] + tables.RandomOffset[a];
      // Reads the table from its other end, so that x and z differ. The index runs from 1 to
      // kTable, which must itself be a valid entry.
      const float origin_z = corner.z + z + tess_z[j] + tables.RandomOffset[kTable - a];
      const float spread = 0.65f * c + offsets[texture];

      for (int i = 0; i < blades; ++i) {
        // The entry depends on the tuft's number and not on the count, so a change in density adds
        // or drops tufts at the end and moves none.
        const uint32_t e = (static_cast<uint32_t>(i) + d + 4 * j) % kTable;
        const Vector2 scatter = tables.Offset(e) * spread;
        Vector3 normal;
        Vector3 position(origin_x + scatter.x, 0, origin_z + scatter.y);
        position.y = Heightmap.SampleHeightAndFastNormal(position.x, position.z, normal);
        // Skips tufts on ground that slopes away from the camera, before the fade and matrix work.
        if (Dot(GrassCamPos - position, normal) < 0) continue;

        const bool growing = i < now;
        int fade = GrassFadeGrid::kFull;
        if (EnableDistFade) {
          // Fixed to the tile, so that a tuft keeps its fade wherever the quarter is shifted.
          const Vector2 in_tile(x + tess_x[j] + spread + scatter.x, z + tess_z[j] + spread + scatter.y);
          // A surplus tuft steps backwards, and a growing one starts at the patch's initial value.
          fade = fades.Advance(in_tile, GameframeCount, growing ? initial : 0,
                               growing ? GameDeltaTime : -GameDeltaTime);
        }
        // Decided per tuft, so a quarter of the second texture can still hold tufts of the first.
        // The size range stays that of the quarter.
        const int shown = TextureBlend < tables.RandomScale[e] ? 0 : texture;
        // Based on the server position, so the sway does not jump when TerrainPosition changes.
        const float server_x = Heightmap.BaseTerrainPosition.x + x + tess_x[j] + scatter.x;
        const float server_z = Heightmap.BaseTerrainPosition.z + z + tess_z[j] + scatter.y;
        const float phase =
            (server_x * kGrassPhaseX + server_z * kGrassPhaseZ) * VegetationMotionParametersX +
            VegetationMotionParametersZ;
        const Vector4& range = ranges[texture];
        // With a range of 0.5 to 1.5, a patch scale of 0.25 gives 0.75, which shrink then lowers
        // with distance.
        const float size = shrink * (range.x * (1 - patch.scale) + range.y * patch.scale);
        const MatrixHelper::Basis basis = MatrixHelper::Yawed(
            MatrixHelper::GetNormalMatrix(normal, size, size), tables.RandomAngleMatrix[e]);
        // Phase, cutoff, fade and slice vary by tuft, while the property block is shared by the
        // whole draw, so they travel with the matrix.
        MatrixHelper::TRS(PrepearInstanceBuffers(slot).MoveNext(), basis, position,
                          {phase, TextureCutoffs[shown], static_cast<float>(fade) / GrassFadeGrid::kFull,
                           static_cast<float>(texture_ids[shown])});
        ++counts_.Counter[AssetTypeInt];
      }
    }
  }
}

}  // namespace qx
