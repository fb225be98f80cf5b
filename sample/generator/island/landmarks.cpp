// What stands on the island apart from its vegetation: the models, and their places in the tiles.
#include "audio_fx/table_sounds.h"
#include "core/game_layer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "sample/generator/generator.h"
#include "sample/generator/island.h"
#include "sample/generator/island/tile_writer.h"
#include "sample/generator/shapes.h"
#include "world/tilescene/engine_serializers.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/serialize_helper.h"
#include "world/tilescene/world_serializers.h"

namespace qx::island {

using namespace sample;
namespace {

constexpr Color kStone{0.56f, 0.55f, 0.53f}, kLogs{0.55f, 0.37f, 0.21f}, kDarkWood{0.33f, 0.22f, 0.14f};
constexpr Color kThatch{0.78f, 0.64f, 0.34f}, kCanvas{0.86f, 0.8f, 0.66f}, kPaint{0.78f, 0.25f, 0.2f};
constexpr int kBoulderTries = 2000;
constexpr float kBoulderRadius = 2;
constexpr int kBirdsong = 22;  // In the Audio table.
constexpr float kHutYaw = 35;
const Vector3 kGrove{3150, 0, 4460}, kLighthouse{2838, 0, 4560}, kWindWheel{3084, 0, 4380};
// The shore of the bay north of the spawn point, where it always rains: a cube of this side, and a margin
// over which the rain thins out into the day's weather.
const Vector3 kRainyShore{3098, 0, 4452};
constexpr float kRainyShoreSize = 30, kRainyShoreBlend = 20;

Vector3 OnGround(const Vector3& place) { return {place.x, HeightAt(place.x, place.z), place.z}; }

// Two slopes over a ridge along z, seen from both sides.
void AddRoof(Shapes& shapes, float half_width, float half_length, float eaves, float ridge) {
  for (const float side : {-1.0f, 1.0f}) {
    const Vector3 a(side * half_width, eaves, -half_length), b(side * half_width, eaves, half_length);
    const Vector3 c(0, ridge, half_length), d(0, ridge, -half_length);
    shapes.Face({a, b, c, d}).Face({d, c, b, a});
  }
}

void AddGable(Shapes& shapes, float half_width, float z, float eaves, float ridge) {
  const Vector3 left(-half_width, eaves, z), top(0, ridge, z), right(half_width, eaves, z);
  shapes.Face({left, top, right}).Face({right, top, left});
}

// A log cabin with its doorway towards -z.
Ref<Mesh> MakeHut() {
  constexpr float kHalf = 2.6f, kLog = 0.36f, kDoor = 0.7f;
  constexpr int kRows = 8, kDoorRows = 6;
  Shapes hut;
  hut.Roughen(0, 0.07f)
      .Paint(kDarkWood)
      .Box({0, -0.1f, 0}, {2 * kHalf + 0.8f, 0.4f, 2 * kHalf + 0.8f})
      .Paint(kLogs);
  for (int row = 0; row < kRows; ++row) {
    const float y = 0.1f + kLog * (static_cast<float>(row) + 0.5f), end = kHalf + 0.3f;
    const auto log = [&](Vector2 from, Vector2 to) {
      hut.Taper({from.x, y, from.y}, {to.x, y, to.y}, 0.22f, 0.22f);
    };
    for (const float side : {-1.0f, 1.0f}) {
      log({side * kHalf, -end}, {side * kHalf, end});
      log({side * end, -kHalf}, {row < kDoorRows ? side * kDoor : 0, -kHalf});
    }
    log({-end, kHalf}, {end, kHalf});
  }
  for (const float z : {-kHalf, kHalf}) AddGable(hut.Paint(kDarkWood), kHalf, z, 2.9f, 4.8f);
  AddRoof(hut.Paint(kThatch), kHalf + 0.7f, kHalf + 0.7f, 2.55f, 4.9f);
  return hut.ToMesh("Hut");
}

// The leaf of the hut's door, from its hinge on the left along +x, with a knob on both faces.
Ref<Mesh> MakeDoorLeaf() {
  Shapes leaf;
  leaf.Roughen(0, 0.04f).Paint(kDarkWood).Box({0.68f, 1.05f, 0}, {1.34f, 2.1f, 0.08f});
  return leaf.Paint(kStone).Box({1.18f, 1.0f, 0}, {0.08f, 0.08f, 0.2f}).ToMesh("DoorLeaf");
}

Ref<Mesh> MakeLighthouse() {
  Shapes tower;
  tower.Paint(kStone).Taper({0, -4, 0}, {0, 1, 0}, 5, 4.5f, 10);
  for (int band = 0; band < 5; ++band) {
    const auto at = static_cast<float>(band);
    tower.Paint(band % 2 ? kPaint : kWhite)
        .Taper(kUp * (1 + 5 * at), kUp * (6 + 5 * at), 3.6f - 0.28f * at, 3.32f - 0.28f * at, 10);
  }
  tower.Paint(kDarkWood).Taper({0, 26, 0}, {0, 26.5f, 0}, 3.2f, 3.2f, 10);
  tower.Paint({1, 0.92f, 0.55f}).Taper({0, 26.5f, 0}, {0, 29, 0}, 1.6f, 1.6f, 10);
  return tower.Paint(kPaint).Taper({0, 29, 0}, {0, 31.5f, 0}, 2.4f, 0, 10).ToMesh("Lighthouse");
}

// The lighthouse's lantern, laid just over the glass of its lamp room, which flashes, and the two beams that
// sweep round from it. The beams are centred on the lantern.
constexpr float kLanternFrom = 26.45f, kLanternTo = 29.05f;

Ref<Mesh> MakeLantern() {
  Shapes lantern;
  return lantern.Paint({1, 0.92f, 0.55f})
      .Taper({0, kLanternFrom, 0}, {0, kLanternTo, 0}, 1.65f, 1.65f, 10)
      .ToMesh("Lantern");
}

Ref<Mesh> MakeBeams() {
  constexpr float kNear = 1.7f, kFar = 60, kNearHalf = 0.5f, kFarHalf = 4;
  Shapes beams;
  beams.Paint(kWhite);
  for (const float side : {-1.0f, 1.0f}) {
    const auto at = [&](float along, float across, float up) { return Vector3(across, up, side * along); };
    // Upright and flat, so that it shows from the side and from above, seen from both faces.
    beams
        .Face({at(kNear, -kNearHalf, 0), at(kNear, kNearHalf, 0), at(kFar, kFarHalf, 0),
               at(kFar, -kFarHalf, 0)})
        .Face({at(kFar, -kFarHalf, 0), at(kFar, kFarHalf, 0), at(kNear, kNearHalf, 0),
               at(kNear, -kNearHalf, 0)})
        .Face({at(kNear, 0, -kNearHalf), at(kNear, 0, kNearHalf), at(kFar, 0, kFarHalf),
               at(kFar, 0, -kFarHalf)})
        .Face({at(kFar, 0, -kFarHalf), at(kFar, 0, kFarHalf), at(kNear, 0, kNearHalf),
               at(kNear, 0, -kNearHalf)});
  }
  return beams.ToMesh("Beams");
}

// A wind wheel on a pole, its four vanes in the plane across z, turning about the top of the pole.
constexpr float kWheelHeight = 3.2f;

Ref<Mesh> MakeWheelPole() {
  Shapes pole;
  return pole.Paint(kDarkWood).Taper(kZero, {0, kWheelHeight + 0.1f, 0}, 0.07f, 0.05f).ToMesh("WheelPole");
}

Ref<Mesh> MakeWheel() {
  Shapes wheel;
  wheel.Paint(kDarkWood).Box({0, 0, -0.1f}, {0.16f, 0.16f, 0.16f});
  for (int vane = 0; vane < 4; ++vane) {
    wheel.Place(Compose(kZero, AngleAxis(90.0f * static_cast<float>(vane), kForward), Vector3(1)))
        .Paint(vane % 2 ? kCanvas : kPaint)
        .Box({0, 0.5f, -0.12f}, {0.26f, 0.8f, 0.02f});
  }
  return wheel.ToMesh("Wheel");
}

Image FlatImage(const Color& color) { return Image(1, 1, Color32::From(color)); }

Ref<Mesh> MakeTent() {
  Shapes tent;
  AddRoof(tent.Paint(kCanvas), 1.6f, 1.7f, 0, 2.1f);
  AddGable(tent, 1.6f, 1.7f, 0, 2.1f);
  return tent.Paint(kDarkWood).Taper({0, 2.1f, -2}, {0, 2.1f, 2}, 0.05f, 0.05f).ToMesh("Tent");
}

Ref<Mesh> MakeCrates() {
  Shapes crates;
  crates.Roughen(0, 0.1f).Paint(kLogs).Box({0, 0.45f, 0}, Vector3(0.9f)).Box({1, 0.35f, 0.2f}, Vector3(0.7f));
  return crates.Paint(kDarkWood).Taper({-0.9f, 0, 0.3f}, {-0.9f, 1, 0.3f}, 0.38f, 0.38f, 8).ToMesh("Crates");
}

Ref<Mesh> MakeSignpost() {
  Shapes sign;
  sign.Paint(kDarkWood).Taper(kZero, {0, 2, 0}, 0.07f, 0.06f).Paint(kThatch);
  return sign.Box({0.25f, 1.7f, -0.08f}, {1, 0.24f, 0.04f})
      .Box({-0.2f, 1.35f, -0.08f}, {0.9f, 0.24f, 0.04f})
      .ToMesh("Signpost");
}

Ref<Mesh> MakeBoulder() {
  return Shapes()
      .Paint(kStone)
      .Roughen(0.3f)
      .Ball({0, 0.5f, 0}, {kBoulderRadius, 1.4f, 1.6f}, 6, 4)
      .ToMesh("Boulder");
}

// The hut, the signpost and the birds of the grove are laid out as a scene, which is then exported into the
// tile, as a level designer's would be.
void CaptureShelter(TileWriter& tile) {
  using L = GameLayer;
  const std::unique_ptr<SceneObject> scene = SceneObject::CreateDormant("Settlement");
  const auto place = [&](std::string name, int layer, const Vector3& position, float yaw) -> SceneObject& {
    SceneObject& object = SceneObject::Create(std::move(name), scene.get());
    object.SetLayer(layer);
    object.SetLocalPose(position, Euler({0, yaw, 0}), kOne);
    return object;
  };

  SceneObject& hut = place("Hut", L::LAYER_OBJECT, kHut, kHutYaw);
  // The landmarks' generator writes these where the content will hold them.
  const Ref<Mesh> walls = MakeHut();
  GameSerializerHelper::SetAssetResPath(*walls, "World/Models/Hut.glb");
  const Ref<Material> paint = MakeAsset<Material>(MakeAsset<Shader>(""));
  GameSerializerHelper::SetAssetResPath(*paint, "World/Painted.material.json");
  auto& drawn = hut.AddComponent<MeshRenderer>();
  drawn.mesh = walls;
  drawn.materials = {paint};
  hut.AddComponent<MeshCollider>().SetSharedMesh(walls);

  SceneObject& sign = place("Signpost", L::LAYER_OBJECT, kSpawn + Vector3(5, 0, 9), 15);
  sign.AddComponent<TemplateSource>().TemplatePath = "Scenes/Outpost/Signpost.template.json";
  // Only for its size, from which the game judges when it is seen.
  sign.AddComponent<MeshRenderer>().mesh = MakeSignpost();
  auto& marker = sign.AddComponent<MapDataDescriptor>();
  marker.m_sMapEditorStam = "signpost";
  marker.m_DefaultIsShow = true;

  SceneObject& birds = place("Birds", L::LAYER_DEFAULT, OnGround(kGrove), 0);
  auto& song = birds.AddComponent<AudioTimeTask>();
  std::tie(song.StartTime, song.StopTime, song.AudioId) = std::tuple(5.0f, 19.0f, kBirdsong);

  tile.Capture(*scene);
}

void AddSettlement(TileWriter& tile) {
  using L = GameLayer;
  // It must be solid before the player arrives, so it is not deferred.
  tile.AddTemplate("World/Course", L::LAYER_OBJECT, kCourse);

  // In the hut's doorway, which faces its -z.
  tile.AddTemplate("Scenes/Outpost/Door", L::LAYER_OBJECT,
                   kHut + Euler({0, kHutYaw, 0}) * Vector3(0, 0.1f, -2.6f), kHutYaw);

  tile.AddTemplate("Scenes/Outpost/Lighthouse", L::LAYER_OBJECT, OnGround(kLighthouse));
  tile.AddTemplate("Scenes/Outpost/Beacon", L::LAYER_OBJECT, OnGround(kLighthouse));
  // Facing along z, since it turns about that axis of the world.
  tile.Defer(tile.AddTemplate("Scenes/Outpost/WindWheel", L::LAYER_OBJECT, OnGround(kWindWheel)), 4);
  tile.Defer(tile.AddTemplate("Scenes/Outpost/Outpost", L::LAYER_OBJECT, kCamp, 200), 10);

  AddLantern(tile);

  // Walking into the camp is told to the scripts, which name the place.
  SceneObjectSerializer& camp = tile.AddObject("CampArea", L::LAYER_DEFAULT, OnGround(kCamp));
  auto& area = tile.AddComponent<MapAreaTriggerComponentSerializer>(camp);
  area.AreaID = kCampArea;
  area.Center = {0, 3, 0};
  area.Size = {24, 8, 24};

  SceneObjectSerializer& shore = tile.AddObject("RainyShore", L::LAYER_DEFAULT, OnGround(kRainyShore));
  shore.Scale = Vector3(kRainyShoreSize);
  auto& rain = tile.AddComponent<WeatherZoneComponentSerializer>(shore);
  rain.BlendDistance = kRainyShoreBlend;
  rain.ProfileHash = tile.Hash("World/Rain");

  CaptureShelter(tile);
}

// They lie on beaches and below crags.
void AddBoulders(TileWriter& tile) {
  Random random(static_cast<uint64_t>(tile.Corner().x * 7 + tile.Corner().z));
  for (int i = 0; i < kBoulderTries; ++i) {
    const Vector2 across{random.Value(), random.Value()};
    const Vector3 place = OnGround(tile.Corner() + Vector3(across.x, 0, across.y) * (kTileSize - 1));
    const Ground ground = GroundAt(place.x, place.z);
    const bool belongs = ground == Ground::Sand || ground == Ground::Rock || i % 24 == 0;
    if (!belongs || place.y < kSeaLevel - 1 || Distance(XZ(place), kMeadow) < kMeadowRadius) continue;
    auto& boulder = tile.AddTemplate("Scenes/Outpost/Boulder", GameLayer::LAYER_BUNKER, place,
                                     random.Range(0.0f, 360.0f));
    boulder.Scale = Vector3(random.Range(0.7f, 2.2f));
    tile.Defer(boulder, kBoulderRadius * boulder.Scale.x);
    tile.Batch(boulder);
  }
}

// A template that shows one mesh and collides with it.
void WriteProp(const Output& out, const Ref<Mesh>& mesh) {
  const std::string model = fmt::format("World/Models/{}.glb", mesh->Name()),
                    part = model + "#" + mesh->Name();
  out.Write(model, EncodeMeshes({mesh}));
  const Json components = Json::Array{Json::Object{{"type", "MeshRenderer"},
                                                   {"mesh", part},
                                                   {"materials", Json::Array{"World/Painted.material.json"}}},
                                      Json::Object{{"type", "MeshCollider"}, {"mesh", part}}};
  out.WriteJson(fmt::format("Scenes/Outpost/{}.template.json", mesh->Name()),
                Json::Object{{"layer", GameLayer::LAYER_OBJECT}, {"components", components}});
}

const Generator kLandmarks([](const Output& out) {
  out.Write("World/Models/Hut.glb", EncodeMeshes({MakeHut()}));
  out.Write("World/Models/Beacon.glb", EncodeMeshes({MakeLantern(), MakeBeams()}));
  out.Write("World/Models/WindWheel.glb", EncodeMeshes({MakeWheelPole(), MakeWheel()}));
  // The lantern's flash and its dark, which its emission switches between.
  out.Write("World/Beacon/Flash.png", FlatImage({1, 0.85f, 0.45f}).EncodePng());
  out.Write("World/Beacon/Dark.png", FlatImage({0.12f, 0.09f, 0.03f}).EncodePng());
  for (const auto make : {MakeLighthouse, MakeTent, MakeCrates, MakeSignpost, MakeBoulder, MakeDoorLeaf})
    WriteProp(out, make());
});

}  // namespace

void AddLandmarks(TileWriter& tile) {
  if (tile.Holds(kSpawn)) AddSettlement(tile);
  AddBoulders(tile);
}

}  // namespace qx::island
