#include "render/instances/eliminate/asset_instance_eliminate_render.h"

#include "core/engine_helper.h"
#include "core/services/worker_thread_queue.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/instances/asset_instance_manager.h"
#include "render/view/camera_helper.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_ENUM(EliminateType, {"Eliminate_All", EliminateType::Eliminate_All},
        {"Eliminate_Grass", EliminateType::Eliminate_Grass},
        {"Eliminate_TreeObj", EliminateType::Eliminate_TreeObj},
        {"Eliminate_None", EliminateType::Eliminate_None});
QX_ENUM(EliminateShape, {"Eliminate_Sphere", EliminateShape::Eliminate_Sphere},
        {"Eliminate_Box", EliminateShape::Eliminate_Box});

QX_TYPE(AssetInstanceEliminateRender, Component) {
  type.Field("Eliminate", &AssetInstanceEliminateRender::Eliminate)
      .Field("Shape", &AssetInstanceEliminateRender::Shape)
      .Field("Size", &AssetInstanceEliminateRender::Size)
      .Field("Offset", &AssetInstanceEliminateRender::Offset)
      .Field("EliminateIntensity", &AssetInstanceEliminateRender::EliminateIntensity);
}

namespace {

bool MarksBlocks(EliminateType type) {
  return type == EliminateType::Eliminate_All || type == EliminateType::Eliminate_TreeObj;
}

}  // namespace

void AssetInstanceEliminateRender::OnEnable() {
  WorkerThreadQueue::WaitForFinish();
  Position = Object().Position();
  if (AssetInstanceManager::ContainsInEliminate(Eliminate, Position)) AddToGlobalEliminateRenders();
}

void AssetInstanceEliminateRender::OnDisable() { RemoveFromGlobalEliminateRenders(); }

void AssetInstanceEliminateRender::Update() {
  const Vector3 position = Object().Position(), rotation = Object().EulerAngles();
  // The render task reads the matrices, the bounds, the blocks and what they are made from, so these change
  // only between tasks, and only when the values themselves have changed.
  const Inputs inputs{position, Offset, Size, rotation.y, Eliminate, Shape, EliminateIntensity};
  if (inputs != ChangedFlag) {
    WorkerThreadQueue::WaitForFinish();
    const bool moved = !ChangedFlag || ChangedFlag->position != position || ChangedFlag->offset != Offset ||
                       ChangedFlag->size != Size || ChangedFlag->yaw != rotation.y;
    ChangedFlag = inputs;
    Position = position;
    Rotation = rotation;
    if (moved) RebuildMatrices();
    UpdateBlockIndex();
  }

  const bool wanted = AssetInstanceManager::ContainsInEliminate(Eliminate, Position) &&
                      (IsRenderInFrustum() || AssetInstanceManager::ContainsInColliderBounds(Position));
  if (!wanted) return RemoveFromGlobalEliminateRenders();
  if (CachedEliminate != Eliminate) {
    // A new kind may belong to other sets.
    RemoveFromGlobalEliminateRenders();
    CachedEliminate = Eliminate;
  }
  AddToGlobalEliminateRenders();
}

void AssetInstanceEliminateRender::RebuildMatrices() {
  const Vector3 center = Object().TransformPoint(Offset);
  const Matrix4 placed = Compose(center, Euler(0, Rotation.y, 0), kOne);
  WorldToLocalMatrix = glm::inverse(placed);
  LocalToWorldMatrix = Compose(center, Euler(0, Rotation.y, 0), Size);
  for (int column = 0; column < 3; ++column) LocalToWorldMatrix[column].w = 0;
  LocalToWorldMatrix[3].w = 1;
  Bound = Bounds::FromSize(center, Size);
}

void AssetInstanceEliminateRender::AddToGlobalEliminateRenders() {
  if (AddToRender) return;
  WorkerThreadQueue::WaitForFinish();
  ActiveEliminateIntensity = 0;
  GameTime = 0;
  AddToRender = true;
  PlayForward = true;
  CachedEliminate = Eliminate;
  AssetInstanceManager::AddEliminateRender(*this);
}

void AssetInstanceEliminateRender::RemoveFromGlobalEliminateRenders() {
  if (!AddToRender) return;
  AssetInstanceManager::RemoveEliminatenRender(*this);
  AddToRender = false;
  PlayForward = false;
  GameTime = 0;
}

bool AssetInstanceEliminateRender::IsRenderInFrustum() const {
  return CameraHelper::IntersectAABBFrustum(Position, Size, 3);
}

bool AssetInstanceEliminateRender::IsRenderInFrustumForTask() const {
  return ChangedFlag && CameraHelper::IntersectAABBFrustum(ChangedFlag->position, ChangedFlag->size, 3);
}

bool AssetInstanceEliminateRender::Intersect(const Vector3& Pos) const {
  if (Shape == EliminateShape::Eliminate_Box)
    return Bound.Contains(MultiplyPoint(WorldToLocalMatrix, Pos) + Bound.center);
  const float dx = Pos.x - Position.x, dz = Pos.z - Position.z;
  return dx * dx + dz * dz < Size.x * Size.x * 0.25f;
}

void AssetInstanceEliminateRender::UpdateBlockIndex() {
  if (!MarksBlocks(Eliminate)) return;
  WorkerThreadQueue::WaitForFinish();
  CachedBlockIndex.clear();
  const Vector3 min = SubSceneManager::ClientToServerPosition(Bound.Min());
  const Vector3 max = SubSceneManager::ClientToServerPosition(Bound.Max());
  constexpr float kBlock = AssetInstanceEliminateBlocker::SIZE_PER_BLOCK;
  for (int i = FloorToInt(min.x / kBlock); i <= FloorToInt(max.x / kBlock); ++i) {
    for (int j = FloorToInt(min.z / kBlock); j <= FloorToInt(max.z / kBlock); ++j) {
      const Vector3 center = SubSceneManager::ServerToClientPosition(
          {AssetInstanceEliminateBlocker::BLOCK_SIZE_HALF + kBlock * static_cast<float>(i), 0,
           AssetInstanceEliminateBlocker::BLOCK_SIZE_HALF + kBlock * static_cast<float>(j)});
      if (EngineHelper::IntersectsXZ(Bound,
                                     Bounds::FromSize(center, AssetInstanceEliminateBlocker::BLOCK_SIZE)))
        CachedBlockIndex.emplace_back(i, j);
    }
  }
}

bool AssetInstanceEliminateRender::ConfigRTS(float DeltaTime) {
  if (!ChangedFlag) return false;  // Not taken up yet.
  const Inputs& taken = *ChangedFlag;
  GameTime = std::min(1.0f, GameTime + DeltaTime);
  ActiveEliminateIntensity = Lerp(ActiveEliminateIntensity, PlayForward ? taken.intensity : 0, GameTime);
  Vector4 parameters{1, 1, ActiveEliminateIntensity, taken.shape == EliminateShape::Eliminate_Box ? 0.5f : 0};
  if (taken.type == EliminateType::Eliminate_TreeObj) parameters.x = 0;
  if (taken.type == EliminateType::Eliminate_Grass) parameters.y = 0;
  for (int column = 0; column < 4; ++column) LocalToWorldMatrix[column].w = parameters[column];
  return !PlayForward && Approximately(ActiveEliminateIntensity, 0);
}

void AssetInstanceEliminateBlocker::AddBlock(const AssetInstanceEliminateRender& volume) {
  if (!MarksBlocks(volume.CachedEliminate)) return;
  for (const Vector2Int& block : volume.GetBlockIndex())
    EliminateBlocker.insert(GetBlockGUID(block.x, block.y));
}

bool AssetInstanceEliminateBlocker::Intersect(const Vector3& Pos) {
  const Vector3 server = SubSceneManager::ClientToServerPosition(Pos);
  constexpr float kBlock = SIZE_PER_BLOCK;
  return EliminateBlocker.contains(
      GetBlockGUID(FloorToInt(server.x / kBlock), FloorToInt(server.z / kBlock)));
}

}  // namespace qx
