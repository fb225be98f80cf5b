#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/handle.h"

namespace qx {

struct TypeInfo;
struct ValueType;

// Finds a data member in an object. A pointer to a data member is an offset, so it is kept as one.
struct Field {
  std::string name;
  const ValueType* type;
  std::ptrdiff_t offset;

  void* In(void* object) const { return static_cast<char*>(object) + offset; }
};

// What the engine knows of a class or enumeration at run time. Any C++ type has one; QX_TYPE and the script
// binder fill it in.
struct TypeInfo {
  struct Base {
    const TypeInfo* type;
    void* (*upcast)(void*);
  };

  // The type that QX_TYPE declared under this name, or null.
  static const TypeInfo* Named(std::string_view name);
  static TypeInfo& Of(const std::type_info& id);

  bool IsA(const TypeInfo& other) const;
  // `object`, which is of this type, as a `target`; null if this type does not derive from that.
  void* Cast(void* object, const TypeInfo& target) const;
  void AddBase(Base base);

  std::string name;  // Without the C++ namespace.
  std::vector<Base> bases;
  std::vector<Field> fields;  // Its own stored fields, without those of its bases.
  std::vector<std::pair<std::string, int64_t>> enumerators;
  const ValueType* container = nullptr;  // For lists, maps and events.

  // For declared types that can be made by name. `share` takes over what `create` made.
  void* (*create)() = nullptr;
  std::shared_ptr<void> (*share)(void*) = nullptr;
  // Tells an object that a script or the inspector wrote one of its stored fields.
  void (*notify_changed)(void*) = nullptr;

  // For components: their place within a frame's calls (lowest first), and which of those they take.
  int order = 0;
  uint8_t frame_calls = 0;
  // For components: which parts of a canvas's layout they play, worked out on first use, with the top bit
  // set once it is known. Layout asks it of every component in every frame.
  mutable uint8_t canvas_roles = 0;
};

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo& type = TypeInfo::Of(typeid(T));
  return type;
}

template <class Derived, class Base>
TypeInfo::Base BaseOf() {
  return {&TypeOf<Base>(),
          [](void* object) -> void* { return static_cast<Base*>(static_cast<Derived*>(object)); }};
}

// An object of any class, with whatever keeps it alive or tells that it is gone. Scripts hold objects in this
// form, and a parameter of this type accepts any host object.
struct AnyRef {
  // Takes the most derived class that is known to derive from T. Objects that are Tracked or shared bring
  // their own lifetime; for any other the caller answers.
  template <class T>
  static AnyRef To(T* object) {
    if (!object) return {};
    AnyRef ref{const_cast<std::remove_const_t<T>*>(object), &TypeOf<std::remove_const_t<T>>()};
    if constexpr (requires { object->weak_from_this(); }) {
      if (const auto shared = object->weak_from_this().lock())
        ref.owner = std::shared_ptr<void>(shared, ref.address);
    }
    if constexpr (std::is_polymorphic_v<T>) {
      if (const auto* tracked = dynamic_cast<const Tracked*>(object)) ref.life = tracked->Life();
      if (typeid(*object) != typeid(T)) ref.Narrow(typeid(*object), dynamic_cast<const void*>(object));
    }
    return ref;
  }
  template <class T>
  static AnyRef To(const std::shared_ptr<T>& object) {
    AnyRef ref = To(object.get());
    if (ref.address) ref.owner = std::shared_ptr<void>(object, ref.address);
    return ref;
  }

  explicit operator bool() const { return address && (!life.IsBound() || life.IsAlive()); }

  // Null if it is gone, or of another class.
  void* As(const TypeInfo& target) const {
    return !*this ? nullptr : type == &target ? address : type->Cast(address, target);
  }
  template <class T>
  T* As() const {
    return static_cast<T*>(As(TypeOf<std::remove_const_t<T>>()));
  }
  // Null also if the object is not shared.
  template <class T>
  std::shared_ptr<T> Share() const {
    T* object = As<T>();
    return object && owner ? std::shared_ptr<T>(owner, object) : nullptr;
  }

  void Narrow(const std::type_info& actual, const void* whole_object);

  void* address = nullptr;
  const TypeInfo* type = nullptr;
  std::shared_ptr<void> owner;
  Lifeline life;
};

void RegisterTypeName(const TypeInfo& type);

}  // namespace qx
