#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/base/bytes.h"
#include "engine/base/event.h"
#include "engine/base/function_ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/type_info.h"

// Describes C++ value types as constant data. Loading, cloning, the inspector and the script binder are plain
// functions over these descriptions, so a declaration or binding instantiates next to no code.
namespace qx {

enum class ValueKind : uint8_t {
  Bool,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float,
  Double,
  Text,
  TextView,
  Bytes,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Vector2Int,
  Vector3Int,
  Optional,
  List,
  Map,
  Record,   // Any other class, held in place.
  Handle,   // Handle<T>
  Shared,   // shared_ptr<T> and weak_ptr<T>
  Asset,    // Ref<T>
  Pointer,  // T* and AnyRef
  Type,     // const TypeInfo*
  Callback,
  Event,
  Script,  // lua::Value
};

struct AnyValue {
  const ValueType* type = nullptr;
  void* address = nullptr;
};

// A function of another language, behind a Callback.
class ForeignFunction {
 public:
  virtual ~ForeignFunction() = default;
  // `result` has no type when none is wanted.
  virtual void Call(std::span<const AnyValue> arguments, AnyValue result) = 0;
  virtual bool IsAlive() const = 0;
  virtual CallbackIdentity Identity() const = 0;
};

// Only the members that suit the kind are set.
struct ValueType {
  ValueKind kind;
  // Of the record, container or enumeration itself, or of what a reference refers to.
  TypeInfo& (*type)() = nullptr;
  const ValueType* element = nullptr;
  const ValueType* key = nullptr;

  void* (*create)() = nullptr;
  void (*destroy)(void*) = nullptr;
  void (*assign)(void* to, const void* from) = nullptr;

  // Lists, and optionals as lists of at most one. `size` also serves maps. A fixed array does not resize.
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;

  enum class Lookup { Find, Insert, Erase };
  void* (*lookup)(void* map, const void* key, Lookup) = nullptr;
  void (*for_each)(void* map, FunctionRef<void(void* key, void* value)>) = nullptr;

  AnyRef (*get)(const void* reference) = nullptr;
  void (*set)(void* reference, const AnyRef&) = nullptr;

  void (*adopt)(void* callback, std::shared_ptr<ForeignFunction>) = nullptr;
  // Null if the callback is the host's own.
  ForeignFunction* (*foreign)(const void* callback) = nullptr;
  void (*subscribe)(void* event, const void* callback, bool add) = nullptr;

  // Empties a map or an event.
  void (*clear)(void*) = nullptr;

  // A default value on the heap.
  std::shared_ptr<void> Make() const;
};

// Specialised for every kind but Record. `Describe` fills in what is special to the kind.
template <class T>
struct ValueTraits {
  static constexpr ValueKind kKind = ValueKind::Record;
  static constexpr void Describe(ValueType& value) { value.type = &TypeOf<T>; }
};

namespace detail {

template <class T>
T& At(const void* address) {
  return *static_cast<T*>(const_cast<void*>(address));
}

template <class T>
constexpr ValueType Describe() {
  ValueType value{ValueTraits<T>::kKind};
  if constexpr (std::is_default_constructible_v<T>) {
    value.create = []() -> void* { return new T(); };
    value.destroy = [](void* object) { delete static_cast<T*>(object); };
  }
  if constexpr (std::is_copy_assignable_v<T>) {
    value.assign = [](void* to, const void* from) { At<T>(to) = At<const T>(from); };
  }
  ValueTraits<T>::Describe(value);
  return value;
}

}  // namespace detail

template <class T>
inline constexpr ValueType kValueType = detail::Describe<T>();

template <class T>
AnyValue ValueOf(const T& value) {
  return {&kValueType<T>, const_cast<T*>(&value)};
}

template <ValueKind Kind>
struct PlainTraits {
  static constexpr ValueKind kKind = Kind;
  static constexpr void Describe(ValueType&) {}
};

template <std::integral T>
constexpr ValueKind IntegerKind() {
  if (std::is_same_v<T, bool>) return ValueKind::Bool;
  const int widths = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
  return static_cast<ValueKind>(static_cast<int>(ValueKind::Int8) + 2 * widths + std::is_unsigned_v<T>);
}

// clang-format off
template <std::integral T> struct ValueTraits<T> : PlainTraits<IntegerKind<T>()> {};
template <> struct ValueTraits<float> : PlainTraits<ValueKind::Float> {};
template <> struct ValueTraits<double> : PlainTraits<ValueKind::Double> {};
template <> struct ValueTraits<std::string> : PlainTraits<ValueKind::Text> {};
template <> struct ValueTraits<std::string_view> : PlainTraits<ValueKind::TextView> {};
template <> struct ValueTraits<Bytes> : PlainTraits<ValueKind::Bytes> {};
template <> struct ValueTraits<Vector2> : PlainTraits<ValueKind::Vector2> {};
template <> struct ValueTraits<Vector3> : PlainTraits<ValueKind::Vector3> {};
template <> struct ValueTraits<Vector4> : PlainTraits<ValueKind::Vector4> {};
template <> struct ValueTraits<Quaternion> : PlainTraits<ValueKind::Quaternion> {};
template <> struct ValueTraits<Color> : PlainTraits<ValueKind::Color> {};
template <> struct ValueTraits<Vector2Int> : PlainTraits<ValueKind::Vector2Int> {};
template <> struct ValueTraits<Vector3Int> : PlainTraits<ValueKind::Vector3Int> {};
template <> struct ValueTraits<const TypeInfo*> : PlainTraits<ValueKind::Type> {};
// clang-format on

template <class T>
requires std::is_enum_v<T>
struct ValueTraits<T> {
  static constexpr ValueKind kKind = IntegerKind<std::underlying_type_t<T>>();
  static constexpr void Describe(ValueType& value) { value.type = &TypeOf<T>; }
};

template <class T>
struct ValueTraits<std::optional<T>> {
  static constexpr ValueKind kKind = ValueKind::Optional;
  static constexpr void Describe(ValueType& value) {
    using Self = std::optional<T>;
    value.element = &kValueType<T>;
    value.size = [](const void* self) -> size_t { return detail::At<Self>(self).has_value(); };
    value.resize = [](void* self, size_t size) {
      detail::At<Self>(self) = size ? Self(std::in_place) : Self();
    };
    value.at = [](void* self, size_t) -> void* { return &*detail::At<Self>(self); };
  }
};

// The TypeInfo of a container points back to its description, which is how a script's reference to one works.
template <class T>
TypeInfo& ContainerTypeOf() {
  static TypeInfo& type = (TypeOf<T>().container = &kValueType<T>, TypeOf<T>());
  return type;
}

template <class Self>
struct ListTraits {
  static constexpr ValueKind kKind = ValueKind::List;
  static constexpr void Describe(ValueType& value) {
    value.type = &ContainerTypeOf<Self>;
    value.element = &kValueType<typename Self::value_type>;
    value.size = [](const void* self) { return detail::At<Self>(self).size(); };
    value.at = [](void* self, size_t index) -> void* { return &detail::At<Self>(self)[index]; };
    if constexpr (requires(Self self) { self.resize(0); }) {
      value.resize = [](void* self, size_t size) { detail::At<Self>(self).resize(size); };
    }
  }
};
template <class T>
struct ValueTraits<std::vector<T>> : ListTraits<std::vector<T>> {};
// Where a list takes its room from is no business of scripts: one with another allocator goes by the name of
// the plain one, which is what `tostring` and errors show.
template <class T, class Allocator>
struct ValueTraits<std::vector<T, Allocator>> : ListTraits<std::vector<T, Allocator>> {
  using Self = std::vector<T, Allocator>;
  static TypeInfo& NamedType() {
    static TypeInfo& type = (ContainerTypeOf<Self>().name = TypeOf<std::vector<T>>().name, TypeOf<Self>());
    return type;
  }
  static constexpr void Describe(ValueType& value) {
    ListTraits<Self>::Describe(value);
    value.type = &NamedType;
  }
};
template <class T, size_t N>
struct ValueTraits<std::array<T, N>> : ListTraits<std::array<T, N>> {};

template <class Self>
requires requires { typename Self::mapped_type; }
struct ValueTraits<Self> {
  static constexpr ValueKind kKind = ValueKind::Map;
  static constexpr void Describe(ValueType& value) {
    using Key = typename Self::key_type;
    value.type = &ContainerTypeOf<Self>;
    value.key = &kValueType<Key>;
    value.element = &kValueType<typename Self::mapped_type>;
    value.size = [](const void* self) { return detail::At<Self>(self).size(); };
    value.clear = [](void* self) { detail::At<Self>(self).clear(); };
    value.lookup = [](void* self, const void* key, ValueType::Lookup lookup) -> void* {
      Self& map = detail::At<Self>(self);
      if (lookup == ValueType::Lookup::Insert) return &map[detail::At<Key>(key)];
      if (lookup == ValueType::Lookup::Erase) map.erase(detail::At<Key>(key));
      const auto found = map.find(detail::At<Key>(key));
      return found == map.end() ? nullptr : &found->second;
    };
    value.for_each = [](void* self, FunctionRef<void(void*, void*)> visit) {
      for (auto& [key, item] : detail::At<Self>(self)) visit(const_cast<Key*>(&key), &item);
    };
  }
};

// The TypeInfo of a class that is reached through a reference. Unlike kValueType it asks nothing of the
// class.
template <class T>
constexpr auto PointeeType() {
  using Plain = std::remove_const_t<T>;
  constexpr ValueKind kind = ValueTraits<Plain>::kKind;
  if constexpr (kind == ValueKind::List || kind == ValueKind::Map || kind == ValueKind::Event) {
    return &ContainerTypeOf<Plain>;
  } else {
    return &TypeOf<Plain>;
  }
}

template <class T>
struct ValueTraits<Handle<T>> {
  static constexpr ValueKind kKind = ValueKind::Handle;
  static constexpr void Describe(ValueType& value) {
    value.type = PointeeType<T>();
    value.get = [](const void* self) { return AnyRef::To(detail::At<Handle<T>>(self).Get()); };
    value.set = [](void* self, const AnyRef& ref) { detail::At<Handle<T>>(self) = ref.As<T>(); };
  }
};

template <class Self, class T, ValueKind Kind = ValueKind::Shared>
struct SharedTraits {
  static constexpr ValueKind kKind = Kind;
  static constexpr void Describe(ValueType& value) {
    value.type = PointeeType<T>();
    value.get = [](const void* self) {
      if constexpr (requires(Self pointer) { pointer.lock(); }) {
        return AnyRef::To(detail::At<Self>(self).lock());
      } else {
        return AnyRef::To(std::shared_ptr<T>(detail::At<Self>(self)));
      }
    };
    value.set = [](void* self, const AnyRef& ref) { detail::At<Self>(self) = ref.Share<T>(); };
  }
};
template <class T>
struct ValueTraits<std::shared_ptr<T>> : SharedTraits<std::shared_ptr<T>, T> {};
template <class T>
struct ValueTraits<std::weak_ptr<T>> : SharedTraits<std::weak_ptr<T>, T> {};

template <class T>
requires std::is_class_v<T>
struct ValueTraits<T*> {
  static constexpr ValueKind kKind = ValueKind::Pointer;
  static constexpr void Describe(ValueType& value) {
    value.type = PointeeType<T>();
    value.get = [](const void* self) { return AnyRef::To(detail::At<T*>(self)); };
    value.set = [](void* self, const AnyRef& ref) { detail::At<T*>(self) = ref.As<T>(); };
  }
};

template <>
struct ValueTraits<AnyRef> {
  static constexpr ValueKind kKind = ValueKind::Pointer;
  static constexpr void Describe(ValueType& value) {
    value.get = [](const void* self) { return detail::At<AnyRef>(self); };
    value.set = [](void* self, const AnyRef& ref) { detail::At<AnyRef>(self) = ref; };
  }
};

// How an argument travels to a foreign function: as itself, as a view of its text, or by its address if it is
// an object with an identity.
template <class T>
decltype(auto) Outgoing(T& value) {
  using Plain = std::remove_const_t<T>;
  if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
    return std::string_view(value);
  } else if constexpr (std::is_same_v<Plain, ByteView>) {
    return AsText(value);
  } else if constexpr (std::is_null_pointer_v<Plain>) {
    return AnyRef();
  } else if constexpr (requires { requires std::is_same_v<Plain, std::span<typename T::element_type>>; }) {
    return std::vector<typename T::value_type>(value.begin(), value.end());
  } else if constexpr (std::is_base_of_v<Tracked, Plain> || requires { value.weak_from_this(); }) {
    return &value;
  } else {
    return static_cast<const T&>(value);
  }
}

// Calls `call(arguments, result)` with everything described.
template <class Result, class Call, class... Args>
Result CallDescribed(Call&& call, Args&... args) {
  if constexpr (std::is_void_v<Result>) {
    call(std::array<AnyValue, sizeof...(Args)>{ValueOf(Outgoing(args))...}, AnyValue());
  } else {
    Result result{};
    call(std::array<AnyValue, sizeof...(Args)>{ValueOf(Outgoing(args))...}, ValueOf(result));
    return result;
  }
}

template <class Result, class... Args>
struct ValueTraits<Callback<Result(Args...)>> {
  using Self = Callback<Result(Args...)>;

  struct Foreign final : Self::Target {
    Result Call(Args... args) override {
      return CallDescribed<Result>([&](const auto& in, AnyValue out) { function->Call(in, out); }, args...);
    }
    bool IsAlive() const override { return function->IsAlive(); }
    std::shared_ptr<ForeignFunction> function;
  };

  static constexpr ValueKind kKind = ValueKind::Callback;
  static constexpr void Describe(ValueType& value) {
    value.adopt = [](void* self, std::shared_ptr<ForeignFunction> function) {
      if (!function) return void(detail::At<Self>(self) = nullptr);
      auto* target = new Foreign;
      target->identity = function->Identity();
      target->function = std::move(function);
      detail::At<Self>(self) =
          Self(std::shared_ptr<typename Self::Target>(static_cast<typename Self::Target*>(target)));
    };
    value.foreign = [](const void* self) {
      const auto* target = dynamic_cast<const Foreign*>(detail::At<Self>(self).GetTarget());
      return target ? target->function.get() : nullptr;
    };
  }
};

template <class... Args>
struct ValueTraits<Event<Args...>> {
  static constexpr ValueKind kKind = ValueKind::Event;
  static constexpr void Describe(ValueType& value) {
    using Self = Event<Args...>;
    using Listener = typename Self::Listener;
    value.type = &ContainerTypeOf<Self>;
    value.element = &kValueType<Listener>;
    value.clear = [](void* self) { detail::At<Self>(self).Clear(); };
    value.subscribe = [](void* self, const void* callback, bool add) {
      const Listener& listener = detail::At<Listener>(callback);
      add ? detail::At<Self>(self).Add(listener) : detail::At<Self>(self).Remove(listener);
    };
  }
};

// The eight integer kinds as one. Storing gives false, and changes nothing, if the number does not fit.
constexpr bool IsInteger(ValueKind kind) { return kind >= ValueKind::Int8 && kind <= ValueKind::UInt64; }
int64_t LoadInteger(ValueKind kind, const void* address);
bool StoreInteger(ValueKind kind, void* address, int64_t number);

// The names of a vector's, quaternion's or colour's coordinates in memory order, such as "xyz"; empty for
// other kinds. They are floats, or ints for the integer vectors.
std::string_view CoordinateNames(ValueKind kind);
constexpr bool HasIntegerCoordinates(ValueKind kind) {
  return kind == ValueKind::Vector2Int || kind == ValueKind::Vector3Int;
}

}  // namespace qx
