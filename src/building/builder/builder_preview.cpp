// The preview step: which sockets the preview may snap to, how it moves when it snaps to none, and whether it
// may be placed where it ends up.

#include <limits>

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/condition/conditions.h"
#include "building/extensions/math_extension.h"
#include "building/extensions/physic_extension.h"
#include "building/manager/builder_controller.h"
#include "building/manager/territory_info.h"
#include "building/piece_behaviour.h"
#include "building/socket/socket_behaviour.h"
#include "building/socket/socket_collider.h"
#include "core/game_layer.h"
#include "engine/base/time.h"
#include "engine/graphics/terrain.h"
#include "engine/physics/collider.h"
#include "render/settings/engine_render_settings.h"
#include "units/kinds/local_charactor.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx::Building::Builder {

namespace {

using Extensions::MathExtension;
using Extensions::PhysicExtension;

constexpr LayerMask kPieceMask = MaskOf(GameLayer::LAYER_PIECE);
// What free movement stands the preview on: the terrain, pieces and bunkers near and far.
constexpr LayerMask kFreeMovementMask = 0x24800200;
constexpr float kSightHeight = 1.8f;       // Metres above the player's feet that he looks from.
constexpr float kTieAngle = 0.05f;         // Degrees by which a later socket must beat the best.
constexpr float kSteepestUp = 0.5f;        // The least up component of a surface's normal to stand on.
constexpr float kOnTerrain = 0.1f;         // Metres above the terrain that still count as on it.
constexpr float kLiftBeforeDrop = 0.3f;    // Metres above the aim that the drop to the ground starts.
constexpr float kAttachMargin = 0.5f;      // Metres that the corner samples reach below the piece's box.
constexpr float kCentreSampleReach = 100;  // Metres that the centre sample reaches down.
constexpr int kAttachSamples = 5;          // Four corners, then the centre.

// Whether some socket of the piece could take the template.
bool Qualifies(const PieceBehaviour& piece, const PieceBehaviour* pieceTemplate) {
  // This is a cheap first filter on the candidates: one fitting socket is enough, and whether that
  // socket is occupied is left to UpdateMultipleSocket.
  if (!piece.Object().IsActiveInHierarchy()) return false;
  for (const auto& socket : piece.GetSockets()) {
    if (socket && socket->Adsorbable && !socket->IsDisabled && socket->AllowPiece(pieceTemplate)) return true;
  }
  return false;
}

// A hit on a terrain collider that lies on the terrain's own surface.
bool IsOnTerrain(const RaycastHit& hit) {
  if (!dynamic_cast<const TerrainCollider*>(hit.collider.Get())) return false;
  const Handle<Terrain> terrain = hit.collider->Object().GetComponent<Terrain>();
  // The collider is the terrain's ground itself when no drawn terrain says otherwise.
  if (!terrain) return true;
  // A point below the sampled height gives a negative difference and still counts, while one 0.5
  // above it does not and is treated as something other than the terrain's surface.
  return hit.point.y - terrain->SampleHeight(hit.point) < kOnTerrain;
}

}  // namespace

PieceBehaviour* BuilderBehaviour::PieceOf(const Handle<Collider>& collider) {
  if (!collider) return nullptr;
  // The collider may sit on a child object, so the search climbs through the parents, and it also
  // finds pieces that are inactive.
  return collider->Object().GetComponentInParent<PieceBehaviour>(Inactive::Include).Get();
}

void BuilderBehaviour::ResetFreeMovement() {
  // UpdatePreview calls this each time it runs, which lets UpdateFreeMovement act once per run and
  // gives the slope test a fresh start.
  FreeMovementUpdated = false;
  PreviewIsStayAbove = true;
}

void BuilderBehaviour::ClearSocket() {
  HasSocket = false;
  CurrentSocket = nullptr;
  LastSocket = nullptr;
}

void BuilderBehaviour::UpdatePreview() {
  // The verdict further down reads HasSocket, so it must start false and be set again only by a
  // snap made in this run.
  HasSocket = false;
  ApplicableParts.clear();
  ResetFreeMovement();
  PieceBehaviour* preview = CurrentPreview.Get();
  if (!preview) return;
  const PieceBehaviour* pieceTemplate = SelectedPieceTemplate.Get();

  // Candidates.
  switch (RayDetection) {
    case DetectionType::Vector: {
      const Vector3 ahead = BuilderCameraTransform->TransformPoint({0, 0, ActionDistance});
      for (const Handle<PieceBehaviour>& piece :
           BuildManager::Instance().GetAllNearestPiece(ahead, ActionDistance)) {
        // The search in the list keeps a piece that was returned more than once from being scored
        // twice.
        if (piece && Qualifies(*piece, pieceTemplate) &&
            std::ranges::find(ApplicableParts, piece) == ApplicableParts.end())
          ApplicableParts.push_back(piece);
      }
      break;
    }
    case DetectionType::OverlapSphere: {
      const Handle<SceneObject> caster = GetCaster();
      // With no caster the list stays empty and control passes to UpdateFreeMovement, which gives
      // up for the same reason, so the preview stays where it is.
      if (!caster) break;
      // A piece met through several colliders counts once for each.
      for (const Handle<PieceBehaviour>& piece : PhysicExtension::GetNeighborsTypeBySphere<PieceBehaviour>(
               caster->Position(), ActionDistance, kPieceMask, 0)) {
        if (!piece) break;
        if (Qualifies(*piece, pieceTemplate)) ApplicableParts.push_back(piece);
      }
      break;
    }
    case DetectionType::Raycast: {
      const int count =
          Physics::RaycastAll(GetRay(), Hits, ActionDistance, kPieceMask, Triggers::UseGlobalSetting);
      std::shared_ptr<SocketBehaviour> socket;
      for (int i = 0; i < count; ++i) {
        const Handle<Socket::SocketCollider> found =
            Hits[i].collider ? Hits[i].collider->Object().GetComponent<Socket::SocketCollider>() : nullptr;
        if (found && found->BindSocketInfo) socket = found->BindSocketInfo;
      }
      if (socket) {
        UpdateSingleSocket(socket);
      } else {
        UpdateFreeMovement();
      }
      break;
    }
    default:
      break;
  }
  // The Raycast case has already moved the preview by now, so only the two modes that gather
  // pieces are handled here.
  if (RayDetection == DetectionType::Vector || RayDetection == DetectionType::OverlapSphere) {
    if (!ApplicableParts.empty()) {
      UpdateMultipleSocket(&ApplicableParts);
    } else {
      UpdateFreeMovement();
    }
  }
  if (!CurrentPreview) return;  // A condition may have cleared it.

  // The verdict: the first check that fails decides, and those after it do not run.
  AllowPlacement = IsAllowPlacementByMaxPieceCount && IsAllowPlacementByMaterialCount &&
                   IsAllowPlacementByOtherTerritoryRange && IsAllowPlacementByAttackedState &&
                   PreviewIsStayAbove && preview->CheckPlacementConditions() && CheckInternalConditions() &&
                   CheckPlacementAttachPiece();

  // A territory stone may not found a territory that meets another.
  if (preview->SystemTypeID == 2) {
    // The overlap is worked out even when the verdict is already negative, so the line, the
    // rectangle and the callback stay up to date while the stone cannot be placed.
    const auto overlapping = CheckOverlapTerriory();
    const bool overlap = overlapping != nullptr;
    // The callback runs on a change, and also for the first result, which would otherwise go
    // unreported if it equalled the flag's starting value.
    if (overlap != IsOverlapTerritory || !IsCallBackedOverlapTerritory) {
      IsCallBackedOverlapTerritory = true;
      IsOverlapTerritory = overlap;
      PlaceTerritoryOverlapCallBack(overlap);
    }
    // The rectangle holds the least x and z, then the greatest. A centre at x 100, z 50 with a
    // size of 30 gives (70, 20, 130, 80), and all zeros are written when nothing overlaps.
    Vector4 rect{0, 0, 0, 0};
    if (overlapping) {
      const Vector3 c = SubSceneManager::ServerToClientPosition(overlapping->TerritoryPos);
      const float s = BuilderController::TerritorySize;
      rect = {c.x - s, c.z - s, c.x + s, c.z + s};
    }
    EngineRenderSettings::GlobalGizmosOverlapRect = rect;
    // The position is passed unconverted because UpdateTerritoryLineRenderer does the conversion
    // from server to client coordinates itself.
    if (LocalPlayer) UpdateTerritoryLineRenderer(LocalPlayer->Position());
    AllowPlacement = AllowPlacement && !overlap;
  }

  // The verdict is copied to the template only after the territory test, so both it and the
  // preview's material show the final result.
  if (SelectedPieceTemplate) SelectedPieceTemplate->IsAllowPlace = AllowPlacement;
  preview->UpdateAllowPlacementMaterial(AllowPlacement);
  if (AllowPlacement) preview->UpdateNeighborsDetector();
}

Vector3 BuilderBehaviour::SnappedPosition(SocketBehaviour& socket, const Vector3& offsetPosition) const {
  // The type is read as two bits: 1 turns the offset by the player's chosen rotation, 2 turns the
  // socket's own local position, and 3 does both. Below 1 the offset is used as it stands.
  const int type = socket.ApplyCustomRotateType;
  if (type < 1) return socket.TransformPosition(offsetPosition);
  const Quaternion turn = Euler(CurrentRotationOffset);
  const Vector3 saved = socket.GetLocalPosition();
  if (type & 2) socket.SetLocalPosition(turn * saved);
  const Vector3 position = socket.TransformPosition((type & 1) ? turn * offsetPosition : offsetPosition);
  // The socket is moved only to let TransformPosition compute with the turned place. Without this
  // restore the turn would add up with every call, and the socket would drift around its piece.
  socket.SetLocalPosition(saved);
  return position;
}

// Picks the socket closest in angle to the aim among the pieces given, and moves the preview once,
// after the walk. The tests run roughly from cheap to costly, with the offset lookup and the line
// cast left for sockets that already beat the best so far.
void BuilderBehaviour::UpdateMultipleSocket(const std::vector<Handle<PieceBehaviour>>* pieces) {
  PieceBehaviour* preview = CurrentPreview.Get();
  if (!pieces || !preview) return;
  CurrentSocket = nullptr;
  const Handle<SceneObject> caster = GetCaster();
  if (!caster || !LocalPlayer) return;
  const PieceBehaviour* pieceTemplate = SelectedPieceTemplate.Get();
  const Ray ray = GetRay();
  const Vector3 from = caster->Position();
  const Vector3 player = LocalPlayer->ClientPosition();
  // Starting at infinity lets the first socket pass the margin test, whatever its angle.
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestPosition;
  Quaternion bestRotation = kIdentity;

  for (const Handle<PieceBehaviour>& handle : *pieces) {
    PieceBehaviour* piece = handle.Get();
    if (!piece || piece->GetSockets().empty() || !piece->IsLocalCharacterPiece()) continue;
    for (const auto& socket : piece->GetSockets()) {
      if (!socket || !socket->IsActive() || !socket->Adsorbable || socket->IsDisabled ||
          socket->CheckOccupancy(pieceTemplate) || !socket->AllowPiece(preview) || piece->IgnoreSocket)
        continue;
      const Vector3 socketPosition = socket->GetPosition();
      // Squared lengths are compared to avoid a square root for each socket: with an
      // ActionDistance of 5, the limit is 25.
      if (SqrLength(socketPosition - from) > ActionDistance * ActionDistance) continue;
      const float angle = Angle(ray.direction, socketPosition - ray.origin);
      // The margin makes near ties go to the socket met first, so two almost equal angles do not
      // compete. With the best at 10 degrees, a socket at 9.97 loses and one at 9.9 wins.
      // OverlapAngles is an upper limit that even the first candidate must stay under.
      if (!(angle < best && best - angle > kTieAngle && angle < OverlapAngles)) continue;
      const std::shared_ptr<Socket::Offset> offset = socket->GetOffset(preview);
      if (!offset || socket->CheckOccupancy(pieceTemplate)) continue;
      // The unturned position is used for the test below; a custom rotation is applied only once
      // the socket has passed.
      Vector3 position = socket->TransformPosition(offset->Position);
      // Not behind the player, seen from the caster.
      if (Dot(Normalized(position - from), Normalized(position - player)) <= 0) continue;
      // The line runs from the player's eye height to the socket and meets pieces only. Being
      // stopped by the socket's own piece is accepted, since a socket can lie on or inside it, but
      // another piece in between rules the socket out.
      const std::optional<RaycastHit> blocked = Physics::Linecast(
          player + Vector3(0, kSightHeight, 0), socketPosition, kPieceMask, Triggers::Ignore);
      if (blocked && BuilderBehaviour::PieceOf(blocked->collider) != piece) continue;

      if (socket->ApplyCustomRotateType >= 1) position = SnappedPosition(*socket, offset->Position);
      const Vector3 turn =
          preview->RotateOnSockets ? offset->Rotation : offset->Rotation + CurrentRotationOffset;
      // This only records the candidate; a later socket with a smaller angle may still replace it.
      CurrentSocket = socket;
      bestPosition = position;
      bestRotation = socket->GetRotation() * Euler(turn);
      best = angle;
    }
  }
  // Every candidate may have failed, in which case the preview follows the aim as if no piece were
  // near.
  if (!CurrentSocket) return UpdateFreeMovement();
  preview->Object().SetPosition(bestPosition);
  preview->Object().SetRotation(bestRotation);
  HasSocket = true;
  LastSocket = CurrentSocket;
}

// Handles the one socket that the aim ray found, so there is no scoring: the socket is either
// usable or the preview moves freely.
void BuilderBehaviour::UpdateSingleSocket(const std::shared_ptr<SocketBehaviour>& socket) {
  PieceBehaviour* preview = CurrentPreview.Get();
  if (!socket || !preview) return;
  CurrentSocket = nullptr;
  const PieceBehaviour* pieceTemplate = SelectedPieceTemplate.Get();
  if (socket->IsActive() && socket->Adsorbable && !socket->IsDisabled && socket->AllowPiece(pieceTemplate) &&
      !preview->IgnoreSocket)
    CurrentSocket = socket;
  if (!CurrentSocket) return UpdateFreeMovement();

  const std::shared_ptr<Socket::Offset> offset = socket->GetOffset(pieceTemplate);
  // Taken already: the preview stays where it was.
  if (socket->CheckOccupancy(pieceTemplate)) return;
  if (!offset) return UpdateFreeMovement();
  const Vector3 position = SnappedPosition(*socket, offset->Position);
  const Vector3 turn = preview->RotateOnSockets ? offset->Rotation + CurrentRotationOffset : offset->Rotation;
  preview->Object().SetPosition(position);
  preview->Object().SetRotation(socket->GetRotation() * Euler(turn));
  HasSocket = true;
  LastSocket = CurrentSocket;
}

// Applies the movement type to a target that the caller has already worked out, with its offset
// included.
void BuilderBehaviour::PutPreview(const Vector3& position) {
  SceneObject& object = CurrentPreview->Object();
  switch (PreviewMovementType) {
    case MovementType::Normal:
      object.SetPosition(position);
      break;
    case MovementType::Smooth:
      // Each call covers a fraction of the remaining gap: a PreviewSmoothTime of 10 and a frame of
      // 0.02 seconds move the preview a fifth of the way.
      object.SetPosition(Lerp(object.Position(), position, PreviewSmoothTime * Time::Delta()));
      break;
    case MovementType::Grid:
      object.SetPosition(MathExtension::PositionToGridPosition(PreviewGridSize, PreviewGridOffset, position));
      break;
    default:
      break;
  }
}

void BuilderBehaviour::UpdateFreeMovement() {
  PieceBehaviour* preview = CurrentPreview.Get();
  // Several paths in one run can lead here, and the flag makes the later ones do nothing.
  // UpdatePreview must reset it first, or the preview would stop following the aim.
  if (!preview || FreeMovementUpdated) return;
  const Handle<SceneObject> caster = GetCaster();
  if (!caster) return;
  SceneObject& object = preview->Object();
  const Vector3 offset = preview->OriginOffset + preview->PreviewOffset;
  FreeMovementUpdated = true;
  // An OutOfRangeDistance of 0 means that it is not set, and the ray then reaches as far as
  // ActionDistance.
  const float dist = OutOfRangeDistance != 0 ? OutOfRangeDistance : ActionDistance;
  const Quaternion turn = Euler(CurrentRotationOffset);
  const Quaternion templateRotation =
      SelectedPieceTemplate ? SelectedPieceTemplate->Object().LocalRotation() : kIdentity;

  if (const std::optional<RaycastHit> hit =
          Physics::Raycast(GetRay(), dist, kFreeMovementMask, Triggers::Ignore)) {
    const Vector3 target = hit->point + offset;
    if (PreviewMovementType == MovementType::Normal) {
      // The up component of the normal is the cosine of the slope, so 0.5 refuses surfaces steeper
      // than 60 degrees. The preview still moves there; only the verdict in UpdatePreview turns
      // negative.
      if (Dot(hit->normal, kUp) < kSteepestUp) PreviewIsStayAbove = false;
      object.SetPosition(target);
      // In this mode the preview never rests on a refused spot: it is tried at the target and put
      // back to the last place that passed. The transforms are synchronised before the question,
      // so that physics queries see the preview at its trial position.
      if (PreviewMovementOnlyAllowed) {
        // Asked where it would stand, with the turn of the previous frame.
        Physics::SyncTransforms();
        if (preview->CheckPlacementConditions()) {
          LastAllowedPosition = target;
        } else {
          object.SetPosition(LastAllowedPosition);
        }
      }
    } else {
      PutPreview(target);
    }

    Quaternion rotation;
    if (preview->RotateAccordingSlope) {
      rotation = caster->Rotation() * templateRotation * turn;
      // The tilt that takes the caster's up direction to the surface normal is applied only on the
      // terrain's own surface. On pieces and other ground the preview keeps the rotation computed
      // above.
      if (IsOnTerrain(*hit)) rotation = FromToRotation(caster->Up(), hit->normal) * turn * rotation;
    } else {
      // With LockRotation the preview turns along with the caster's look; without it only the
      // chosen rotation offset counts, so the preview keeps its heading while the player looks
      // around.
      rotation = (LockRotation ? GetCasterLookRotation() * templateRotation * turn : turn);
    }
    object.SetRotation(rotation);
    // A preview standing freely must not keep a socket from an earlier run, because CurrentSocket
    // is passed on when the piece is placed.
    ClearSocket();
    return;
  }

  // Nothing ahead within reach: the point at the end of the aim, brought down to the ground.
  object.SetRotation(LockRotation ? GetCasterLookRotation() * templateRotation * turn : turn);
  // A GroundUpperHeight of 0 projects the aim from the caster, and any other value projects it
  // from the camera, so looking up or down then changes the height.
  const Handle<SceneObject> base = preview->GroundUpperHeight == 0 ? caster : BuilderCameraTransform;
  Vector3 point = base->Position() + base->Forward() * dist;
  if (preview->GroundUpperHeight > 0) {
    const std::optional<RaycastHit> ground =
        Physics::Raycast(Ray(point, -kUp), kInfinity, kFreeMovementMask, Triggers::Ignore);
    if (!ground) return;
    // The height is capped above the ground but not raised. With ground at 5, a GroundUpperHeight
    // of 3 and no OriginOffset, an aim at 12 comes down to 8, while an aim at 6 stays at 6.
    point.y = std::min(point.y, ground->point.y + preview->OriginOffset.y + preview->GroundUpperHeight);
  } else if (preview->FreePlacement) {
    // Free placement casts no ray and keeps the preview level with the caster, even over a drop.
    point.y = caster->Position().y;
  } else if (const std::optional<RaycastHit> ground =
                 Physics::Raycast(Ray(point + Vector3(0, kLiftBeforeDrop, 0), -kUp), kInfinity,
                                  kFreeMovementMask, Triggers::Ignore)) {
    // The ray starts a little above the point, so an aim that ends just under the surface still
    // finds it. If nothing is met, the point keeps the height of the aim.
    point.y = ground->point.y;
  }
  PutPreview(point + offset);
  ClearSocket();
}

bool BuilderBehaviour::CheckInternalConditions() {
  const PieceBehaviour* preview = CurrentPreview.Get();
  if (!preview) return false;
  if (preview->RequireSocket && !HasSocket) return false;
  // The distance is checked only when OutOfRangeDistance is set, since the aim may then reach
  // beyond ActionDistance. With 20 and 8, a preview shown 15 metres away is visible but cannot be
  // placed.
  if (OutOfRangeDistance == 0) return true;
  const Handle<SceneObject> caster = GetCaster();
  return caster && Distance(caster->Position(), preview->Object().Position()) < ActionDistance;
}

void BuilderBehaviour::InitCacheAttachPieceDataList() {
  if (!CacheAttachPieceDataList) CacheAttachPieceDataList.emplace();
  // The samples are made once and reused by later checks; a list with fewer than the five needed
  // is rebuilt.
  if (CacheAttachPieceDataList->size() <= 4) {
    CacheAttachPieceDataList->clear();
    for (int i = 0; i < kAttachSamples; ++i)
      CacheAttachPieceDataList->push_back(std::make_shared<ChackAttachPieceData>());
  }
  for (const auto& sample : *CacheAttachPieceDataList) sample->Reset();
  if (!CacheAttachPieceDataDic) CacheAttachPieceDataDic.emplace();
  // The lists are emptied but their layer keys stay, so a key in the dictionary does not mean that
  // a sample was found on that layer this time.
  for (auto& [layer, samples] : *CacheAttachPieceDataDic) samples.clear();
}

// Decides whether the piece stands on one kind of ground: rays go down from its four top corners
// and its centre, and all five must meet the same layer. It also leaves in AttachPieceDataID the
// piece underneath, which is later sent with the placement, or -1 for none.
bool BuilderBehaviour::CheckPlacementAttachPiece() {
  PieceBehaviour* preview = CurrentPreview.Get();
  const Handle<Piece::InternalColliderCondition> condition =
      preview ? preview->Object().GetComponent<Piece::InternalColliderCondition>() : nullptr;
  // Pieces of type 1 and those without the collider condition pass without sampling. The ID is
  // reset here so that one from an earlier preview is not sent along.
  if (!preview || preview->SystemTypeID == 1 || !condition) {
    AttachPieceDataID = -1;
    return true;
  }
  const auto& allowed = condition->GetAllowPieceLayer();
  // A mask of 0 matches no layer, so without an allowed list none of the rays can hit.
  const LayerMask mask = allowed ? MaskOf(*allowed) : 0;
  InitCacheAttachPieceDataList();
  std::vector<std::shared_ptr<ChackAttachPieceData>>& samples = *CacheAttachPieceDataList;

  const std::vector<Vector3>& corners = preview->GetWorldTopVertexsByBounds();
  // Custom corner lists of other lengths are not sampled: without four corners the piece cannot be shown to
  // stand on its ground.
  if (corners.size() < 4) {
    AttachPieceDataID = -1;
    return false;
  }
  // The corner rays start at the top of the box, so they must cross its whole height before
  // reaching the ground: a box 2 metres tall gives rays of 2.5.
  const float size = preview->MeshBounds.Size().y;
  // Corners 0 and 2 are taken as diagonal opposites, so the order of the list matters. From (0, 2,
  // 0) and (4, 2, 6) the centre is (2, 2, 3).
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;

  for (int i = 0; i < 4; ++i) {
    const auto hit =
        Physics::Raycast(Ray(corners[i], -kUp), size + kAttachMargin, mask, Triggers::UseGlobalSetting);
    if (!hit) continue;
    // The layer is recorded for whatever was hit, but the ID and height only for a piece. Plain
    // terrain therefore counts as common ground without giving anything to attach to.
    samples[i]->Layer = hit->collider->Object().Layer();
    if (const PieceBehaviour* piece = PieceOf(hit->collider)) {
      samples[i]->PieceID = piece->PieceID;
      samples[i]->Height = hit->distance;
    }
  }
  // The centre ray reaches much further than the corner rays, so a hollow under the middle still
  // yields a layer to compare.
  if (const auto hit =
          Physics::Raycast(Ray(centre, -kUp), kCentreSampleReach, mask, Triggers::UseGlobalSetting)) {
    samples[4]->Layer = hit->collider->Object().Layer();
    if (const PieceBehaviour* piece = PieceOf(hit->collider)) {
      samples[4]->IsCenterPoint = true;
      samples[4]->PieceID = piece->PieceID;
      samples[4]->Height = hit->distance;
    }
  }
  for (int i = 0; i < kAttachSamples; ++i)
    (*CacheAttachPieceDataDic)[samples[i]->Layer].push_back(samples[i]);

  const int layer = samples[0]->Layer;
  // Layer 0 does not count as ground. One differing sample is enough to refuse: layers 23, 23, 23,
  // 23 and 9 fail.
  bool sameGround = layer > 0;
  for (int i = 1; i < kAttachSamples; ++i) sameGround = sameGround && samples[i]->Layer == layer;
  if (!sameGround) {
    AttachPieceDataID = -1;
    return false;
  }
  // Only the centre decides the attachment, so corners resting on other pieces of the same layer
  // do not affect the ID.
  AttachPieceDataID = samples[4]->IsCenterPoint ? samples[4]->PieceID : -1;
  return true;
}

std::shared_ptr<Territory::OtherTerritoryInfo> BuilderBehaviour::CheckOverlapTerriory() {
  if (!LocalPlayer) return nullptr;
  const float size = BuilderController::TerritorySize;
  // Both squares have the same size and both centres are in server coordinates. The new territory
  // is centred on the player, not on the preview, and the first overlapping entry in the list is
  // returned.
  for (const auto& other : BuildManager::Instance().OtherTerritoryList) {
    if (other &&
        BuilderController::CheckSquareOverlap(LocalPlayer->Position(), size, other->TerritoryPos, size))
      return other;
  }
  return nullptr;
}

}  // namespace qx::Building::Builder
