/*
 * Declares one record struct per kind of scene component, all behind the SerializerHandler
 * interface, so that code holding a handler can treat them alike through its virtual functions.
 * The public fields are the state a record adds to its base. Transfer gets nothing but the stream,
 * while CreateComponent works from a build site and ConfigSerialize from an existing component
 * with its object and tile records. The static Registrations needs no instance, so it can be
 * called before a record exists.
 */
#pragma once

#include "engine/math/geometry.h"
#include "render/settings/time_of_day_animation.h"
#include "world/tilescene/serializer_handler.h"

// The component records of the terrain and of what marks places in the world.
namespace qx {

struct TerrainComponentSerializer : SerializerHandler {
  // The view points at a string literal, so it stays valid after the record is gone. The text
  // repeats the struct's name, and nothing in the language keeps the two in step when one is
  // renamed.
  std::string_view TypeName() const override { return "TerrainComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  float HeightmapPixelError = 5;
  // For tools. The game finds a terrain's assets by its tile's paths.
  int InstanceHeightmapHash = 0, TerrainHeightmapHash = 0, InstanceGrassHash = 0, InstanceTreeHash = 0;
  int TerrainControl0Hash = 0, TerrainControl1Hash = 0, TerrainControl2Hash = 0;
};

struct WeatherZoneComponentSerializer : SerializerHandler {
  // Shared by name with the initialiser of ProfileColor, so a fresh record compares equal to this
  // constant.
  static constexpr Color kDefaultColor{0, 1, 0, 0.25f};

  std::string_view TypeName() const override { return "WeatherZoneComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  float BlendDistance = 0;
  int ProfileHash = 0;
  Color ProfileColor = kDefaultColor;
};

struct MaterialColorModifyComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "MaterialColorModifyComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  // Held by value, so the items live and die with the record; a fresh record has none.
  std::vector<MaterialPropItem> Items;
};

struct MapDataDescriptorComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "MapDataDescriptorComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  std::string MapEditorStam;
  bool DefaultShow = false;
};

struct MapAreaTriggerComponentSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "MapAreaTriggerComponentSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  // The shape starts at 1 and the area at 0, so a record filled with zeros is not the same as a
  // default one.
  int ShapeType = 1, AreaID = 0;
  Vector3 Center, Size;
};

struct WaterFallSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "WaterFallSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  int FallType = 1;
  // Starts at kOne because a scale of zero would collapse whatever it is applied to.
  Vector3 Scale = kOne;
};

struct AudioObjectSerializer : SerializerHandler {
  std::string_view TypeName() const override { return "AudioObjectSerializer"; }
  void Transfer(BlobStream& stream) override;
  void CreateComponent(const BuildSite& site) override;
  bool ConfigSerialize(Component& component, SceneObjectSerializer& record,
                       SubSceneSerializer& tile) override;
  static std::vector<ComponentSerialzeAttribute> Registrations();

  // Both times start equal, so a fresh record describes no span of time.
  float StartTime = 0, StopTime = 0;
  int AudioID = 0;
};

// Registers the serializers of the engine's and the world's components; those of other subsystems come with
// ExternObjectSerializerRegister.
void RegisterTileSerializers();

}  // namespace qx
