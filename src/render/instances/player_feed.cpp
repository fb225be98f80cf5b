/*
 * Publishes an actor's position and movement to the global settings each frame, and separately
 * draws a bent tree straight from a mesh and a material. The two components share no state. The
 * tree is drawn anew in each Update, one call per sub-mesh, with its values passed through one
 * property block that is changed between the calls.
 */
#include "render/instances/player_feed.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/reflection/declare.h"
#include "render/settings/game_global_setting.h"
#include "render/settings/game_shader_ids.h"
#include "resources/resource_manager.h"

namespace qx {

QX_TYPE(ActorGrassInec, Component) {
  type.Field("Strength", &ActorGrassInec::Strength).Field("Radius", &ActorGrassInec::Radius);
}
QX_TYPE(TreeBroken, Component) {
  type.Field("BrokenPoint", &TreeBroken::BrokenPoint)
      .Field("TreeMesh", &TreeBroken::TreeMesh)
      .Field("TreeMat", &TreeBroken::TreeMat)
      .Field("DownAngle", &TreeBroken::DownAngle)
      .Field("Broken", &TreeBroken::Broken)
      .Field("BrokenNoise", &TreeBroken::BrokenNoise)
      .Field("MaterialCutoff", &TreeBroken::MaterialCutoff);
}

void ActorGrassInec::OnStart() {
  // Loaded early, so that the first trees do not wait for it.
  ResourceManager::LoadResource<Material>(kTreeMaterial, [](const AnyRef&) {});
}

void ActorGrassInec::Update() {
  const Vector3 position = Object().Position();
  GameGlobalSetting::PlayerPosition = position;
  // Compares the step since the last frame, not a speed, so cachedPosition may only be replaced
  // afterwards. A step of 0.05 counts as moving, one of 0.005 does not.
  GameGlobalSetting::PlayerMoveing = Distance(cachedPosition, position) > kStillDistance;
  cachedPosition = position;
}

Quaternion TreeBroken::UpperRotation() const {
  const Vector3 direction = BrokenPoint ? BrokenPoint->Position() - Object().Position() : kForward;
  // Blends from no turn at DownAngle 0 to the full turn at 1. The clamp matters because glm::lerp
  // asserts a factor from 0 to 1, and the result is normalized because a linear blend of two
  // quaternions is shorter than unit length.
  const Quaternion fallen = LookRotation(kUp, direction);
  return Normalized(glm::lerp(kIdentity, fallen, Clamp01(DownAngle)));
}

void TreeBroken::Update() {
  if (!TreeMesh || !TreeMat) return;
  if (BrokenPoint)
    MatBlock.SetVector("_BrokenDir", Vector4(Normalized(BrokenPoint->Position() - Object().Position()), 0));
  MatBlock.SetVector("_BrokenParams", {Broken, BrokenNoise, 0, 0});
  for (const PropertyId keyword : {GameShaderIDs::_VEGETATION_WAVING, GameShaderIDs::_TREE_BROKEN,
                                   GameShaderIDs::_ADDITIONAL_LIGHTS_VERTEX})
    TreeMat->SetKeyword(keyword, true);
  // Clearing keeps the capacity, so the array is not allocated again each frame.
  cutoffs_.clear();
  for (const float cutoff : MaterialCutoff) cutoffs_.emplace_back(cutoff, 0, 0, 0);
  MatBlock.SetVectors(GameShaderIDs::CutoffArrayID, cutoffs_);
  MatBlock.SetVector(GameShaderIDs::WaveAndDistanceID, Vector4(10000));

  const Quaternion own = Object().Rotation();
  // The slice that the material paints from stays its own.
  Vector4 index = TreeMat->GetVector(GameShaderIDs::TextureIndex);
  for (int sub_mesh = 0; sub_mesh < TreeMesh->SubMeshCount(); ++sub_mesh) {
    const Quaternion turn = sub_mesh == 1 ? UpperRotation() : kIdentity;
    // Each sub-mesh is a material slot of its own, whose cut-off the shader takes from the array.
    index.z = static_cast<float>(sub_mesh);
    MatBlock.SetVector(GameShaderIDs::TextureIndex, index);
    // The object's own rotation applies first and the bend second, because the bend is worked out
    // from world positions.
    const Matrix4 matrix = Compose(Object().Position(), turn * own, kOne);
    Graphics::DrawInstanced(TreeMesh, TreeMat, std::span(&matrix, 1),
                            {.block = &MatBlock, .sub_mesh = sub_mesh});
  }
}

}  // namespace qx
