/*
 * Reads and writes scene objects as JSON through the stored fields of their components.
 * AnswerInspection lists the objects when a request has no id; otherwise it applies the request's
 * component fields, then its active flag, and answers with the object as it stands afterwards.
 * InspectFields and ChangeFields do the work for a single component.
 */
#include "core/debug/inspection.h"

#include "core/debug/remote_debug_server.h"
#include "engine/assets/asset.h"
#include "engine/reflection/stored_fields.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

// A component goes by its object's path, and a target of none of these kinds gets an empty name.
std::string NameOf(const AnyRef& target) {
  if (const auto* object = target.As<SceneObject>()) return object->FullPath();
  if (const auto* component = target.As<Component>()) return component->Object().FullPath();
  const auto* asset = target.As<Asset>();
  return asset ? asset->Name() : "";
}

Json Summary(const SceneObject& object) {
  return Json::Object{
      {"id", object.Life().Serial()}, {"path", object.FullPath()}, {"active", object.IsActiveSelf()}};
}

Json List() {
  Json::Array persistent, all;
  for (const auto& object : RemoteDebugServerFactory::PersistentObjects())
    persistent.push_back(Summary(*object));
  Scenes::Walk(Inactive::Include, [&](SceneObject& object) { return all.push_back(Summary(object)), true; });
  return Json::Object{{"persistent", std::move(persistent)}, {"objects", std::move(all)}};
}

SceneObject& ObjectWithId(uint64_t id) {
  Handle<SceneObject> found;
  // The walk goes on while the callback gives true, so a matching id ends it.
  Scenes::Walk(Inactive::Include,
               [&](SceneObject& object) { return object.Life().Serial() != id || !(found = object); });
  return *found;
}

Json Show(SceneObject& object) {
  Json details = Summary(object);
  const Vector3 position = object.Position();
  details.Set("position", Json::Array{position.x, position.y, position.z});
  Json& components = details.Set("components", Json::Object());
  for (const auto& component : object.Components())
    components.Set(component->Type().name, InspectFields(*component));
  return details;
}

}  // namespace

Json InspectFields(Component& component) {
  // The cast gives the address of the complete object, whichever base the reference points at, to
  // go with its concrete type.
  return SaveFields(component.Type(), dynamic_cast<void*>(&component), NameOf);
}

void ChangeFields(Component& component, const Json& fields) {
  FieldResolver no_references;
  LoadFields(component.Type(), dynamic_cast<void*>(&component), fields, no_references);
  // Only after the fields are loaded is the enabled state put through its setter and the component
  // told of the change.
  component.SetEnabled(component.IsEnabled());
  component.OnFieldsChanged();
}

Json AnswerInspection(const Json& request) {
  if (!request.Find("id")) return List();
  const Handle<SceneObject> object = ObjectWithId(request["id"].AsInt64());
  // Components are changed one by one, so an error at the second leaves the first one changed.
  for (const auto& [name, fields] : request["components"].Members()) {
    const TypeInfo* type = TypeInfo::Named(name);
    if (!type) throw Error("there is no type named {}", name);
    ChangeFields(*object->GetComponent(*type), fields);
  }
  if (const Json* active = request.Find("active")) object->SetActive(active->AsBool());
  return Show(*object);
}

}  // namespace qx
