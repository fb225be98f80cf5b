// How a visual gets its models, and gives them back.

#include "core/debug/remote_debug_server.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/audio/sound.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "movement/ground/sloper.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"
#include "units/recycling.h"
#include "units/unit_base.h"
#include "units/unit_manager.h"
#include "units/visual/model_components.h"
#include "units/visual/unit_maps.h"
#include "units/visual/unit_visual_base.h"
#include "world/tilescene/game_asset_template.h"

namespace qx {
namespace {

// One metre wide and two high, standing on the origin: a sphere pulled apart at its equator.
const Ref<Mesh>& CapsuleMesh() {
  // The Ref sits on the heap and is never deleted, so the mesh outlives static destruction at
  // exit, and each later call hands out the same one.
  static const Ref<Mesh>& mesh = *new Ref<Mesh>([] {
    MeshData data = *Mesh::Of(Primitive::Sphere);
    // With a sphere of radius 0.5, the top vertex goes from 0.5 to 2 and the bottom one from -0.5
    // to 0. Equator vertices near 0 take the lower shift and land at 0.5. The small threshold
    // keeps rounding noise from sending some of them up by 1.5.
    for (Vector3& position : data.positions) position.y += position.y > 0.01f ? 1.5f : 0.5f;
    return MakeAsset<Mesh>(std::move(data));
  }());
  return mesh;
}

}  // namespace

// The three LoadModel overloads differ in where the model comes from and who keeps it. Both that
// load by path come through here, so a late result is dealt with in one place.
void UnitVisualBase::QueueLoad(const std::string& path, const std::string& default_path,
                               Callback<void(const std::string&, Handle<SceneObject>)> on_loaded) {
  const auto deliver = [visual = Handle(this), generation = generation_, on_loaded = std::move(on_loaded)](
                           const std::string& loaded_path, const AnyRef& object) {
    // The handle is tested before the generation is read through it. If the visual is gone or has
    // moved on to another generation, the callback is dropped and the instance goes back to the
    // ResourceManager, since no one else would take it.
    if (visual && visual->generation_ == generation) return on_loaded(loaded_path, object.As<SceneObject>());
    if (object) ResourceManager::CollectResourceInstance(object);
  };
  // The loader refuses an empty path. Here it is a model that is missing like any other.
  if (path.empty() && default_path.empty()) return m_rOwner->Defer([deliver] { deliver({}, {}); });
  // With an empty path the default is asked for as the main path, so the loader is not handed an
  // empty one.
  m_rOwner->GetResourceLoader().LoadResource<SceneObject>(path.empty() ? default_path : path, default_path,
                                                          deliver);
}

void UnitVisualBase::LoadModel(const std::string& path, const std::string& default_path, bool is_root_model) {
  // The callback may hold a plain this, because QueueLoad runs it only while the visual lives and
  // is of the same generation. A root model is saved before OnLoadModelOver, so ReleaseModels
  // knows of it whatever that call does.
  QueueLoad(path, default_path,
            [this, is_root_model](const std::string& loaded_path, Handle<SceneObject> model) {
              if (is_root_model) SaveLoadedModel(model);
              OnLoadModelOver(loaded_path, model, is_root_model);
            });
}

// Works at once, before the call returns, on a clone, so the template itself stays untouched. A
// null template passes a null model on to OnLoadModelOver, as a missing model does in the path
// overload.
void UnitVisualBase::LoadModel(const std::string& path, Handle<SceneObject> model_template,
                               bool is_root_model) {
  const Handle<SceneObject> model = model_template ? &model_template->Clone() : nullptr;
  if (is_root_model) SaveLoadedModel(model);
  OnLoadModelOver(path, model, is_root_model);
}

// The model does not enter LoadedModelList here, so ReleaseModels will not give it back unless the
// callback saves it. The callback must also accept null.
void UnitVisualBase::LoadModel(const std::string& path, Callback<void(Handle<SceneObject>)> on_loaded) {
  QueueLoad(path, {}, [on_loaded = std::move(on_loaded)](const std::string&, Handle<SceneObject> model) {
    on_loaded(model);
  });
}

void UnitVisualBase::SaveLoadedModel(Handle<SceneObject> model) {
  if (model) LoadedModelList.push_back(model);
}

void UnitVisualBase::ReleaseModels() {
  // The list is emptied before the loop, so a release that leads back here finds nothing to
  // release twice, and a model saved meanwhile cannot disturb the iteration.
  for (const Handle<SceneObject>& model : std::exchange(LoadedModelList, {})) {
    SceneObjectHelper::CheckRecyclable(model);
    ReleaseModel(model);
  }
}

void UnitVisualBase::OnVisualPrepareOver(Handle<SceneObject> object) {
  if (!object)
    return LogSubsystem::LogError(" ERROR VisualPrepareOver MainObj is null or MainTransform is null");
  // The comparison with the new object keeps the capsule from being destroyed when it is itself
  // what is handed in.
  if (m_bUseDefaultInstead && m_rMainObj && m_rMainObj != object) {
    // A model that was on its way while the unit was converted takes the capsule's place.
    m_rMainObj->Destroy();
    m_bUseDefaultInstead = false;
  }
  m_rMainObj = object;
  PlaceAtOwner();
}

// Needs m_rMainObj and m_rOwner to be set. False means that the visual was reset or lost its model
// during the owner's callback, and the caller must not go on with it.
bool UnitVisualBase::VisualLoadOver() {
  SetUnitVisualLayer();
  m_rMainObj->GetOrAddComponent<SoundEmitter>();
  if (const UnitBase* owner = Owner()) UpdateVisible(*owner);
  m_rMainObj->GetOrAddComponent<UnitVisualMapping>().SetUnit(Owner());
  // Set before UnitVisualOnInit, so the owner's code already sees an initialized visual.
  m_IsInitialized = true;

  // The owner may reset or reload this visual from inside the callback. The steps below would then
  // work on a missing model or on that of another load.
  const uint32_t generation = generation_;
  m_rOwner->UnitVisualOnInit();
  if (generation_ != generation || !m_rMainObj) return false;

  // InitCharacter builds its controller from this size, so it needs this step first.
  CalculateHeight();
  RegistCollider(m_rMainObj);
  if (const auto sampler = m_rMainObj->GetComponent<Sloper>()) sampler->SetOwner(Owner());
  // Passing false matters too: it takes off listeners left from an earlier model that had a
  // GameAssetTemplate.
  ListenToChildGroups(m_rMainObj->GetComponent<GameAssetTemplate>() != nullptr);
  InitHittedPartDescriptionList();
  model_extra_info_ = m_rMainObj->GetComponentInChildren<GameModelExtraInfo>(Inactive::Include);
  RemoteDebugServerFactory::AddPersistentObject(m_rMainObj);
  return true;
}

void UnitVisualBase::OnVisualInitFailed() {
  // A second failure keeps the capsule that already stands in.
  if (m_bUseDefaultInstead) return;
  OnReset();
  if (!m_rOwner)
    return Log::Error(" LoadVisual failed id = {{0}} use capsule instead and this.Owner is Null!!!");
  Log::Warning(" LoadVisual failed id = {} use capsule instead", m_rOwner->Guid());

  MeshRenderer& capsule = MeshRenderer::Create(CapsuleMesh(), {}, UnitManager::GetUnitRootNode());
  capsule.shadows = ShadowCasting::Off;
  m_rMainObj = capsule.Object();
  m_rMainObj->SetName(
      fmt::format("{}_DefaultCapsule_{}_{}", m_VisualName, m_rOwner->Guid(), m_rOwner->MetaDataID()));
  m_rMainObj->SetPosition(m_rOwner->ClientPosition());
  SaveLoadedModel(m_rMainObj);

  m_bValid = false;
  // Set before VisualLoadOver, whose owner callback may report a failure again. The check at the
  // top then turns that call away instead of building a second capsule.
  m_bUseDefaultInstead = true;
  PlaceAtOwner();
  VisualLoadOver();
}

void UnitVisualBase::ListenToChildGroups(bool listen) {
  // Asking for the state that already holds does nothing, so the listeners are not added twice.
  if (std::exchange(listens_to_child_groups_, listen) == listen) return;
  const GameAssetTemplate::Listener loaded{this, &UnitVisualBase::OnTemplateLoadCallBack};
  const GameAssetTemplate::Listener unloaded{this, &UnitVisualBase::UnTemplateLoadCallBack};
  if (listen) {
    GameAssetTemplate::TemplateLoadCallback.Add(loaded);
    GameAssetTemplate::TemplateUnloadCallback.Add(unloaded);
  } else {
    GameAssetTemplate::TemplateLoadCallback.Remove(loaded);
    GameAssetTemplate::TemplateUnloadCallback.Remove(unloaded);
  }
}

void UnitVisualBase::OnTemplateLoadCallBack(GameAssetTemplate* streamer, Handle<SceneObject>,
                                            Handle<SceneObject> child) {
  // The callbacks are shared by all templates, so groups that belong to other units' models arrive
  // here as well and are passed over.
  if (streamer && child && m_rMainObj == &streamer->Object()) OnTemplateLoad(child);
}

void UnitVisualBase::UnTemplateLoadCallBack(GameAssetTemplate* streamer, Handle<SceneObject>,
                                            Handle<SceneObject> child) {
  if (streamer && child && m_rMainObj == &streamer->Object()) OnTemplateUnLoad(child);
}

void UnitVisualBase::OnTemplateLoad(Handle<SceneObject> child) {
  // The group arrived after VisualLoadOver had set the layer, so it is set again. Only the child's
  // colliders are new.
  SetUnitVisualLayer();
  RegistCollider(child);
}

// The model keeps the unit layer. Only the group, which others may use next, gives it up.
void UnitVisualBase::OnTemplateUnLoad(Handle<SceneObject> child) {
  // With a negative DefaultLayer there is no layer to go back to, and the group keeps the one it
  // has.
  if (DefaultLayer >= 0 && child != m_rMainObj) SceneObjectHelper::SetSceneObjectLayer(child, DefaultLayer);
  UnRegistCollider(child);
}

}  // namespace qx
