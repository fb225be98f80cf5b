/*
 * Exposes scene objects, components and frame time to Lua. RegisterScene is the entry point: it
 * binds the scene object class, then the component class, a liveness test in the unnamed module
 * and the Time module. Members whose C++ signature already suits a script are bound by pointer,
 * while lambdas and two templates stand in where an argument may be left out and turn the gap into
 * a C++ default. A property given a single accessor can be read but not assigned.
 */
#include "engine/base/time.h"
#include "engine/lua/binder.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

using Scope = SceneObject::Scope;
using OptionalObject = std::optional<Handle<SceneObject>>;

// A missing argument and an explicit false both give Skip, so a script reaches inactive ones only
// by passing true.
Inactive InactiveIf(std::optional<bool> include) {
  return include.value_or(false) ? Inactive::Include : Inactive::Skip;
}

// The scope is a template argument so that each instantiation is a plain function taking just what
// the script passes, and can be bound by address. The method name the script calls thus decides
// the scope.
template <Scope Where>
Handle<Component> FirstComponent(SceneObject& object, const TypeInfo& type,
                                 std::optional<bool> include_inactive) {
  return object.GetComponent(type, Where, InactiveIf(include_inactive));
}

template <Scope Where>
std::vector<Handle<Component>> AllComponents(SceneObject& object, const TypeInfo& type,
                                             std::optional<bool> include_inactive) {
  return object.GetComponents(type, Where, InactiveIf(include_inactive));
}

void BindSceneObject() {
  lua::Class<SceneObject>("SceneObject")
      .New([](std::optional<std::string> name, OptionalObject parent) -> auto& {
        // A missing name becomes the empty string and a missing parent a null handle. The `auto&`
        // return type matters: plain `auto` would make the lambda return a SceneObject by value.
        return SceneObject::Create(name.value_or(""), parent.value_or(nullptr));
      })
      .Static("FindInScenes", &Scenes::Find)
      .Static("FindWithTag", &Scenes::FindWithTag)
      .Method(
          "Clone", [](SceneObject & object, OptionalObject parent) -> auto& {
            // With no parent the copy goes under the active scene's holder, not beside the
            // original.
            return object.Clone(parent.value_or(nullptr));
          })
      .Method("Destroy", &SceneObject::Destroy)
      .Method("DestroyNow", &SceneObject::DestroyNow)
      .Method("MakePersistent", &SceneObject::MakePersistent)
      .Property("name", &SceneObject::Name, &SceneObject::SetName)
      .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
      .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .Property("activeSelf", &SceneObject::IsActiveSelf)
      .Property("activeInHierarchy", &SceneObject::IsActiveInHierarchy)
      .Method("SetActive", &SceneObject::SetActive)
      .Property("parent", &SceneObject::Parent)
      .Property("childCount", &SceneObject::ChildCount)
      .Property("siblingIndex", &SceneObject::SiblingIndex, &SceneObject::SetSiblingIndex)
      .Method("GetChild", &SceneObject::Child)
      .Method("Find", &SceneObject::Find)
      .Method("SetParent",
              [](SceneObject& object, Handle<SceneObject> parent, std::optional<bool> keep_world) {
                // The default here is true, unlike that of include_inactive: leaving the flag out
                // means Keep::World, and only an explicit false picks Keep::Local.
                object.SetParent(parent, keep_world.value_or(true) ? Keep::World : Keep::Local);
              })
      .Property("position", &SceneObject::Position, &SceneObject::SetPosition)
      .Property("rotation", &SceneObject::Rotation, &SceneObject::SetRotation)
      .Property("eulerAngles", &SceneObject::EulerAngles, &SceneObject::SetEulerAngles)
      .Property("localPosition", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition)
      .Property("localRotation", &SceneObject::LocalRotation, &SceneObject::SetLocalRotation)
      .Property("localEulerAngles", &SceneObject::LocalEulerAngles, &SceneObject::SetLocalEulerAngles)
      .Property("localScale", &SceneObject::LocalScale, &SceneObject::SetLocalScale)
      .Property("lossyScale", &SceneObject::LossyScale)
      .Property("right", &SceneObject::Right)
      .Property("up", &SceneObject::Up)
      .Property("forward", &SceneObject::Forward)
      .Method("LookAt", [](SceneObject& object, Vector3 target,
                           std::optional<Vector3> up) { object.LookAt(target, up.value_or(kUp)); })
      .Method("RotateAround", &SceneObject::RotateAround)
      .Method("TransformPoint", &SceneObject::TransformPoint)
      .Method("InverseTransformPoint", &SceneObject::InverseTransformPoint)
      .Method(
          "AddComponent",
          [](SceneObject & object, const TypeInfo& type) -> auto& { return object.AddComponent(type); })
      .Method("GetComponent", FirstComponent<Scope::Self>)
      .Method("GetComponentInParent", FirstComponent<Scope::Ancestors>)
      .Method("GetComponentInChildren", FirstComponent<Scope::Descendants>)
      .Method("GetComponents", AllComponents<Scope::Self>)
      .Method("GetComponentsInChildren", AllComponents<Scope::Descendants>);
}

}  // namespace

void RegisterScene() {
  BindSceneObject();

  // Assigning `enabled` goes through SetEnabled, so OnEnable or OnDisable may run before the
  // assignment returns. Destroy is the deferred form, which waits for the end of the frame;
  // DestroyNow is bound for scene objects but not here.
  lua::Class<Component>("Component")
      .Property("object", &Component::Object)
      .Property("enabled", &Component::IsEnabled, &Component::SetEnabled)
      .Method("Destroy", &Component::Destroy);

  // The first test guards the dereference: when RefAt(1) yields nothing, the script gets false and
  // `*` is not reached.
  lua::Module("").Static("IsAlive",
                         [](lua::Stack& stack) { return stack.Push(stack.RefAt(1) && *stack.RefAt(1)); });

  lua::Module("Time")
      .StaticProperty("time", &Time::Now)
      .StaticProperty("deltaTime", &Time::Delta)
      .StaticProperty("unscaledDeltaTime", &Time::UnscaledDelta)
      .StaticProperty("realTime", &Time::Real)
      .StaticProperty("frameCount", &Time::FrameCount)
      .StaticProperty("timeScale", &Time::Scale, &Time::SetScale)
      .StaticProperty("targetFrameRate", &Time::TargetFrameRate, &Time::SetTargetFrameRate);
}

}  // namespace qx
