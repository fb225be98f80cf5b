/*
 * Collects what is to be outlined in the current frame into one shared queue. Enabling a component
 * gathers the renderers below its object, and each late update queues those that are visible;
 * massed instances are matched by id instead. The queue is stamped with the frame number when
 * something is added, and the code that draws it compares that stamp with the current frame before
 * using the records.
 */
#include "render/settings/object_outline.h"

#include "engine/base/time.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "render/instances/asset_instance_info.h"

namespace qx {

QX_TYPE(ObjectOutline, Component) { type.Field("Outline", &ObjectOutline::Outline); }

namespace {

int queued_frame = -1;

// The queue, emptied first if it still holds an earlier frame's records.
std::vector<ObjectOutlineStats>& QueueOfThisFrame() {
  std::vector<ObjectOutlineStats>& queue = GameOutlineObjects();
  // Clears only on the first add of a frame; the stamp below makes later adds append.
  if (queued_frame != Time::FrameCount()) queue.clear();
  queued_frame = Time::FrameCount();
  return queue;
}

}  // namespace

std::vector<ObjectOutlineStats>& GameOutlineObjects() {
  static auto& queue = *new std::vector<ObjectOutlineStats>;
  return queue;
}

int OutlineQueueFrame() { return queued_frame; }

void ObjectOutlineStats::AddOutlineObject(Handle<Renderer> ORender, const PropertyBlock* MatlBlock) {
  if (!ORender) return;
  // Must be read before the push, which moves the handle away.
  Ref<Material> material = ORender->SharedMaterial();
  QueueOfThisFrame().push_back({.OutlineRender = std::move(ORender),
                                .MaterialBlock = MatlBlock,
                                .OutlineMaterial = std::move(material)});
}

void ObjectOutlineStats::AddOutlineObject(Ref<Mesh> OMesh, Ref<Material> OMat, const Matrix4& ORTS,
                                          const PropertyBlock* MatlBlock) {
  QueueOfThisFrame().push_back({.OutlineMesh = std::move(OMesh),
                                .MaterialBlock = MatlBlock,
                                .OutlineRTS = ORTS,
                                .OutlineMaterial = std::move(OMat)});
}

// A set keeps no count: an id registered twice is still dropped by one removal.
void ObjectOutline::RegigstOutlineByInstanceInfoID(int64_t ID) { CachedInstanceInfoIDs.insert(ID); }

void ObjectOutline::UnregistOutlineByInstanceInfoID(int64_t ID) { CachedInstanceInfoIDs.erase(ID); }

void ObjectOutline::OutlineObjectByInstanceID(AssetInstanceInfo& Info) {
  if (CachedInstanceInfoIDs.contains(Info.Id)) Info.SelectAsset();
}

void ObjectOutline::ClearCachedOutlineInstances() {
  CachedInstanceInfoIDs.clear();
  CachedInstanceInfo = {};
  CachedInstanceID = 0;
}

void ObjectOutline::OnEnable() {
  Renders.clear();
  // Children added later are not gathered until the component is enabled again.
  Renders = Object().GetComponentsInChildren<Renderer>();
}

void ObjectOutline::LateUpdate() {
  if (!Outline) return;
  for (const Handle<Renderer>& renderer : Renders)
    if (renderer && renderer->IsVisible()) ObjectOutlineStats::AddOutlineObject(renderer, nullptr);
}

}  // namespace qx
