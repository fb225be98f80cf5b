#pragma once

#include <vector>

#include "engine/animation/state_behaviour.h"
#include "engine/assets/asset.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace qx {

class Collider;
class GameAssetResources;

// Shows triangles, their centres and a convex contour that other code hands it, laid on the ground.
class TestScene : public Component {
 public:
  void OnDebugDraw() override;

  void SetVerts(std::vector<Vector3> verts) { m_Verts = std::move(verts); }
  const std::vector<Vector3>& GetVerts() const { return m_Verts; }
  // Three vertex indices each.
  void SetTriangles(std::vector<int> triangles) { m_Triangles = std::move(triangles); }
  void SetTriangleCenters(std::vector<Vector3> centers) { m_TriangleCenters = std::move(centers); }
  // One flag for each centre: yellow when set, red when not.
  void SetCenterInContour(std::vector<bool> in_contour) { m_CenterInContour = std::move(in_contour); }
  void SetConvexContours(std::vector<Vector3> contour) { m_ConvexContours = std::move(contour); }
  void Clear();

  // The first hit of a ray 10 long straight down from 3 above, or the point itself.
  static Vector3 GroundPos(const Vector3& p);
  static bool IsFirstLayer(const Vector3& p, int layer);
  // Water, terrain, props, bunker and far bunker.
  static int GetLayer();
  static Bounds GetTrigAABB(const Vector3& a, const Vector3& b, const Vector3& c);

  bool m_bDrawTriangles = true;
  bool m_bClear = false;  // Drops what it shows after the next drawing.

 private:
  std::vector<Vector3> m_Verts;
  std::vector<int> m_Triangles;
  std::vector<Vector3> m_TriangleCenters;
  std::vector<bool> m_CenterInContour;
  std::vector<Vector3> m_ConvexContours;
};

// Whether the terrain tiles at its object need loading after a reset, and such a reset, from the panel.
class SubSceneTest : public Component {
 public:
  void OnDebugPanel() override;
  void OnDebugDraw() override;

  void CheckLoading();
  void ApplyReset();
};

// Configures a set of instanced resources at the start.
class GameResTest : public Component {
 public:
  void OnStart() override;

  Ref<GameAssetResources> GameRes;
};

// Placeholders of test scenes, with nothing to do at run time.
class MapDataTestTool : public Component {};
class AssetBundleBuilder : public Component {};
class TestBehaviour : public StateBehaviour {};

}  // namespace qx
