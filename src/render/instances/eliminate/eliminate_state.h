#pragma once

#include "engine/graphics/command_list.h"
#include "render/instances/asset_instance_manager.h"

namespace qx {

// The renderer's own resources for the texture.
struct AssetInstanceManager::Eliminate {
  static constexpr int kMaxVolumes = 128;  // In one instanced draw; the rest wait for a later frame.

  Vector3Int GrassEliminateGridSize{100, 500, 100};  // Also what the texture covers.
  Vector3Int BlockEliminateGridSize{500, 500, 500};
  Vector3Int ColliderGridSize{100, 500, 100};
  int EliminateResolution = 512, ActiveReslution = 512;
  Ref<RenderTexture> EliminateRenderTex;
  Ref<Material> EliminateMaterial;
  Ref<Mesh> PlaneMesh;
  CommandList EliminateBuffer;
  Vector3 MotionCenter{0, 0, 0};
  float EliminatePrepearTime = 0;       // Milliseconds.
  std::vector<Matrix4> InstanceBuffer;  // Filled by the task.
  std::vector<Handle<AssetInstanceEliminateRender>> RemoveEliminateRenders;
};

}  // namespace qx
