#pragma once

#include "engine/base/block_pool.h"
#include "engine/math/geometry.h"
#include "world/tilescene/serializer_handler.h"

namespace qx {

struct BatchedCellInstance;

enum class LoadingState { None, Loading, Loaded };

// One object of a tile scene: an instance of a template, or a plain object with component records.
class SceneObjectSerializer {
 public:
  SceneObjectSerializer() = default;
  SceneObjectSerializer(SceneObjectSerializer&&) = default;

  // The record's own fields, and its block of component records in the tile's blob.
  void TransferFields(BlobStream& stream);
  void TransferComponents(BlobStream& stream);

  bool IsTemplateInstance() const { return TemplateHash != 0; }
  // These two also serve the render worker.
  Vector3 GetWorldPosition() const;
  float GetRuntimeCullingRadius() const;
  bool IntersectsXZ(const Bounds& box) const;

  // The two passes of a build. The first gives a plain record its object; the second gives it its components,
  // or leaves that until its cell is in view.
  void CreateSceneObjectFromSerializer(Handle<SceneObject> parent);
  bool NeedPostProcessSceneObjectComponents() const {
    return !IsTemplateInstance() && Object && has_components_;
  }
  void PostProcessSceneObjectComponents(SubSceneSerializer& tile, const Bounds& start_box);
  // Asks for the template's instance, or creates a plain record's components.
  void CreateInstanceFromSerializer(bool counted, SubSceneSerializer& tile);
  void TryCreateComponents(SubSceneSerializer& tile, bool counted);
  void AddChildTemplateObject(SceneObjectSerializer& child) { ChildrenTemplateObjs.push_back(&child); }

  // Links or unlinks a batched record's visible instance, and switches an audio node.
  void SetVisible(bool visible, SubSceneSerializer& tile);
  void UpdateShadowVisible();

  // For a large template, which lives at the top of the scene: after the world centre has moved.
  void ResetGameAssetTemplatePosition();
  void ResetGameAssetTemplate();

  void ReleaseSerializer();

  // For tools that export a scene in server coordinates. Takes the object's values and the components that it
  // stores; true when its children are to be recorded too, which a template instance's are not.
  bool ConfigSerialize(SceneObject& object, SubSceneSerializer& tile);
  // The largest half-extent of the box around its renderers, taken no smaller than 2.5 m a side.
  static float GetCullingRadius(const SceneObject& object);
  // The names from `from` down to `to`, joined with "/"; empty for `from` itself.
  static std::string GetRelatePath(const SceneObject& from, const SceneObject& to);

  int ChunkID = 0;         // Its hexagon cell; those of cell 0 are created with the tile.
  int BatchedChunkID = 0;  // Its batched cell, or 0.
  std::string Name, Tag;
  bool Active = true;
  uint8_t Layer = 0;
  float CullRadius = 0;
  Vector3 LocPosition;
  Vector3 WorldPosition;  // In server coordinates.
  Vector3 LocRotation;
  Vector3 Scale = kOne;  // Only the size of x counts, for all three axes.
  int TemplateHash = 0;
  int ParentSerializerIndex = -1;
  bool AudioNode = false;

  PoolVector<std::unique_ptr<SerializerHandler>> Components;  // Those not yet created.
  Handle<SceneObject> Object;  // For a batched record the split collider, under which its instance is linked.
  std::optional<bool> Visible;
  LoadingState State = LoadingState::None;
  BatchedCellInstance* BatchedCell = nullptr;

 private:
  bool IsBatched() const;
  void ConfigSceneObject();
  void ConfigLayer(SceneObject& object) const;
  void TakeInstance(Handle<SceneObject> collider, Handle<SceneObject> instance, SubSceneSerializer& tile,
                    bool counted);
  void Link(Handle<SceneObject> instance);
  void Unlink();
  void ReleaseObject();
  void ConfigSerializeComponent(Component& component, const SceneObject& object, SubSceneSerializer& tile);
  template <class T>
  void MergeTemplateComponents(const SceneObject& instance, SubSceneSerializer& tile);

  std::vector<SceneObjectSerializer*> ChildrenTemplateObjs;  // They wait for this record's instance.
  Handle<SceneObject> ParentTransform, LinkedObject;
  bool GameAssetTemplateNode = false;
  bool has_components_ = false, has_split_collider_ = false;
};

}  // namespace qx
