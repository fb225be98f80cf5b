#pragma once

#include <bit>

#include "engine/reflection/declaration.h"
#include "engine/reflection/value_type.h"

// Declares a component, data asset or record with its stored fields, once, in its .cpp file and directly
// inside namespace qx. The declaration serves loading, cloning, the inspector and scripts.
//
//   QX_TYPE(Spinner, Component) {
//     type.Order(10);
//     type.Field("Speed", &Spinner::Speed);
//   }
//
// After the class come its base and the interfaces by which scripts may ask for it.
#define QX_TYPE(Class, ...)                                                                 \
  template <>                                                                               \
  void Declaration<Class>::Declare(TypeBuilder<Class>& type);                               \
  template <>                                                                               \
  const bool Declaration<Class>::kRegistered = Declaration<Class>::Register<__VA_ARGS__>(); \
  template <>                                                                               \
  void Declaration<Class>::Declare([[maybe_unused]] TypeBuilder<Class>& type)

// Names an enumeration's values, so that content files may use the names:
//
//   QX_ENUM(WrapMode, {"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop});
#define QX_ENUM(Enum, ...) \
  template <>              \
  const bool Declaration<Enum>::kRegistered = NameEnumerators<Enum>({__VA_ARGS__})

namespace qx {

template <class Enum>
bool NameEnumerators(std::initializer_list<std::pair<const char*, Enum>> values) {
  auto& enumerators = TypeOf<Enum>().enumerators;
  for (const auto& [name, value] : values) enumerators.emplace_back(name, static_cast<int64_t>(value));
  return true;
}

template <class T, class Value, class Owner>
Field FieldOf(const char* name, Value Owner::*member) {
  const Value T::*own = member;
  return {name, &kValueType<std::remove_const_t<Value>>, std::bit_cast<std::ptrdiff_t>(own)};
}

template <class T>
class TypeBuilder {
 public:
  template <class Value, class Owner>
  TypeBuilder& Field(const char* name, Value Owner::*member) {
    TypeOf<T>().fields.push_back(FieldOf<T>(name, member));
    return *this;
  }

  // Components with a lower number get each per-frame call first. Derived classes do not inherit it.
  TypeBuilder& Order(int order) {
    TypeOf<T>().order = order;
    return *this;
  }
};

template <class T>
struct Declaration {
  static void Declare(TypeBuilder<T>& type);

  template <class... Bases>
  static bool Register() {
    TypeInfo& type = TypeOf<T>();
    (type.AddBase(BaseOf<T, Bases>()), ...);
    if constexpr (requires { new T(); }) {
      type.create = []() -> void* { return new T(); };
      if constexpr (!std::is_base_of_v<Tracked, T>) {
        type.share = [](void* object) -> std::shared_ptr<void> {
          return std::shared_ptr<T>(static_cast<T*>(object));
        };
      }
    }
    if constexpr (requires(T & object) { object.OnFieldsChanged(); }) {
      type.notify_changed = [](void* object) { static_cast<T*>(object)->OnFieldsChanged(); };
    }
    if constexpr (requires { T::template FrameCallsOf<T>(); })
      type.frame_calls = T::template FrameCallsOf<T>();

    TypeBuilder<T> builder;
    Declare(builder);
    RegisterTypeName(type);
    return true;
  }

  static const bool kRegistered;
};

}  // namespace qx
