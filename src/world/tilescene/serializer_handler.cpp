/*
 * Keeps two process-wide tables: one finds a serializer by the name stored in tiles, the other by
 * the component type met during export. Registration fills both. Building a tile goes through
 * CreateSerializerHandle and RecycleSerializerHandle, which pass instances in and out of a pool
 * for each name, while the export's CreateInstance makes a new one. The tables have no lock, so
 * calls must not overlap between threads.
 */
#include "world/tilescene/serializer_handler.h"

#include <unordered_set>

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

using Serializer = ComponentSerializerTypeMapping::Serializer;

struct Kind {
  Serializer (*make)();
  std::vector<Serializer> idle;
};

TextMap<Kind>& kinds = *new TextMap<Kind>;
// What the export makes for each component type, and the types that it passes over.
std::unordered_map<const TypeInfo*, ComponentSerializerTypeMapping::Make>& TypeMapping =
    *new std::unordered_map<const TypeInfo*, ComponentSerializerTypeMapping::Make>;
std::unordered_set<const TypeInfo*>& IgnoreComponents = *new std::unordered_set<const TypeInfo*>;

}  // namespace

bool SerializerHandler::ConfigSerialize(Component&, SceneObjectSerializer&, SubSceneSerializer&) {
  return false;
}

void ComponentSerializerTypeMapping::RegistSerializerTypeMapping(
    std::span<const ComponentSerialzeAttribute> registrations, Make make) {
  for (const ComponentSerialzeAttribute& registration : registrations) {
    RegistTypeFunc(*registration.Component, make);
    for (const TypeInfo* ignored : registration.IgnoreComponents) RegistIgnoreTypeFunc(*ignored);
  }
}

void ComponentSerializerTypeMapping::RegistTypeFunc(const TypeInfo& component, Make make) {
  TypeMapping.try_emplace(&component, make);
  // An instance is made just to ask for its name, then dropped. A serializer listed with several
  // component types comes here once for each of them, and only the first call adds the name.
  kinds.try_emplace(std::string(make()->TypeName()), Kind{make, {}});
}

void ComponentSerializerTypeMapping::RegistIgnoreTypeFunc(const TypeInfo& component) {
  IgnoreComponents.insert(&component);
}

Serializer ComponentSerializerTypeMapping::CreateSerializerHandle(std::string_view name) {
  Kind* kind = FindValue(kinds, name);
  if (!kind) return nullptr;
  if (kind->idle.empty()) return kind->make();
  Serializer serializer = std::move(kind->idle.back());
  kind->idle.pop_back();
  return serializer;
}

void ComponentSerializerTypeMapping::RecycleSerializerHandle(Serializer serializer) {
  // A serializer whose name is not registered finds no pool and is destroyed when the parameter
  // goes out of scope.
  if (Kind* kind = FindValue(kinds, serializer->TypeName())) kind->idle.push_back(std::move(serializer));
}

Serializer ComponentSerializerTypeMapping::CreateInstance(const Component& component) {
  const TypeInfo* type = &component.Type();
  // The stored types are looked up first, so a type that is both stored and ignored still gets its
  // serializer.
  if (const Make* make = FindValue(TypeMapping, type)) return (*make)();
  if (!IgnoreComponents.contains(type))
    Log::Error("[Serializer] {} - {}", type->name, component.Object().Name());
  return nullptr;
}

bool ComponentSerializerTypeMapping::IsAudioTimeTask(const SceneObject& object) {
  return IsAudioTimeTaskFunc && IsAudioTimeTaskFunc(object);
}

}  // namespace qx
