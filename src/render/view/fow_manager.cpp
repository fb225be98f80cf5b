/*
 * Remembers which blocks of each terrain tile are revealed and draws them from above into a
 * blurred texture. Server data enters through SetFOWVisibles, which only marks a tile as changed;
 * UpdateTerrainFOW with tile indices rebuilds its quads when needed and queues them.
 * UpdateFOWParams sets the area, and UpdateFOWTexture then draws the queue and empties it, so
 * tiles must be queued again for each texture. Separately, Update reports the block under the view
 * centre through FOWChangedCallback. The tiles and graphics resources sit in one shared `fog`
 * object, which ReleaseFOWManager empties.
 */
#include "render/view/fow_manager.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/catalogue.h"
#include "engine/base/log.h"
#include "engine/graphics/command_list.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/math/random.h"
#include "engine/reflection/declare.h"
#include "render/settings/game_material_helper.h"
#include "render/settings/game_shader_ids.h"
#include "render/view/camera_helper.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/terrain/terrain_id.h"

namespace qx {

QX_ENUM(RenderReslution, {"Res_2048", RenderReslution::Res_2048}, {"Res_1024", RenderReslution::Res_1024},
        {"Res_512", RenderReslution::Res_512}, {"Res_256", RenderReslution::Res_256},
        {"Res_128", RenderReslution::Res_128}, {"Res_64", RenderReslution::Res_64});
// ActiveReslution is not registered: InitInnerResources overwrites it with Resolution whenever the
// two differ.
QX_TYPE(FOWManager, Component) {
  type.Field("FOWCenter", &FOWManager::FOWCenter).Field("FOWGridSize", &FOWManager::FOWGridSize);
  type.Field("FOWScale", &FOWManager::FOWScale).Field("Resolution", &FOWManager::Resolution);
}

namespace {

constexpr int kQuadsPerTile = FOWTerrainInfo::BLOCK_PER_TILE * FOWTerrainInfo::BLOCK_PER_TILE;
// The quads overlap their neighbours, so that the blur joins them.
constexpr float kQuadScale = FOWTerrainInfo::BLOCK_SIZE * 1.75f;
constexpr float kGridHeight = 500;  // Metres; what the texture sees above and below the centre.

constexpr const char* kBlurTextureName = "_FOWBlurTexture";
constexpr PropertyId BlitTextureID = "_BlitTex", BlurScaleID = "_BlurScale", FOWOffsetID = "_FOWOffset";
constexpr int kQuadPass = 0, kBlurDownPass = 1, kBlurUpPass = 2;

struct Resources {
  std::unordered_map<int, std::shared_ptr<FOWTerrainInfo>> tiles;  // By terrain id; scripts may hold them.
  // These point into buffers owned by `tiles`, so the queue must never outlive the tiles.
  // FillVisible clears a buffer instead of replacing it, which keeps queued pointers valid through
  // a rebuild.
  std::vector<const AssetInstanceBuffer*> queued;
  Ref<Material> material, mask_material;
  Ref<Mesh> plane;
  Ref<RenderTexture> texture;
  std::unique_ptr<CommandList> commands;
  // The constructor puts the scale on the whole diagonal, w included. FillVisible therefore has to
  // write the entire last column, with 1 as its w, before a quad is used.
  Matrix4 quad = Matrix4(kQuadScale);  // Filled in place, block by block.
};
// Never deleted, so no destructor touches graphics objects at exit; ReleaseFOWManager is what
// frees the contents.
Resources& fog = *new Resources;

Ref<Texture> LoadBuiltInTexture(std::string_view path) {
  // Blocks until the texture is loaded. A failure is only logged, and the caller gets the empty
  // result.
  const auto loading = Catalogue::LoadBuiltInSync(path, TypeOf<Texture>());
  if (!loading->Result()) Log::Warning("the fog of war has no texture \"{}\"", path);
  return loading->Result<Texture>();
}

// Looks straight down on the centre: the texture's horizontal axis is world x and its vertical one world z.
Matrix4 FogWorldToClip(const Vector3& center, const Vector3Int& grid) {
  // Starts from zero, not identity, because y and z trade places and ones left on their diagonal
  // would mix them.
  Matrix4 view(0);
  view[0][0] = 1;  // x stays x,
  view[2][1] = 1;  // z becomes y,
  view[1][2] = 1;  // and height becomes depth.
  view[3] = {-center.x, -center.z, -center.y, 1};
  // The grid is the full extent, so half of it reaches each edge: with 1250 metres, a point 312.5
  // east of the centre lands at 0.5 in clip space.
  const Vector3 half = Vector3(grid) / 2.0f;
  return glm::orthoRH_NO(-half.x, half.x, -half.z, half.z, -half.y, half.y) * view;
}

}  // namespace

FOWTerrainInfo::FOWTerrainInfo(int x, int z)
    : XIndex(x),
      ZIndex(z),
      TerrainID(HTerrainID::GetTerrainID(x, z)),
      BaseOffset(Vector3(static_cast<float>(x), 0, static_cast<float>(z)) *
                 static_cast<float>(SubSceneManager::GlobalSubSceneTerrainSize)) {}

void FOWTerrainInfo::SetVisibles(uint64_t value) {
  // A change that has not been built yet stays pending: only building the quads settles it.
  for (int row = 0; row < BLOCK_PER_TILE; ++row) {
    // Row 0 is the lowest byte. The value 0x0201 reveals column 0 of row 0 and column 1 of row 1.
    const auto byte = static_cast<uint8_t>(value >> (8 * row));
    if (byte != Visibles[row]) Changed = true;
    Visibles[row] = byte;
  }
}

// Eight blocks of 156.25 metres span 1250. An offset of x 1000 and z 400 gives 6.4 and 2.56, hence
// row 2 and column 6, which is bit 22 of the server's value.
std::pair<int, int> FOWTerrainInfo::BlockOf(const Vector3& server_position) const {
  const Vector3 offset = server_position - BaseOffset;
  return {Clamp(TruncateToInt(offset.z / BLOCK_SIZE), 0, BLOCK_PER_TILE - 1),
          Clamp(TruncateToInt(offset.x / BLOCK_SIZE), 0, BLOCK_PER_TILE - 1)};
}

void FOWTerrainInfo::UpdateVisible(const Vector3& server_position) {
  const auto [row, column] = BlockOf(server_position);
  // Only a local copy gets the new bit; Visibles is left alone. With a row byte of 4 and column 0,
  // the callback receives 5.
  const int revealed = Visibles[row] | (1 << column);
  if (revealed == Visibles[row]) return;
  Changed = true;
  FOWManager::FOWVisibleChanged(*this, 8 * row + column, revealed);
}

bool FOWTerrainInfo::IsVisible(const Vector3& server_position) const {
  const auto [row, column] = BlockOf(server_position);
  return (Visibles[row] >> column & 1) != 0;
}

void FOWTerrainInfo::FillVisible() {
  if (!Changed) return;
  Changed = false;
  // The buffer is emptied but kept, so a tile that has become wholly hidden still has one with no
  // quads in it. ExecuteCommandBuffer checks the count for that reason.
  if (InstanceBuffer) InstanceBuffer->Clear();
  Random& random = Random::Shared();
  for (int row = 0; row < BLOCK_PER_TILE; ++row) {
    if (Visibles[row] == 0) continue;
    if (!InstanceBuffer) InstanceBuffer = std::make_unique<AssetInstanceBuffer>(kQuadsPerTile);
    for (int column = 0; column < BLOCK_PER_TILE; ++column) {
      if ((Visibles[row] >> column & 1) == 0) continue;
      // Flipping some quads keeps the pattern of the fog's texture from repeating.
      if (random.Range(-1, 1) == -1) glm::row(fog.quad, 1, -glm::row(fog.quad, 1));
      // x and z are the block's middle in server coordinates. The height is that of the view
      // centre at the time of building and is not refreshed until the next rebuild, so it has to
      // stay within half of kGridHeight, 250 metres, of the centre's height to be drawn.
      fog.quad[3] = {static_cast<float>(column) * BLOCK_SIZE + BaseOffset.x + BLOCK_HALF_SIZE,
                     CameraHelper::CameraPosition.y,
                     static_cast<float>(row) * BLOCK_SIZE + BaseOffset.z + BLOCK_HALF_SIZE, 1};
      InstanceBuffer->AddToBuffer(fog.quad);
    }
  }
}

void FOWManager::SetFOWVisibles(int x, int z, uint64_t value) {
  GetFOWTerrainInfo(x, z, true)->SetVisibles(value);
}

void FOWManager::SetFOWVisiblesArray(std::span<const int> x, std::span<const int> z,
                                     std::span<const uint64_t> value) {
  if (x.empty() || x.size() != z.size() || x.size() != value.size()) return;
  for (size_t i = 0; i < x.size(); ++i) SetFOWVisibles(x[i], z[i], value[i]);
}

// Creates the tile if it is new, so IsExistFowTerrainInfo can be true for a tile about which the
// server has said nothing. The y of the tile index is its z.
void FOWManager::UpdateTerrainFOW(const Vector3& actor_server_position) {
  const Vector2Int tile = SubSceneManager::GetTerrainXZIndex(actor_server_position);
  GetFOWTerrainInfo(tile.x, tile.y, true)->UpdateVisible(actor_server_position);
}

void FOWManager::UpdateTerrainFOW(int x, int z) {
  FOWTerrainInfo* info = GetFOWTerrainInfo(x, z, false);
  if (!info) return;
  info->FillVisible();
  // Queuing does not check for duplicates: a tile queued twice before the next texture is drawn
  // twice.
  if (info->InstanceBuffer) fog.queued.push_back(info->InstanceBuffer.get());
}

bool FOWManager::IsFOWVisible(const Vector3& server_position) {
  const Vector2Int tile = SubSceneManager::GetTerrainXZIndex(server_position);
  const FOWTerrainInfo* info = GetFOWTerrainInfo(tile.x, tile.y, false);
  return info && info->IsVisible(server_position);
}

bool FOWManager::IsExistFowTerrainInfo(int x, int z) { return GetFOWTerrainInfo(x, z, false) != nullptr; }

// The map holds shared pointers, so adding tiles does not move existing ones. The plain pointer
// returned here is good until ReleaseFOWManager drops the map, unless something else shares
// ownership.
FOWTerrainInfo* FOWManager::GetFOWTerrainInfo(int x, int z, bool create_if_null) {
  const int id = HTerrainID::GetTerrainID(x, z);
  if (const auto found = fog.tiles.find(id); found != fog.tiles.end()) return found->second.get();
  if (!create_if_null) return nullptr;
  return (fog.tiles[id] = std::make_shared<FOWTerrainInfo>(x, z)).get();
}

void FOWManager::FOWVisibleChanged(FOWTerrainInfo& info, int index, int visible) {
  if (FOWChangedCallback) FOWChangedCallback(&info, index, visible);
}

void FOWManager::UpdateFOWParams(const Vector3& center, const Vector3Int& grid_size, float scale) {
  if (!Manager) return;
  // The heights passed in are ignored. The centre takes the view centre's height, to match the
  // quads, and the vertical extent is fixed. The grid's x and z must not be zero, because
  // ExecuteCommandBuffer divides by them.
  Manager->FOWCenter = {center.x, CameraHelper::CameraPosition.y, center.z};
  Manager->FOWGridSize = {grid_size.x, static_cast<int>(kGridHeight), grid_size.z};
  Manager->FOWScale = scale;
}

Ref<Texture> FOWManager::UpdateFOWTexture() {
  if (!Manager) return nullptr;
  // This must come first, since drawing uses the material, mesh, texture and command list without
  // checking them.
  Manager->InitInnerResources();
  return Manager->ExecuteCommandBuffer();
}

// Made on first use, without needing a current manager. The reference is to the shared slot, which
// becomes null after ReleaseFOWManager; calling again makes a new material.
const Ref<Material>& FOWManager::GetFOWUIMaskMaterial() {
  if (!fog.mask_material) {
    fog.mask_material = MakeAsset<Material>(GameMaterialHelper::GetRuntimeShader("UI/FOWMask"));
    fog.mask_material->SetTexture("_FOWBaseTex", LoadBuiltInTexture("Common/Renders/FOWBase"));
    fog.mask_material->SetTexture("_FOWMaskTex", LoadBuiltInTexture("Common/Renders/FOWMsk"));
    fog.mask_material->SetTexture("_FOWDistortTex", LoadBuiltInTexture("Common/Renders/FOWDistort"));
  }
  return fog.mask_material;
}

void FOWManager::ReleaseFOWManager() {
  StartFOW = false;
  for (Ref<Material>* material : {&fog.material, &fog.mask_material}) {
    if (*material) (*material)->Destroy();
    *material = nullptr;
  }
  if (fog.plane) fog.plane->Destroy();
  if (fog.texture) fog.texture->Destroy();
  fog.plane = nullptr;
  fog.texture = nullptr;
  fog.commands.reset();
  // The queue goes before the tiles, whose buffers it points into.
  fog.queued.clear();
  fog.tiles.clear();
}

void FOWManager::OnEnable() { Manager = this; }

void FOWManager::OnDisable() {
  // Another manager may have been enabled in the meantime, and it must stay current.
  if (Manager.Get() == this) Manager = nullptr;
}

void FOWManager::Update() {
  // Tiles are laid out in server coordinates, whereas the view centre is in client ones.
  if (StartFOW) UpdateTerrainFOW(SubSceneManager::ClientToServerPosition(CameraHelper::CameraPosition));
}

void FOWManager::OnDestroy() {
  FOWChangedCallback = nullptr;
  Manager = nullptr;
  ReleaseFOWManager();
}

void FOWManager::InitInnerResources() {
  if (!fog.material) {
    fog.material = MakeAsset<Material>(GameMaterialHelper::GetRuntimeShader("FOWRender"));
    fog.material->SetName("FOWRender");
    const auto loading = Catalogue::LoadBuiltInAsync("Common/Renders/FOWTexture", TypeOf<Texture>());
    // The material is captured by reference count, so it outlives a release that happens during
    // loading. The loading is captured as a plain pointer, so its own callback does not keep it
    // alive.
    loading->OnDone([material = fog.material, loading = loading.get()] {
      if (material && loading->Result())
        material->SetTexture(GameShaderIDs::MainTexID, loading->Result<Texture>());
    });
  }
  if (!fog.plane) fog.plane = Mesh::MakePlane("FOWPlane");
  if (!fog.commands) fog.commands = std::make_unique<CommandList>();
  // ActiveReslution is the size the texture really has, and each enum value is its side in pixels.
  // A change of Resolution destroys the old texture, so users must take the one returned by each
  // UpdateFOWTexture call.
  if (!fog.texture || Resolution != ActiveReslution) {
    if (fog.texture) fog.texture->Destroy();
    ActiveReslution = Resolution;
    const int side = static_cast<int>(ActiveReslution);
    fog.texture =
        MakeAsset<RenderTexture>(TargetSpec{.width = side, .height = side, .format = TargetFormat::R8});
    fog.texture->SetName("AssetFOWTex");
    fog.texture->wrap = TextureWrap::Clamp;
  }
}

Ref<Texture> FOWManager::ExecuteCommandBuffer() {
  const Vector3 offset = SubSceneManager::ServerToClientPosition(FOWCenter) - CameraHelper::CameraPosition;
  // Set before the early return, so shaders get the current offset even when no tile is queued. It
  // is a fraction of the grid: a centre 125 metres east of the view centre on a 1250 metre grid
  // gives 0.1.
  ShaderGlobals().SetVector(FOWOffsetID, {offset.x / static_cast<float>(FOWGridSize.x), FOWScale,
                                          offset.z / static_cast<float>(FOWGridSize.z), 0});
  if (fog.queued.empty()) return Texture::Black();

  CommandList& commands = *fog.commands;
  commands.Clear();
  commands.SetTarget(fog.texture);
  commands.ClearTarget({0, 0, 0, 1});
  commands.SetViewProjection(FogWorldToClip(FOWCenter, FOWGridSize));
  for (const AssetInstanceBuffer* quads : fog.queued) {
    if (quads->Count() > 0) commands.DrawInstanced(fog.plane, quads->Items(), fog.material, kQuadPass);
  }
  // Blurred down to half the size and back.
  const int half = static_cast<int>(ActiveReslution) / 2;
  const Ref<RenderTexture> blurred = RenderTexture::Temporary({half, half, TargetFormat::R8});
  blurred->SetName(kBlurTextureName);
  // The blur grows with the zoom from 1 to 2; a scale of 0.5 gives 1.5.
  const float blur = 1 + Clamp(FOWScale, 0.0f, 1.0f);
  commands.SetGlobalTexture(BlitTextureID, fog.texture);
  commands.SetGlobalVector(BlurScaleID, {blur, 0, 0, 0});
  commands.Blit(fog.texture, blurred, fog.material, kBlurDownPass);
  // The second pass reads what the first one wrote, so the source has to be rebound between the
  // two blits.
  commands.SetGlobalTexture(BlitTextureID, blurred);
  commands.Blit(blurred, fog.texture, fog.material, kBlurUpPass);
  // Leaves no global binding to the temporary target once the commands have run.
  commands.SetGlobalTexture(BlitTextureID, nullptr);
  // Only the pointers go; the tiles keep their quads for the next time they are queued.
  fog.queued.clear();
  commands.Run();
  return fog.texture;
}

}  // namespace qx
