// The eliminate volumes' side of the instance renderer: the sets of volumes near the player, their blocks for
// the fill, and the texture that the grass reads.
#include <chrono>

#include "core/engine_helper.h"
#include "engine/assets/catalogue.h"
#include "engine/graphics/command_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "render/instances/eliminate/eliminate_state.h"
#include "render/settings/engine_render_settings.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/game_shader_ids.h"

namespace qx {

Vector4 AssetInstanceManager::EliminateVolumeCoord{0, 0, 0, 0};
Vector4 AssetInstanceManager::BlockEliminateVolumeCoord{0, 0, 0, 0};
Vector4 AssetInstanceManager::ColliderVolumeCoord{0, 0, 0, 0};

namespace {

using Volumes = std::vector<Handle<AssetInstanceEliminateRender>>;
Volumes& eliminate_set = *new Volumes;  // Drawn into the texture.
Volumes& block_set = *new Volumes;      // Hide trees and objects.
// Around the player, in client coordinates.
Bounds EliminateBounds, BlockEliminateBounds, ColliderBounds;

void AddOnce(Volumes& set, AssetInstanceEliminateRender& volume) {
  if (std::ranges::find(set, &volume, &Handle<AssetInstanceEliminateRender>::Get) == set.end())
    set.emplace_back(&volume);
}

void Forget(Volumes& set, const AssetInstanceEliminateRender* volume) {
  std::erase_if(set, [&](const Handle<AssetInstanceEliminateRender>& known) {
    return !known || known.Get() == volume;
  });
}

Vector4 CoordOf(const Vector3Int& size, const Vector3& center) {
  const float sx = static_cast<float>(size.x), sz = static_cast<float>(size.z);
  return {1 / sx, 1 / sz, 0.5f - center.x / sx, 0.5f - center.z / sz};
}

}  // namespace

void AssetInstanceManager::AddEliminateRender(AssetInstanceEliminateRender& Render) {
  WorkerThreadQueue::WaitForFinish();
  if (Render.Eliminate != EliminateType::Eliminate_TreeObj) AddOnce(eliminate_set, Render);
  if (Render.Eliminate != EliminateType::Eliminate_Grass) AddOnce(block_set, Render);
}

void AssetInstanceManager::RemoveEliminatenRender(AssetInstanceEliminateRender& Render) {
  WorkerThreadQueue::WaitForFinish();
  Forget(eliminate_set, &Render);
  Forget(block_set, &Render);
}

const std::vector<Handle<AssetInstanceEliminateRender>>& AssetInstanceManager::CachedEliminateRenders() {
  return eliminate_set;
}
const std::vector<Handle<AssetInstanceEliminateRender>>& AssetInstanceManager::CachedBlockEliminateRenders() {
  return block_set;
}

bool AssetInstanceManager::ContainsInEliminate(EliminateType Type, const Vector3& Position) {
  return EngineHelper::ContainsXZ(
      Type == EliminateType::Eliminate_Grass ? EliminateBounds : BlockEliminateBounds, Position);
}

bool AssetInstanceManager::ContainsInColliderBounds(const Vector3& Position) {
  return EngineRenderSettings::MainlightShadowEnable && EngineHelper::ContainsXZ(ColliderBounds, Position);
}

bool AssetInstanceManager::ContainsInEliminateBlock(const Vector3& Position) const {
  return !block_set.empty() && AssetInstanceEliminateBlocker::Intersect(Position);
}

bool AssetInstanceManager::IsEliminateRenderEnable() const {
  return EngineRenderSettings::EnableVegetationEliminateRender && !eliminate_set.empty();
}

const Ref<RenderTexture>& AssetInstanceManager::EliminateRenderTex() const {
  return eliminate_->EliminateRenderTex;
}

void AssetInstanceManager::PrepareEliminates() {
  const auto start = std::chrono::steady_clock::now();
  Eliminate& state = *eliminate_;
  const float step = 1.5f * task_.delta;

  AssetInstanceEliminateBlocker::ClearBlocks();
  for (const auto& volume : block_set) {
    if (volume && volume->IsRenderInFrustumForTask()) AssetInstanceEliminateBlocker::AddBlock(*volume);
  }
  state.InstanceBuffer.clear();
  for (const auto& volume : eliminate_set) {
    if (!volume) continue;
    if (volume->ConfigRTS(step)) state.RemoveEliminateRenders.push_back(volume);
    if (std::ssize(state.InstanceBuffer) < Eliminate::kMaxVolumes)
      state.InstanceBuffer.push_back(volume->LocalToWorldMatrix);
  }
  // One in both sets fades twice as fast.
  for (const auto& volume : block_set) {
    if (volume && volume->ConfigRTS(step)) state.RemoveEliminateRenders.push_back(volume);
  }
  for (const auto& volume : state.RemoveEliminateRenders) {
    Forget(eliminate_set, volume.Get());
    Forget(block_set, volume.Get());
  }
  state.RemoveEliminateRenders.clear();
  state.EliminatePrepearTime =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void AssetInstanceManager::UpdateEliminateRender() {
  Eliminate& state = *eliminate_;
  if (!state.EliminateMaterial) {
    if (const Ref<Shader> shader = Shader::BuiltIn("eliminate_render")) {
      state.EliminateMaterial = MakeAsset<Material>(shader);
      state.EliminateMaterial->SetName("EliminateRender");
      // The shapes of a circle and of a box, side by side; until it arrives the shader works them out.
      const auto loading = Catalogue::LoadBuiltInAsync("Common/Renders/EliminateTexture", TypeOf<Texture>());
      loading->OnDone([material = state.EliminateMaterial, loading = loading.get()] {
        if (material && loading->Result())
          material->SetTexture(GameShaderIDs::MainTexID, loading->Result<Texture>());
      });
    }
  }
  // The left half of the texture; a box's shape moves it to the right half.
  if (!state.PlaneMesh) state.PlaneMesh = Mesh::MakePlane("EliminatePlane", 0.5f);
  if (!state.EliminateRenderTex || state.ActiveReslution != state.EliminateResolution) {
    state.EliminateRenderTex =
        MakeAsset<RenderTexture>(TargetSpec{state.EliminateResolution, state.EliminateResolution});
    state.EliminateRenderTex->SetName("AssetInstanceMotionTex");
    state.ActiveReslution = state.EliminateResolution;
  }

  const Vector3 center = state.MotionCenter = GameGlobalSetting::PlayerPosition;
  EliminateBounds = Bounds::FromSize(center, Vector3(state.GrassEliminateGridSize));
  BlockEliminateBounds = Bounds::FromSize(center, Vector3(state.BlockEliminateGridSize));
  ColliderBounds = Bounds::FromSize(center, Vector3(state.ColliderGridSize));
  EliminateVolumeCoord = CoordOf(state.GrassEliminateGridSize, center);
  BlockEliminateVolumeCoord = CoordOf(state.BlockEliminateGridSize, center);
  ColliderVolumeCoord = CoordOf(state.ColliderGridSize, center);

  ShaderInputs& globals = ShaderGlobals();
  globals.SetVector(GameShaderIDs::BlockEliminateVolumeCoordID, BlockEliminateVolumeCoord);
  globals.SetVector(GameShaderIDs::EliminateVolumeCoordID, EliminateVolumeCoord);
  globals.SetTexture(GameShaderIDs::EliminateTextureID, state.EliminateRenderTex);
  if (!IsEliminateRenderEnable() || state.InstanceBuffer.empty() || !state.EliminateMaterial) return;

  // From above: world x and z become the view's x and y, and height its depth.
  const Vector3 size(state.GrassEliminateGridSize);
  Matrix4 view{1};
  view[0] = {1, 0, 0, 0};
  view[1] = {0, 0, -1, 0};
  view[2] = {0, 1, 0, 0};
  view[3] = {-center.x, -center.z, center.y, 1};
  const Matrix4 projection =
      glm::ortho(-size.x / 2, size.x / 2, -size.z / 2, size.z / 2, -size.y / 2, size.y / 2);
  CommandList& buffer = state.EliminateBuffer;
  buffer.Clear();
  buffer.SetTarget(state.EliminateRenderTex);
  buffer.ClearTarget(Color(0, 0, 0, 0));
  buffer.SetViewProjection(projection * view);
  buffer.DrawInstanced(state.PlaneMesh, state.InstanceBuffer, state.EliminateMaterial);
  buffer.Run();
}

void AssetInstanceManager::ReleaseEliminateResources() {
  WorkerThreadQueue::WaitForFinish();
  if (eliminate_) {
    eliminate_->EliminateMaterial = nullptr;
    eliminate_->PlaneMesh = nullptr;
    eliminate_->EliminateRenderTex = nullptr;
    eliminate_->EliminateBuffer.Clear();
  }
  eliminate_set.clear();
  block_set.clear();
}

}  // namespace qx
