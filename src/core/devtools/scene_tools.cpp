#include "core/devtools/scene_tools.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/panel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "render/instances/data/game_asset_resources.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(TestScene, Component) {
  type.Field("m_bDrawTriangles", &TestScene::m_bDrawTriangles).Field("m_bClear", &TestScene::m_bClear);
}
QX_TYPE(SubSceneTest, Component) {}
QX_TYPE(GameResTest, Component) { type.Field("GameRes", &GameResTest::GameRes); }
QX_TYPE(MapDataTestTool, Component) {}
QX_TYPE(AssetBundleBuilder, Component) {}
QX_TYPE(TestBehaviour, StateBehaviour) {}

namespace {

constexpr float kLift = 0.1f;          // Above the ground, so that the lines are not buried in it.
constexpr float kCenterRadius = 0.1f;  // Of the spheres at the triangle centres.
constexpr float kProbeHeight = 3, kProbeLength = 10;
constexpr Color kYellow{1, 1, 0, 1}, kRed{1, 0, 0, 1};

std::optional<RaycastHit> Probe(const Vector3& p) {
  return Physics::Raycast({p + Vector3{0, kProbeHeight, 0}, -kUp}, kProbeLength, TestScene::GetLayer(),
                          Triggers::Ignore);
}

Vector3 Lifted(const Vector3& p) { return TestScene::GroundPos(p) + Vector3{0, kLift, 0}; }

}  // namespace

int TestScene::GetLayer() { return MaskOf(4, 9, 25, 26, 29); }

Vector3 TestScene::GroundPos(const Vector3& p) {
  const std::optional<RaycastHit> hit = Probe(p);
  return hit ? hit->point : p;
}

bool TestScene::IsFirstLayer(const Vector3& p, int layer) {
  const std::optional<RaycastHit> hit = Probe(p);
  return hit && hit->collider && hit->collider->Object().Layer() == layer;
}

Bounds TestScene::GetTrigAABB(const Vector3& a, const Vector3& b, const Vector3& c) {
  return Bounds::FromMinMax(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)));
}

void TestScene::Clear() {
  m_Verts.clear();
  m_Triangles.clear();
  m_TriangleCenters.clear();
  m_CenterInContour.clear();
  m_ConvexContours.clear();
}

void TestScene::OnDebugDraw() {
  if (m_Verts.empty() || m_Triangles.empty()) return;
  const auto vertex = [&](size_t i) -> std::optional<Vector3> {
    const int index = m_Triangles[i];
    if (index < 0 || static_cast<size_t>(index) >= m_Verts.size()) return std::nullopt;
    return Lifted(m_Verts[static_cast<size_t>(index)]);
  };
  if (m_bDrawTriangles) {
    DebugDraw::SetColor(kWhite);
    for (size_t i = 0; i + 2 < m_Triangles.size(); i += 3) {
      const auto a = vertex(i), b = vertex(i + 1), c = vertex(i + 2);
      if (!a || !b || !c) continue;
      DebugDraw::Line(*a, *b), DebugDraw::Line(*b, *c), DebugDraw::Line(*c, *a);
    }
  }
  for (size_t i = 0; i < m_TriangleCenters.size(); ++i) {
    DebugDraw::SetColor(i < m_CenterInContour.size() && m_CenterInContour[i] ? kYellow : kRed);
    DebugDraw::WireSphere(Lifted(m_TriangleCenters[i]), kCenterRadius);
  }
  const size_t points = m_ConvexContours.size();
  for (size_t i = 0; i + 1 < points; ++i) {
    DebugDraw::SetColor({0, 0.1f + 0.9f * static_cast<float>(i) / static_cast<float>(points), 0, 1});
    DebugDraw::Line(m_ConvexContours[i], m_ConvexContours[i + 1]);
  }
  if (m_bClear) {
    m_bClear = false;
    m_Verts.clear();
    m_Triangles.clear();
  }
}

void SubSceneTest::OnDebugPanel() {
  Panel::Window("SubSceneTest", {540, 480, 240, 90}, nullptr, [&] {
    if (Panel::Button("Check Loading")) CheckLoading();
    if (Panel::Button("Apply Reset")) ApplyReset();
  });
}

void SubSceneTest::CheckLoading() {
  const Vector3 place = SubSceneManager::ClientToServerPosition(Object().Position());
  Log::Info("Subscene Reset Need Loading : {}",
            BoolText(SubSceneManager::IsSubScenesResetNeedLoading(place)));
}

void SubSceneTest::ApplyReset() {
  SubSceneManager::PrepearInitSubScenes(SubSceneManager::ClientToServerPosition(Object().Position()),
                                        Object().Forward(), [](Vector3, float) {});
}

// The outline of each tile that is built, beside a sphere at the object.
void SubSceneTest::OnDebugDraw() {
  DebugDraw::WireSphere(Object().Position(), 1);
  const Vector3 tile(SubSceneManager::GlobalSubSceneTerrainSize,
                     SubSceneManager::GlobalSubSceneTerrainMaxHeight,
                     SubSceneManager::GlobalSubSceneTerrainSize);
  for (const SubSceneIndex& index : SubSceneManager::GetVisibleSubSceneIndexs()) {
    if (SubSceneManager::FindTile(index.TerrainID()))
      DebugDraw::WireBox(index.ClientPosition() + tile * 0.5f, tile);
  }
}

void GameResTest::OnStart() {
  if (GameRes) GameAssetResources::ConfigGameAssetResource(GameRes);
}

}  // namespace qx
