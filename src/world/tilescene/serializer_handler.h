#pragma once

#include <span>

#include "engine/reflection/type_info.h"

namespace qx {

class BlobStream;
class Component;
class SceneObject;
class SceneObjectSerializer;
class SubSceneSerializer;

// Where a component is built. Loads that it starts while `counted` hold the initial load up.
struct BuildSite {
  SceneObject& object;
  SceneObjectSerializer& record;
  SubSceneSerializer& tile;
  bool counted;
};

// One component of a tile scene's object. The name of the derived class is the key in stored tiles.
class SerializerHandler {
 public:
  virtual ~SerializerHandler() = default;

  virtual std::string_view TypeName() const = 0;
  // Reads or writes the payload, which has no length. Serializers are reused, so reading an old version must
  // also reset the fields that it lacks.
  virtual void Transfer(BlobStream& stream) = 0;
  // The serializer is recycled on return, so callbacks take copies of what they need.
  virtual void CreateComponent(const BuildSite& site) = 0;
  // For tools that export a scene: takes the settings of `component`, which is on the object of `record` or
  // below it. False leaves the component out of the tile.
  virtual bool ConfigSerialize(Component& component, SceneObjectSerializer& record, SubSceneSerializer& tile);

  std::string ComponentObjName;  // The path from the record's object to the one that has the component.
};

// A component type that a serializer stores, and the types that go with it and are not stored of their own.
// Each serializer lists these in a static `Registrations()`.
struct ComponentSerialzeAttribute {
  const TypeInfo* Component;
  std::vector<const TypeInfo*> IgnoreComponents;
};

// The serializers by name, each with a pool of idle ones, and by the component types that they store. For
// the main thread, and for the one thread of a tool that exports scenes.
class ComponentSerializerTypeMapping {
 public:
  using Serializer = std::unique_ptr<SerializerHandler>;
  using Make = Serializer (*)();

  // The first registration of a name, and of a component type, holds.
  template <class T>
  static void RegistExternObjectSerializerType() {
    RegistSerializerTypeMapping(T::Registrations(), []() -> Serializer { return std::make_unique<T>(); });
  }
  static void RegistSerializerTypeMapping(std::span<const ComponentSerialzeAttribute> registrations,
                                          Make make);
  static void RegistTypeFunc(const TypeInfo& component, Make make);
  static void RegistIgnoreTypeFunc(const TypeInfo& component);

  // Null for an unknown name.
  static Serializer CreateSerializerHandle(std::string_view name);
  static void RecycleSerializerHandle(Serializer serializer);

  // For the export: a new serializer for a component. Null for a type that goes with another, and null with
  // an error for a type that no serializer stores.
  static Serializer CreateInstance(const Component& component);
  // Whether a timed sound lies on the object or below it; false until the game says how to tell.
  static bool IsAudioTimeTask(const SceneObject& object);
  static inline bool (*IsAudioTimeTaskFunc)(const SceneObject& object) = nullptr;
};

// Adds the serializers whose components belong to other subsystems.
struct ExternObjectSerializerRegister {
  static void InitExternObjectSerializer();
  // On an active object at or below it.
  static bool IsAudioTimeTask(const SceneObject& object);
};

}  // namespace qx
