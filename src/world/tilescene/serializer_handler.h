#pragma once

#include "engine/reflection/type_info.h"

namespace qx {

class BlobStream;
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

  std::string ComponentObjName;  // The path from the record's object to the one that has the component.
};

// The serializers by name, each with a pool of idle ones. For the main thread.
class ComponentSerializerTypeMapping {
 public:
  using Serializer = std::unique_ptr<SerializerHandler>;

  // The first registration of a name holds.
  template <class T>
  static void RegistExternObjectSerializerType() {
    Register([]() -> Serializer { return std::make_unique<T>(); });
  }
  // Null for an unknown name.
  static Serializer CreateSerializerHandle(std::string_view name);
  static void RecycleSerializerHandle(Serializer serializer);

 private:
  static void Register(Serializer (*make)());
};

// Adds the serializers whose components belong to other subsystems.
struct ExternObjectSerializerRegister {
  static void InitExternObjectSerializer();
};

}  // namespace qx
