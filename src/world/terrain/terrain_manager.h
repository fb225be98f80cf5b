#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

// A simpler streamer of terrain tiles, for test maps: a scene that holds a TerrainManager shows the three by
// three tiles around the local player, from the data of the five by five around him.
namespace qx {

class GameAssetInstances;
class HexagonTerrain;
class Material;
class Template;
class Terrain;
class TerrainAssets;
class TerrainCollider;
class TerrainGround;
class TerrainHeightMap;
class TerrainManager;
class Texture;

// A tile by column and row, with a key of both as sign and magnitude. Magnitudes stay below 32768.
struct TerrainIndex {
  static int32_t Key(int x, int z);
  static TerrainIndex GetIndex(int32_t iKey);
  int32_t Key() const { return Key(X, Z); }
  bool operator==(const TerrainIndex&) const = default;

  int X = 0, Z = 0;
};

enum class TerrainBufferDataState { Empty, Loading, Loadover };

// One tile's assets, from "TestMap/Terrain_X_Z/Terrain_X_Z" and its endings.
class TerrainBufferData : public Tracked {
 public:
  enum class LoadType { terrain, heightMap, grass, tree, Control0, Control1, Control2, Count };

  static std::string GetPath(LoadType type, int iX, int iZ);

  explicit TerrainBufferData(Ref<TerrainAssets> shared) : TerrainDatas(std::move(shared)) {}
  ~TerrainBufferData() override;

  void Load(int iX, int iZ);
  void Reset();
  bool IsValid() const { return m_eState == TerrainBufferDataState::Loadover; }
  bool IsEmpty() const { return m_eState == TerrainBufferDataState::Empty; }
  const TerrainIndex& Index() const { return m_rIndex; }

  TerrainIndex m_rIndex;
  TerrainBufferDataState m_eState = TerrainBufferDataState::Empty;
  Ref<TerrainGround> ATerrain;
  Ref<TerrainHeightMap> HeightMapData;
  Ref<GameAssetInstances> GrassDatas, TreeDatas;
  Ref<TerrainAssets> TerrainDatas;
  std::array<Ref<Texture>, 3> TerrainControls;

 private:
  void Request(const TerrainIndex& tile);
  // Whether a result that has arrived is for the tile being loaded.
  bool Accept(const TerrainIndex& tile);
  void CheckLoadover();
  void ReleaseResource(const TerrainIndex& tile);

  int outstanding_ = 0;  // Loads asked for and not yet arrived.
};

// One slot of the display window: a terrain object that shows one buffer.
class TerrainDisplay {
 public:
  TerrainDisplay(TerrainManager& manager, Handle<SceneObject> object);

  void Update();
  void SyncDisplayFromData();
  bool IsValid() const;
  void Reset();
  const TerrainIndex& Index() const { return m_rIndex; }

  TerrainIndex m_rIndex;
  TerrainBufferData* m_rData = nullptr;
  Handle<SceneObject> m_rTerrainObj;
  bool m_bReady = false;

 private:
  TerrainManager& m_rManager;
  Handle<Terrain> m_rTerrain;
  Handle<TerrainCollider> m_rTerCollide;
  Handle<HexagonTerrain> m_rHexTer;
};

class TerrainManager : public Component {
 public:
  static constexpr int s_iTerrainDisplaySqrtCount = 3, s_iTerrainDataBufferSqrtCount = 5;
  static constexpr int s_iTerrainDisplayCount = 9, s_iTerrainDataBufferCount = 25;
  static constexpr float s_fSingleTerrainSize = 1000;
  static inline Vector3 s_vCenterPos{0, 0, 0};

  static TerrainManager* Instance() { return s_rInstance; }
  // The tile of a position: negative ones count down from -1.
  static Vector2Int GetPosRowAndCol(const Vector3& vPos);
  // The keys of the iSize by iSize tiles around a position, rows first; the middle one is its own.
  static void CalcIndexAroundByPos(const Vector3& vPos, std::vector<int32_t>& liIdxList, int iSize);

  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

  bool IsValid() const { return !m_arTerrainsDisplay.empty() && !m_arTerrainDataBuffer.empty(); }
  TerrainBufferData* GetTargetData(int iX, int iZ) const;
  TerrainDisplay* GetTargetDisplay(const Vector3& vPos);
  void RefreshTerrainByPos(const Vector3& vEyePos);

  Ref<Template> TerrainObjectTemplate;
  Ref<TerrainAssets> TerrainAssetTemplate;
  Ref<Material> TerrainMat;

  std::vector<TerrainDisplay> m_arTerrainsDisplay;
  std::vector<std::unique_ptr<TerrainBufferData>> m_arTerrainDataBuffer;  // In window order.

 private:
  void Init();
  bool CheckOrigDataEffective(int iNewCenter);

  static inline TerrainManager* s_rInstance = nullptr;
  std::vector<std::unique_ptr<TerrainBufferData>> m_qrUselessData;
  std::unordered_map<int32_t, std::unique_ptr<TerrainBufferData>> m_mrEffectiveDataMap;
  std::vector<int32_t> m_liDisplayIdxList, m_liDataBufferIdxList;
};

}  // namespace qx
