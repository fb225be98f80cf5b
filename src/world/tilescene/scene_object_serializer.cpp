/*
 * Carries one object of a tile between a scene, the tile's blob and the running game. A plain
 * record gets its object at once and its components in a later step; a template record asks
 * TemplateInstancePool for an instance and is finished in TakeInstance, whenever that arrives.
 * Records listed under a template wait for it, since its instance becomes their parent. A request
 * may outlast the need for it, so both arrival callbacks check that the instance is still wanted
 * and otherwise give it back.
 */
#include "world/tilescene/scene_object_serializer.h"

#include "core/engine_helper.h"
#include "core/game_layer.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"
#include "world/streaming/template_instance_pool.h"
#include "world/terrain/hexagon_grid.h"
#include "world/tilescene/blob_stream.h"
#include "world/tilescene/game_asset_template.h"
#include "world/tilescene/map_data_descriptor.h"
#include "world/tilescene/serialize_helper.h"
#include "world/tilescene/sub_scene_serializer.h"

namespace qx {
namespace {

constexpr int kVersion = 0;
constexpr int kLayerCount = 32;
constexpr float kLargestEffectRadius = 10;
constexpr float kLeastCullingSize = 2.5f;  // Metres a side of the box that a template's radius starts from.

// The cell of the tile under a server position, in the grid that every tile shares.
int CellUnder(const Vector3& position) {
  constexpr auto kSize = static_cast<float>(SubSceneManager::GlobalSubSceneTerrainSize);
  static const std::vector<HexagonCellInfo> cells =
      HexagonTerrainHelper::LayOutCells(Bounds::FromMinMax(kZero, Vector3(kSize)));
  // Floor, not truncation: x = -10 lies in the tile whose corner is at -kSize, at kSize - 10 from
  // that corner, which keeps the offset inside the shared grid.
  const Vector3 corner(std::floor(position.x / kSize) * kSize, 0, std::floor(position.z / kSize) * kSize);
  return HexagonTerrainHelper::CellIdAt(cells, position - corner);
}

// Pieces of a batched building, roads and water take the name of their group and their place in it.
std::string PieceName(const SceneObject& object) {
  const Handle<SceneObject> parent = object.Parent();
  std::string group = parent ? parent->Name() : object.Name();
  // Child 3 of "Wall_Level_2" becomes "Wall_2_3". An object without a parent uses its own name as
  // the group.
  if (const size_t level = group.find("Level_"); level != std::string::npos) group.erase(level, 6);
  return fmt::format("{}_{}", group, object.SiblingIndex());
}

// Ground and water must be there before anyone comes near.
bool IsCreatedWithTile(int layer) {
  using L = GameLayer;
  // The shift binds before the "&", so this tests the layer's own bit. It relies on a layer below
  // kLayerCount.
  return L::Mask(L::LAYER_WATER, L::LAYER_POSTPROCESSING, L::LAYER_TREEAIN, L::LAYER_ROAD) >> layer & 1;
}

}  // namespace

void SceneObjectSerializer::TransferFields(BlobStream& stream) {
  stream(ChunkID, BatchedChunkID, Name, Tag, Active, Layer, CullRadius, LocPosition, WorldPosition,
         LocRotation, Scale, TemplateHash, ParentSerializerIndex, AudioNode);
  // IsCreatedWithTile shifts a mask by the layer, so 32 and above are stopped here.
  if (Layer >= kLayerCount) throw Error("the object \"{}\" is on layer {}", Name, Layer);
}

void SceneObjectSerializer::TransferComponents(BlobStream& stream) {
  stream.Version(kVersion);
  stream.List<uint8_t>(Components, [&](std::unique_ptr<SerializerHandler>& component) {
    // Read into a text that keeps its room, since records are read by the hundred; it is done with before
    // the component's own fields are transferred.
    thread_local std::string type;
    type.assign(component ? component->TypeName() : "");
    stream(type);
    if (stream.IsReading()) component = ComponentSerializerTypeMapping::CreateSerializerHandle(type);
    // Nothing here stores a component's length, so a record of an unknown type cannot be skipped
    // and ends the transfer.
    if (!component) throw Error("Deserialize {} Failed", type);
    stream(component->ComponentObjName);
    component->Transfer(stream);
  });
  // Kept apart from Components, which is emptied when they are created, because ReleaseObject
  // still has to know.
  has_components_ = !Components.empty();
}

bool SceneObjectSerializer::ConfigSerialize(SceneObject& object, SubSceneSerializer& tile) {
  using L = GameLayer;
  Name = object.Name();
  Tag = object.Tag() == "Untagged" ? "" : object.Tag();
  Active = object.IsActiveSelf();
  Layer = static_cast<uint8_t>(object.Layer());
  LocPosition = object.LocalPosition();
  WorldPosition = object.Position();
  LocRotation = object.LocalEulerAngles();
  Scale = object.LocalScale();
  const Handle<TemplateSource> source = object.GetComponent<TemplateSource>();
  TemplateHash =
      source ? tile.AddTmpAssetResHash(GameSerializerHelper::GetResourcePath(source->TemplatePath)) : 0;
  // With a hash of 0 the object goes on as a plain one, and its components and children are
  // recorded instead.
  if (source && !TemplateHash) Log::Error("the template of \"{}\" has no path", object.FullPath());
  // TemplateHash and Layer must be set by now: the first decides whether there is a radius, the
  // second whether the cell is simply 0.
  CullRadius = IsTemplateInstance() ? GetCullingRadius(object) : 0;
  ChunkID = Layer == L::LAYER_TREEAIN ? 0 : CellUnder(WorldPosition);

  if (IsTemplateInstance()) {
    // The template brings its own components; the scene adds only its markers.
    if (IsBatched()) Name = PieceName(object);
    AudioNode = ComponentSerializerTypeMapping::IsAudioTimeTask(object);
    MergeTemplateComponents<MapDataDescriptor>(object, tile);
    return false;
  }
  if (Layer == L::LAYER_ROAD || Layer == L::LAYER_WATER) Name = PieceName(object);
  for (const std::unique_ptr<Component>& component : object.Components())
    ConfigSerializeComponent(*component, object, tile);
  return true;
}

template <class T>
void SceneObjectSerializer::MergeTemplateComponents(const SceneObject& instance, SubSceneSerializer& tile) {
  for (const Handle<T>& component : instance.GetComponentsInChildren<T>(Inactive::Include))
    ConfigSerializeComponent(*component, instance, tile);
}

void SceneObjectSerializer::ConfigSerializeComponent(Component& component, const SceneObject& object,
                                                     SubSceneSerializer& tile) {
  std::unique_ptr<SerializerHandler> serializer = ComponentSerializerTypeMapping::CreateInstance(component);
  // Components of a type without a handler are passed over.
  if (!serializer) return;
  // TryCreateComponents looks this path up again inside the template's instance.
  serializer->ComponentObjName = GetRelatePath(object, component.Object());
  // A component that cannot be stored is left out, and the rest of the scene still goes.
  Guarded([&] {
    if (serializer->ConfigSerialize(component, *this, tile)) Components.push_back(std::move(serializer));
  });
}

float SceneObjectSerializer::GetCullingRadius(const SceneObject& object) {
  // Extents are half sizes, so the result is at least 1.25. For an object at 0, a renderer from x
  // = -1 to 7 widens the box to -1.25 to 7, which gives 4.125 on that axis.
  Bounds box = Bounds::FromSize(object.Position(), Vector3(kLeastCullingSize));
  for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(Inactive::Include)) {
    const Bounds bounds = renderer->WorldBounds();
    // Leaves out boxes whose half-diagonal is 0.1 or less, which would stretch the result to
    // wherever they lie.
    if (SqrLength(bounds.extents) > 0.01f) box.Encapsulate(bounds);
  }
  return std::max({box.extents.x, box.extents.y, box.extents.z});
}

std::string SceneObjectSerializer::GetRelatePath(const SceneObject& from, const SceneObject& to) {
  std::string path;
  // Climbs from the far end and puts each name in front. When `from` is not above `to`, the path
  // starts at the root.
  for (const SceneObject* at = &to; at && at != &from; at = at->Parent().Get())
    path = path.empty() ? at->Name() : at->Name() + "/" + path;
  return path;
}

bool SceneObjectSerializer::IsBatched() const {
  return Layer == GameLayer::LAYER_BUNKER || Layer == GameLayer::LAYER_BUNKER_FAR;
}

Vector3 SceneObjectSerializer::GetWorldPosition() const {
  return SubSceneManager::ServerToClientPosition(WorldPosition);
}

float SceneObjectSerializer::GetRuntimeCullingRadius() const {
  // An effect with a radius of 25 counts as 10.
  return Layer == GameLayer::LAYER_TRANSPARENTFX ? std::min(kLargestEffectRadius, CullRadius) : CullRadius;
}

bool SceneObjectSerializer::IntersectsXZ(const Bounds& box) const {
  // A radius of 10 gives a box of 25 a side, 12.5 each way; a radius below 2.5 gives 6.25 a side.
  const float size = 2.5f * std::max(2.5f, GetRuntimeCullingRadius());
  return EngineHelper::IntersectsXZ(box, Bounds::FromSize(GetWorldPosition(), Vector3(size)));
}

void SceneObjectSerializer::CreateSceneObjectFromSerializer(Handle<SceneObject> parent) {
  // Set for a template too, because its instance, when it arrives, is given back if the parent is
  // null.
  ParentTransform = parent;
  if (IsTemplateInstance()) return;
  Object = TemplateInstancePool::NewSceneObject(Name, AudioNode);
  ConfigSceneObject();
}

void SceneObjectSerializer::ConfigSceneObject() {
  if (!Tag.empty()) Object->SetTag(Tag);
  Object->SetActive(Active);
  ConfigLayer(*Object);
  // A large template has no parent, so it is placed by its client position; the others keep their
  // local one.
  Object->SetParent(GameAssetTemplateNode ? nullptr : ParentTransform, Keep::Local);
  Object->SetLocalPose(GameAssetTemplateNode ? GetWorldPosition() : LocPosition, Euler(LocRotation),
                       Vector3(std::abs(Scale.x)));
}

void SceneObjectSerializer::ConfigLayer(SceneObject& object) const {
  object.SetLayer(Layer);
  if (!IsBatched()) return;
  // Reaches the direct children only.
  for (SceneObject* child : object.Children()) child->SetLayer(Layer);
}

void SceneObjectSerializer::PostProcessSceneObjectComponents(SubSceneSerializer& tile,
                                                             const Bounds& start_box) {
  // A record that is not built now is handed over with its components still in the list.
  if (IsCreatedWithTile(Layer) || IntersectsXZ(start_box)) return TryCreateComponents(tile, true);
  tile.TemplateInstances.AddCellTemplateInstance(*this);
}

void SceneObjectSerializer::TryCreateComponents(SubSceneSerializer& tile, bool counted) {
  // Without an object the list is kept for a later call.
  if (!Object) return;
  // The list is taken first, so a second call finds it empty and creates nothing twice.
  for (std::unique_ptr<SerializerHandler>& component : std::exchange(Components, {})) {
    const std::string& path = component->ComponentObjName;
    // Paths count only inside a template, where a marker may sit on a child; a plain record's
    // components go on the object itself. A path that is not found skips its component, and a
    // failure in one does not stop the others.
    if (const auto target = path.empty() || !IsTemplateInstance() ? Object : Object->Find(path))
      Guarded([&] { component->CreateComponent({*target, *this, tile, counted}); });
    ComponentSerializerTypeMapping::RecycleSerializerHandle(std::move(component));
  }
}

void SceneObjectSerializer::CreateInstanceFromSerializer(bool counted, SubSceneSerializer& tile) {
  // A plain record's components are created uncounted, whatever the caller passed.
  if (!IsTemplateInstance()) return TryCreateComponents(tile, false);
  // The load keeps the tile, and so this record, alive.
  const auto arrive = [this, counted, load = TileLoad(tile, counted)](Handle<SceneObject> collider,
                                                                      Handle<SceneObject> instance) {
    SubSceneSerializer* built = load.Arrive();
    // Either the load yields no tile or ReleaseSerializer has cleared the parent, so both halves
    // go back to the pool.
    if (!built || !ParentTransform)
      return TemplateInstancePool::RecycleColliderAndInstance(TemplateHash, collider, instance);
    if (instance) TakeInstance(collider, instance, *built, counted);
    // The cell may have left the view while the instance was loading.
    if (BatchedCell && !BatchedCell->IsVisible()) SetVisible(false, *built);
  };
  TemplateInstancePool::NewColliderAndInstance(TemplateHash, IsBatched(), arrive);
}

void SceneObjectSerializer::TakeInstance(Handle<SceneObject> collider, Handle<SceneObject> instance,
                                         SubSceneSerializer& tile, bool counted) {
  has_split_collider_ = static_cast<bool>(collider);
  // With a split collider the collider stands as the object and the visible instance hangs under
  // it, so SetVisible can drop and fetch the instance while the collider stays.
  Object = collider ? collider : instance;
  if (collider) Link(instance);
  const Handle<GameAssetTemplate> streamer = Object->GetComponentInChildren<GameAssetTemplate>();
  // ConfigSceneObject reads this to choose between the parent and the top of the scene, so it must
  // be set first.
  GameAssetTemplateNode = static_cast<bool>(streamer);
  Object->SetName(Name);
  ConfigSceneObject();
  if (streamer) tile.AddGameAssetTemplates(*this);

  // Plain children already have an object, which is now moved under this one. Template children
  // are asked for only here, so nested templates arrive from the outside in.
  for (SceneObjectSerializer* child : ChildrenTemplateObjs) {
    child->ParentTransform = Object;
    if (child->Object) child->ConfigSceneObject();
    child->CreateInstanceFromSerializer(counted, tile);
  }
  TryCreateComponents(tile, counted);
  // Comes after the record's own components, which may include descriptors.
  MapDataDescriptor::AnnounceAll(*Object);
  if (streamer) GameAssetTemplate::InitGameAssetTemplate(*Object, false);
}

void SceneObjectSerializer::SetVisible(bool visible, SubSceneSerializer& tile) {
  // Visible starts empty, which equals neither true nor false, so the first call goes through. The
  // value is stored even while there is no object.
  if (std::exchange(Visible, visible) == visible || !Object) return;
  if (AudioNode) Object->SetActive(visible);
  // Without a split collider the object is the visible instance itself, and must not get a second one.
  if (!has_split_collider_) return;
  if (!visible) return Unlink();
  const auto arrive = [this, load = TileLoad(tile, false)](Handle<SceneObject>,
                                                           Handle<SceneObject> instance) {
    // By now the object may be gone, or another request may have linked an instance already; then
    // this one goes back. Link drops it again if the cell has been hidden meanwhile.
    if (load.Arrive() && Object && !LinkedObject) return Link(instance);
    TemplateInstancePool::RecycleColliderAndInstance(TemplateHash, {}, instance);
  };
  TemplateInstancePool::NewColliderAndInstance(TemplateHash, false, arrive);
}

void SceneObjectSerializer::Link(Handle<SceneObject> instance) {
  // Stored before the check, because Unlink hands back whatever LinkedObject holds.
  LinkedObject = instance;
  if (!instance || (BatchedCell && !BatchedCell->IsVisible())) return Unlink();
  instance->SetParent(Object, Keep::Local);
  // The collider carries the pose, so the instance needs none of its own.
  instance->ResetLocalPose();
  ConfigLayer(*instance);
  UpdateShadowVisible();
}

void SceneObjectSerializer::Unlink() {
  // The handle is cleared in the same step, so a second call cannot return the same instance
  // again.
  TemplateInstancePool::RecycleColliderAndInstance(TemplateHash, {}, std::exchange(LinkedObject, {}));
}

void SceneObjectSerializer::UpdateShadowVisible() {
  // Link calls this for each instance it attaches, since ShadowVisible belongs to the cell and not
  // to the instance.
  if (!BatchedCell || !LinkedObject) return;
  for (const Handle<Renderer>& renderer : LinkedObject->GetComponentsInChildren<Renderer>(Inactive::Include))
    renderer->shadows = BatchedCell->ShadowVisible ? ShadowCasting::On : ShadowCasting::Off;
}

void SceneObjectSerializer::ResetGameAssetTemplatePosition() {
  // Only an object at the top of the scene was placed by its client position; the others hold a
  // local pose under their parent.
  if (Object && GameAssetTemplateNode) Object->SetPosition(GetWorldPosition());
}

void SceneObjectSerializer::ResetGameAssetTemplate() {
  if (Object && GameAssetTemplateNode) GameAssetTemplate::InitGameAssetTemplate(*Object, true);
}

void SceneObjectSerializer::ReleaseSerializer() {
  // Must run first, because it chooses by the flags and handles that are cleared below.
  // TemplateHash is left alone, as a late arrival still needs it to return its instance.
  ReleaseObject();
  Components.clear();
  ChildrenTemplateObjs.clear();
  BatchedCell = nullptr;
  ParentTransform = Object = nullptr;
  State = LoadingState::None;
  Visible.reset();
  GameAssetTemplateNode = has_components_ = has_split_collider_ = false;
}

void SceneObjectSerializer::ReleaseObject() {
  // The instance is taken from under the collider first, so that the two go back separately.
  if (has_split_collider_) {
    Unlink();
    TemplateInstancePool::RecycleColliderAndInstance(TemplateHash, Object, {});
  } else if (IsTemplateInstance()) {
    TemplateInstancePool::RecycleColliderAndInstance(TemplateHash, {}, Object);
  } else if (!has_components_ || AudioNode) {
    // A plain object is pooled only if it had no component records or is an audio node.
    TemplateInstancePool::RecycleSceneObject(Object, AudioNode);
  } else if (Object) {
    // Its components make it unfit for the pool.
    MapDataDescriptor::WithdrawAll(*Object);
    Object->DestroyNow();
  }
}

}  // namespace qx
