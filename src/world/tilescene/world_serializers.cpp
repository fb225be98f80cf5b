/*
 * Stores and rebuilds the components that belong to the game's world rather than to the engine. On
 * export, ConfigSerialize copies a live component's settings into fields and Transfer writes them;
 * on building, Transfer reads them and CreateComponent applies them to the object of the site.
 * Assets arrive later, through callbacks that hold a TileLoad and do nothing for a build that has
 * been released. The terrain also uses what the chunk left in the tile's `terrain_sources` and
 * loads the rest by path. The registration functions at the end make the serializers known by name
 * and by component type.
 */
#include "world/tilescene/world_serializers.h"

#include "audio_fx/table_sounds.h"
#include "engine/base/log.h"
#include "engine/graphics/terrain.h"
#include "engine/physics/collider.h"
#include "engine/physics/height_field.h"
#include "engine/scene/scene_object.h"
#include "map/map_area_trigger.h"
#include "movement/water_fall.h"
#include "render/instances/data/game_asset_instances.h"
#include "render/settings/weather_zone.h"
#include "world/streaming/scene_markers.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/streaming/template_instance_pool.h"
#include "world/streaming/world_assets.h"
#include "world/terrain/hexagon_terrain.h"
#include "world/terrain/terrain_assets.h"
#include "world/terrain/terrain_height_map.h"
#include "world/tilescene/blob_stream.h"
#include "world/tilescene/engine_serializers.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/serialize_helper.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

void CountAsset() { SubSceneManager::UpdateLoadingProgress(SubSceneManager::kProgressPerAsset); }

// The initial load does not wait for these. A tile loads eight, so their paths are in blocks of the pool.
template <class T, class Give>
void LoadForTerrain(SubSceneSerializer& tile, std::string_view path, Give give) {
  // The callback keeps its own copy of the path, because the caller reuses the text behind the
  // view for its next load.
  LoadWorldAsset<T>(path, [path = PoolText(path), give, load = TileLoad(tile, false)](const Ref<T>& asset) {
    // Counted before the checks, so that the loading progress moves on even if the tile has been
    // released meanwhile.
    CountAsset();
    const SubSceneSerializer* built = load.Arrive();
    // With no terrain left to take the asset, it is dropped from the cache.
    if (!built || !built->Terrain) return ResourceManager::ClearResourceFromCache<T>(path);
    std::invoke(give, *built->Terrain, asset);
  });
}

}  // namespace

void TerrainComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream(HeightmapPixelError, InstanceHeightmapHash, TerrainHeightmapHash, InstanceGrassHash,
         InstanceTreeHash, TerrainControl0Hash, TerrainControl1Hash, TerrainControl2Hash);
}

void TerrainComponentSerializer::CreateComponent(const BuildSite& site) {
  SubSceneSerializer& tile = site.tile;
  // The first terrain holds. A second one in the same tile is reported and left unbuilt.
  if (tile.Terrain) return Log::Error("MULIT Terrain In Scene -- {}", site.object.Name());
  // Taken out of the tile at once, so the references last no longer than this call unless the
  // terrain keeps them.
  const TerrainSources sources = std::exchange(tile.terrain_sources, {});
  HexagonTerrain& terrain = TemplateInstancePool::NewTerrain(site.object);
  // Set before any load starts, because the callbacks give up when the tile has no terrain.
  tile.Terrain = terrain;
  Terrain& drawn = *terrain.Object().GetComponent<Terrain>();
  drawn.shadows = ShadowCasting::Off;
  drawn.pixel_error = HeightmapPixelError;
  if (sources.ground) {
    // The drawn ground and its collision come together from the chunk, and are set before the
    // object is switched on.
    drawn.data = sources.ground->data;
    terrain.Object().GetComponent<TerrainCollider>()->SetHeights(sources.ground->collision);
  }
  terrain.Object().SetActive(true);

  if (sources.assets) {
    terrain.SyncTerrainDatas(sources.assets);
    // LoadForTerrain counts an asset when it arrives. This one skips that path, so it is counted
    // here.
    CountAsset();
  } else {
    LoadForTerrain<TerrainAssets>(tile, tile.TerrainAssetRes, &HexagonTerrain::SyncTerrainDatas);
  }
  // The paths are made in one text that keeps its room: a load reads it only while it is asked for.
  static std::string& path = *new std::string;
  const auto at = [&](const char* ending) -> const std::string& {
    return path.assign(sources.base_path).append(ending);
  };
  if (sources.grass)
    terrain.SyncGrassInstance(sources.grass);
  else
    LoadForTerrain<GameAssetInstances>(tile, at(TileFile::kGrass), &HexagonTerrain::SyncGrassInstance);
  for (int i = 0; i < std::ssize(TileFile::kTextures); ++i) {
    // Each round overwrites the shared path, which works because LoadForTerrain copies it. The
    // index is captured by value, since a load may answer after the loop has moved on.
    LoadForTerrain<Texture>(
        tile, at(TileFile::kTextures[i]),
        [i](HexagonTerrain& to, const Ref<Texture>& map) { to.SetControlTexture(i, map); });
  }
  LoadForTerrain<TerrainHeightMap>(tile, at(TileFile::kHeightMap), &HexagonTerrain::SyncHeightmap);
}

bool TerrainComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                 SubSceneSerializer& tile) {
  const SceneObject& object = component.Object();
  // The object's name has to occur somewhere in the tile's name: for a tile "world_3_4", an object
  // "3_4" passes and "3_5" is left out with an error.
  if (tile.TerrainName.find(object.Name()) == std::string::npos) {
    Log::Error("[ERROR] TERRAIN NAME NOT MATCH FOUND IN SCENE : {} - {}", tile.TerrainName, object.Name());
    return false;
  }
  const Handle<Terrain> drawn = object.GetComponent<Terrain>();
  // Without a drawn terrain, a new serializer supplies the default. The field of this one may hold
  // an older value.
  HeightmapPixelError = drawn ? drawn->pixel_error : TerrainComponentSerializer().HeightmapPixelError;
  return true;
}

std::vector<ComponentSerialzeAttribute> TerrainComponentSerializer::Registrations() {
  // HexagonTerrain stands for all three types. The other two are listed as ignored so that the
  // export passes over them without an error.
  return {{&TypeOf<HexagonTerrain>(), {&TypeOf<Terrain>(), &TypeOf<TerrainCollider>()}}};
}

void WeatherZoneComponentSerializer::Transfer(BlobStream& stream) {
  const int version = stream.Version(1);
  stream(BlendDistance, ProfileHash);
  // Version 0 had no colour. Reading it sets the default, or a reused serializer would carry over
  // the colour of the zone it read before.
  version >= 1 ? stream(ProfileColor) : void(ProfileColor = kDefaultColor);
}

void WeatherZoneComponentSerializer::CreateComponent(const BuildSite& site) {
  const Handle zone(&site.object.GetOrAddComponent<WeatherZone>());
  zone->blend_distance = BlendDistance;
  const std::string* path = SubSceneSerializer::GetGlobalAssetPathByHash(ProfileHash);
  // A hash without a known path leaves a zone that has its blend distance but gets no profile from
  // here.
  if (!path) return;
  // Made only once a load is certain to be asked for. A counted TileLoad that nothing answers
  // would hold up the initial load.
  const TileLoad load(site.tile, site.counted);
  LoadWorldAsset<WeatherProfile>(
      *path, [zone, load, blend = BlendDistance, color = ProfileColor](const Ref<WeatherProfile>& profile) {
        // Arrive stands first so that it runs in every case. If the zone were tested before it, a
        // destroyed zone would leave the count too high.
        if (!load.Arrive() || !zone || !profile) return;
        zone->profile = profile;
        zone->blend_distance = blend;
        zone->color = color;
      });
}

bool WeatherZoneComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                     SubSceneSerializer& tile) {
  const auto& zone = static_cast<const WeatherZone&>(component);
  BlendDistance = zone.blend_distance;
  ProfileHash = GameSerializerHelper::GetAssetResHash(zone.profile.Get(), tile);
  ProfileColor = zone.color;
  return true;
}

std::vector<ComponentSerialzeAttribute> WeatherZoneComponentSerializer::Registrations() {
  return {{&TypeOf<WeatherZone>(), {}}};
}

void MaterialColorModifyComponentSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream.List<int32_t>(Items, [&](MaterialPropItem& item) {
    stream(item.ColorID, item.ColorMode, item.Hdr, item.Color, item.RenderCurve, item.DistanceFadeCurve);
  });
}

void MaterialColorModifyComponentSerializer::CreateComponent(const BuildSite& site) {
  auto& animation = site.object.GetOrAddComponent<MaterialColorModify>();
  // Neither flag is stored. Every animation built from a tile gets these two values, whatever the
  // exported component had.
  animation.UseLateUpdate = true;
  animation.UseMaterialBlock = false;
  // Moved out, so one Transfer serves for one component.
  animation.Items = std::move(Items);
}

bool MaterialColorModifyComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                             SubSceneSerializer&) {
  Items = static_cast<const MaterialColorModify&>(component).Items;
  return true;
}

std::vector<ComponentSerialzeAttribute> MaterialColorModifyComponentSerializer::Registrations() {
  return {{&TypeOf<MaterialColorModify>(), {}}};
}

void MapDataDescriptorComponentSerializer::Transfer(BlobStream& stream) {
  // This payload carries no version number. A field added or removed here would shift everything
  // that is read after it from tiles already stored.
  stream(MapEditorStam, DefaultShow);
}

void MapDataDescriptorComponentSerializer::CreateComponent(const BuildSite& site) {
  site.object.GetOrAddComponent<MapDataDescriptor>().AppearAs(MapEditorStam, DefaultShow);
}

bool MapDataDescriptorComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                           SubSceneSerializer&) {
  const auto& descriptor = static_cast<const MapDataDescriptor&>(component);
  MapEditorStam = descriptor.m_sMapEditorStam;
  DefaultShow = descriptor.m_DefaultIsShow;
  return true;
}

std::vector<ComponentSerialzeAttribute> MapDataDescriptorComponentSerializer::Registrations() {
  return {{&TypeOf<MapDataDescriptor>(), {&TypeOf<MapObjectPositionVirtual>()}}};
}

void MapAreaTriggerComponentSerializer::Transfer(BlobStream& stream) {
  // Also without a version number, so the order and types of these fields are fixed by the stored
  // tiles.
  stream(ShapeType, AreaID, Center, Size);
}

void MapAreaTriggerComponentSerializer::CreateComponent(const BuildSite& site) {
  auto& trigger = site.object.GetOrAddComponent<MapAreaTrigger>();
  trigger.ShapeType = static_cast<MapAreaTriggerShapeType>(ShapeType);
  trigger.AreaID = AreaID;
  trigger.AreaBounds = Bounds::FromSize(Center, Size);
  // Comes last, so that it finds the shape, area and bounds already set.
  trigger.Init();
}

bool MapAreaTriggerComponentSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&,
                                                        SubSceneSerializer&) {
  const auto& trigger = static_cast<const MapAreaTrigger&>(component);
  ShapeType = static_cast<int>(trigger.ShapeType);
  AreaID = trigger.AreaID;
  Center = trigger.AreaBounds.center;
  // Bounds hold half sizes and the tile holds whole ones: extents of (2, 1, 3) are stored as (4,
  // 2, 6), which FromSize halves again on building.
  Size = trigger.AreaBounds.extents * 2.0f;
  return true;
}

std::vector<ComponentSerialzeAttribute> MapAreaTriggerComponentSerializer::Registrations() {
  return {{&TypeOf<MapAreaTrigger>(), {}}};
}

void WaterFallSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream(FallType, Scale);
}

void WaterFallSerializer::CreateComponent(const BuildSite& site) {
  using Type = WaterFall::WaterFallType;
  // The number comes from the file, so it is checked before the cast and before a component is
  // added. Valid types run from 0 up to, but not including, Count.
  if (FallType < 0 || FallType >= static_cast<int>(Type::Count))
    throw Error("no waterfall has the type {}", FallType);
  site.object.GetOrAddComponent<WaterFall>().FallType = static_cast<Type>(FallType);
  site.object.SetLocalScale(Scale);
  // Only a box that the object already has becomes a trigger. None is added for an object without
  // one.
  if (const auto box = site.object.GetComponent<BoxCollider>()) box->SetTrigger(true);
}

bool WaterFallSerializer::ConfigSerialize(Component& component, SceneObjectSerializer&, SubSceneSerializer&) {
  FallType = static_cast<int>(static_cast<const WaterFall&>(component).FallType);
  Scale = component.Object().LocalScale();
  return true;
}

std::vector<ComponentSerialzeAttribute> WaterFallSerializer::Registrations() {
  return {{&TypeOf<WaterFall>(), {}}};
}

void AudioObjectSerializer::Transfer(BlobStream& stream) {
  stream.Version(0);
  stream(StartTime, StopTime, AudioID);
}

void AudioObjectSerializer::CreateComponent(const BuildSite& site) {
  // Switched off meanwhile, so that the task starts with its times and its sound.
  site.object.SetActive(false);
  auto& task = site.object.GetOrAddComponent<AudioTimeTask>();
  task.StartTime = StartTime;
  task.StopTime = StopTime;
  task.AudioId = AudioID;
  // An unset Visible counts as off, so the sound does not start before the record has been made
  // visible.
  site.object.SetActive(site.record.Visible.value_or(false));
}

bool AudioObjectSerializer::ConfigSerialize(Component& component, SceneObjectSerializer& record,
                                            SubSceneSerializer&) {
  const auto& task = static_cast<const AudioTimeTask&>(component);
  std::tie(StartTime, StopTime, AudioID) = std::tuple(task.StartTime, task.StopTime, task.AudioId);
  // By this mark Deserialize enters the record under its cell, where ActiveAudio finds it.
  record.AudioNode = true;
  return true;
}

std::vector<ComponentSerialzeAttribute> AudioObjectSerializer::Registrations() {
  return {{&TypeOf<AudioTimeTask>(), {}}};
}

bool ExternObjectSerializerRegister::IsAudioTimeTask(const SceneObject& object) {
  return static_cast<bool>(object.GetComponentInChildren<AudioTimeTask>(Inactive::Skip));
}

// These types are registered apart from those in RegisterTileSerializers. Until this has run,
// their names give null from CreateSerializerHandle, and IsAudioTimeTask answers false for every
// object.
void ExternObjectSerializerRegister::InitExternObjectSerializer() {
  using Registry = ComponentSerializerTypeMapping;
  Registry::IsAudioTimeTaskFunc = &ExternObjectSerializerRegister::IsAudioTimeTask;
  Registry::RegistExternObjectSerializerType<AudioObjectSerializer>();
  Registry::RegistExternObjectSerializerType<MapAreaTriggerComponentSerializer>();
  Registry::RegistExternObjectSerializerType<WaterFallSerializer>();
}

// Has to run before tiles are built or exported. Without it, CreateSerializerHandle does not know
// these names, and CreateInstance reports their component types as errors.
void RegisterTileSerializers() {
  using Registry = ComponentSerializerTypeMapping;
  Registry::RegistExternObjectSerializerType<TerrainComponentSerializer>();
  Registry::RegistExternObjectSerializerType<WeatherZoneComponentSerializer>();
  Registry::RegistExternObjectSerializerType<MaterialColorModifyComponentSerializer>();
  Registry::RegistExternObjectSerializerType<MapDataDescriptorComponentSerializer>();
  Registry::RegistExternObjectSerializerType<MeshRenderComponentSerializer>();
  Registry::RegistExternObjectSerializerType<ColliderComponentSerializer>();
  Registry::RegistExternObjectSerializerType<LODGroupComponentSerializer>();
  Registry::RegistExternObjectSerializerType<LightComponentSerializer>();
  Registry::RegistExternObjectSerializerType<RigidbodyComponentSerializer>();
  // An instance of a template is the record itself.
  Registry::RegistIgnoreTypeFunc(TypeOf<TemplateSource>());
}

}  // namespace qx
