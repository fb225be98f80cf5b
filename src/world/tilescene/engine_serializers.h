/*
 * Declares the records that carry renderers, colliders, LOD groups, lights and rigid bodies
 * between live components and a binary stream. A record is filled either from a component by
 * ConfigSerialize or from a stream by Transfer, and its public fields are then written out or used
 * by CreateComponent. The field defaults describe a record that has not been filled yet.
 */
#pragma once

#include "engine/math/color.h"
#include "render/settings/time_of_day_animation.h"
#include "world/tilescene/serializer_handler.h"

// The component records of what the engine draws and collides with. Assets are named by the hash of their
// path.
namespace qx {

struct MeshRenderComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "MeshRenderComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  // 0 if there is no mesh or no path was found for it.
  int MeshHash = 0;
  // One for each material slot, in slot order.
  std::vector<int> MaterialsHash;
  int WaterRenderVisibleFlag = 0;
  bool DisableShadow = false;
};

// Stored as a byte in the stream, so the existing values must keep their order and new ones go to
// the end.
enum class ColliderType : uint8_t { Collider_Box, Collider_Sphere, Collider_Capsule, Collider_Mesh };

struct ColliderComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "ColliderComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  ColliderType Type = ColliderType::Collider_Mesh;
  int MeshHash = 0;  // With one it is a mesh collider, whatever the type.
  // Center serves box, sphere and capsule, and Size the box alone.
  Vector3 Center, Size;
  // Radius serves sphere and capsule. Height and Direction matter to the capsule alone.
  float Radius = 0, Height = 0;
  int Direction = 0;
  bool IsTrigger = false, Actived = true, Convex = false;  // These count for mesh colliders only.

 private:
  void LoadMeshCollider(const BuildSite& site) const;
};

struct LODGroupComponentSerializer : SerializerHandler {
  struct LodInfo {
    float Width = 0, Height = 0;
    // The position among the direct children of the group's object, or -1 if the level shows none
    // of them.
    int ChildIndex = -1;
  };

  std::string_view TypeName() const override { return "LODGroupComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  std::vector<LodInfo> Levels;
};

struct LightComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "LightComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  // Numbers of the engine's light type and shadow mode. CreateComponent caps them before it casts
  // them back.
  uint8_t Type = 2, Shadow = 0;
  float ShadowStrength = 1;
  // The type is qualified because the member has the same name and would otherwise hide it.
  qx::Color Color = kWhite;
  // BounceIntensity passes through the stream but is not applied to the light.
  float Intensity = 1, BounceIntensity = 1;
  int LightCullMask = 1;
  LightAnimation Animation;
};

struct RigidbodyComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "RigidbodyComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  int Constraints = 0;
};

}  // namespace qx
