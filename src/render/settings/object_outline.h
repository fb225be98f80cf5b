#pragma once

#include <unordered_set>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/handle.h"
#include "engine/math/matrix.h"
#include "engine/scene/component.h"

namespace qx {

class AssetInstanceInfo;
class Material;
class Mesh;
class PropertyBlock;
class Renderer;

// One thing to outline in this frame: a renderer as it is, or a mesh with a material at a place.
struct ObjectOutlineStats {
  static void AddOutlineObject(Handle<Renderer> ORender, const PropertyBlock* MatlBlock);
  static void AddOutlineObject(Ref<Mesh> OMesh, Ref<Material> OMat, const Matrix4& ORTS,
                               const PropertyBlock* MatlBlock);

  Handle<Renderer> OutlineRender;
  Ref<Mesh> OutlineMesh;
  const PropertyBlock* MaterialBlock = nullptr;  // Its owner's, for this frame.
  Matrix4 OutlineRTS{1};
  Ref<Material> OutlineMaterial;
};

// What the effect pass outlines in this frame. It is filled while the frame runs, drawn by the frame's
// pictures, and emptied when the next frame first adds to it or draws.
std::vector<ObjectOutlineStats>& GameOutlineObjects();
// The frame whose records the queue holds.
int OutlineQueueFrame();

// Outlines the renderers under its object while they are seen, and keeps the ids of massed instances that
// are outlined.
class ObjectOutline : public Component {
 public:
  // Trees, objects, actors, props, bunkers, buildings and their far forms.
  static constexpr int SelectionLayer = 0x3e009800;

  static void RegigstOutlineByInstanceInfoID(int64_t ID);
  static void UnregistOutlineByInstanceInfoID(int64_t ID);
  // Queues what the instance draws with when its id is outlined.
  static void OutlineObjectByInstanceID(AssetInstanceInfo& Info);
  static void ClearCachedOutlineInstances();
  static void UpdateSelectionOutline() {}
  static const std::unordered_set<int64_t>& OutlinedInstanceIDs() { return CachedInstanceInfoIDs; }

  void OnEnable() override;
  void OnDisable() override { Renders.clear(); }
  void LateUpdate() override;

  std::vector<Handle<Renderer>> Renders;
  bool Outline = true;

 private:
  static inline std::unordered_set<int64_t> CachedInstanceInfoIDs;
  static inline int64_t CachedInstanceID = 0;
  static inline Handle<AssetInstanceInfo> CachedInstanceInfo;
};

}  // namespace qx
