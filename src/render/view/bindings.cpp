/*
 * Makes FOWTerrainInfo and FOWManager available to Lua. A single call to RegisterRenderView binds
 * the fields of the first and the static members of the second, so scripts work on the manager's
 * shared state without needing an instance.
 */
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/lua/binder.h"
#include "render/view/fow_manager.h"

namespace qx {

// The strings are what scripts look up: a C++ member can be renamed without touching them, but
// changing a string breaks the scripts that use it.
void RegisterRenderView() {
  lua::Class<FOWTerrainInfo>("FOWTerrainInfo")
      .Field("XIndex", &FOWTerrainInfo::XIndex)
      .Field("ZIndex", &FOWTerrainInfo::ZIndex)
      .Field("TerrainID", &FOWTerrainInfo::TerrainID);
  // The callback is one slot, so assigning it replaces the previous one. Manager is bound with a
  // getter alone, for reading.
  lua::Class<FOWManager, Component>("FOWManager")
      .StaticProperty(
          "FOWChangedCallback", [] { return FOWManager::FOWChangedCallback; },
          [](FOWVisibleChangedCallback callback) { FOWManager::FOWChangedCallback = std::move(callback); })
      .StaticProperty("Manager", [] { return FOWManager::Manager; })
      .Static("StartFOWManager", &FOWManager::StartFOWManager)
      .Static("SetFOWVisibles", &FOWManager::SetFOWVisibles)
      .Static("SetFOWVisiblesArray",
              [](const std::vector<int>& x, const std::vector<int>& z, const std::vector<uint64_t>& value) {
                FOWManager::SetFOWVisiblesArray(x, z, value);
              })
      .Static("UpdateTerrainFOW", [](int x, int z) { FOWManager::UpdateTerrainFOW(x, z); })
      .Static("IsFOWVisible", &FOWManager::IsFOWVisible)
      .Static("IsExistFowTerrainInfo", &FOWManager::IsExistFowTerrainInfo)
      .Static("FOWVisibleChanged", &FOWManager::FOWVisibleChanged)
      .Static("UpdateFOWParams", &FOWManager::UpdateFOWParams)
      .Static("UpdateFOWTexture", &FOWManager::UpdateFOWTexture)
      .Static("GetFOWUIMaskMaterial", &FOWManager::GetFOWUIMaskMaterial);
}

}  // namespace qx
