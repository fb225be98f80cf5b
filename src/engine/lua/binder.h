#pragma once

#include <tuple>

#include "engine/lua/stack.h"
#include "engine/reflection/declare.h"

// Shows host classes to scripts, one line a member. Bindings are process-wide, and every state made
// afterwards has them. docs/scripting.md tells what scripts see.
//
//   lua::Class<Door, Component>("Building.Door")
//       .Method("Open", &Door::Open)
//       .Method("Open", [](Door& door) { door.Open(1.0f); })     // an overload
//       .Property("angle", &Door::Angle, &Door::SetAngle)
//       .Field("onOpened", &Door::opened)
//       .Static("Count", &Door::Count);
//
// Stored fields need no line. Several results, such as out-parameters, are returned as a tuple or pair.
// Trailing std::optional parameters may be left out.
namespace qx::lua {

struct Parameter {
  const ValueType* type;
  bool required;  // An object for which nil will not do.
};

struct Overload {
  int (*call)(Stack&, const void* function);
  const void* function;  // Lives as long as the process.
  std::span<const Parameter> parameters;
  bool takes_anything = false;
  // The C function that scripts call in place of the usual dispatch while the member has no other overload.
  // It does what `call` does. Its first upvalue is a light userdata that points to a DirectMember; a
  // constructor's second to fourth start as nil, and are the function's own. It reports an error through
  // PushMemberError and then raises it, or hands a call that it does not take to CallMember.
  int (*direct)(lua_State*) = nullptr;
};

enum class MemberKind { Function, Constructor, Getter, Setter, StaticGetter, StaticSetter };

namespace detail {

struct DirectMember {
  const void* function;  // The overload's.
  const void* member;
};
// Pushes the script error for an exception in a direct member, naming it. The caller raises it once it has
// left the catch block.
void PushMemberError(lua_State* thread, const DirectMember& member, const std::exception& error);
// The usual dispatch, which reports wrong arguments.
int CallMember(lua_State* thread, const DirectMember& member);

struct ClassBinding;
ClassBinding& BindClass(std::string_view name, const TypeInfo* type);
void AddMember(ClassBinding& owner, MemberKind kind, std::string_view name, const Overload& overload);
void RemoveMember(ClassBinding& owner, std::string_view name);
void AddField(ClassBinding& owner, const Field& field, bool writable);
void AddStaticField(ClassBinding& owner, std::string_view name, AnyValue value, bool writable);
void AddConstant(ClassBinding& owner, std::string_view name, AnyValue value);

// Objects reach a function by reference, and so do containers that it may change. The rest is converted.
template <class A, class T = std::remove_cvref_t<A>>
constexpr bool kByReference = ValueTraits<T>::kKind == ValueKind::Record ||
                              (std::is_same_v<A, T&> && (ValueTraits<T>::kKind == ValueKind::List ||
                                                         ValueTraits<T>::kKind == ValueKind::Map));

template <class A>
struct Argument {
  using T = std::remove_cvref_t<A>;
  static constexpr Parameter kParameter{&kValueType<T>, false};
  static T Get(Stack& stack, int index) { return stack.Get<T>(index); }
};
template <class A>
requires kByReference<A>
struct Argument<A> {
  using T = std::remove_cvref_t<A>;
  static constexpr Parameter kParameter{&kValueType<T*>, true};
  static T& Get(Stack& stack, int index) { return stack.Object<T>(index); }
};
template <class T>
struct Argument<std::span<const T>> : Argument<std::vector<T>> {};
template <>
struct Argument<const TypeInfo&> {
  static constexpr Parameter kParameter{&kValueType<const TypeInfo*>, true};
  static const TypeInfo& Get(Stack& stack, int index) {
    if (const auto* type = stack.Get<const TypeInfo*>(index)) return *type;
    throw Error("argument {}: expected a class but found nil", index);
  }
};

template <class R>
int PushResult(Stack& stack, R&& result, bool of_object) {
  using T = std::remove_cvref_t<R>;
  constexpr ValueKind kind = ValueTraits<T>::kKind;
  constexpr bool compound = kind == ValueKind::Record || kind == ValueKind::List || kind == ValueKind::Map ||
                            kind == ValueKind::Event;
  if constexpr (kind == ValueKind::Record && requires { std::tuple_size<T>::value; }) {
    return std::apply(
        [&](auto&... items) { return (stack.Push(items), ...), static_cast<int>(sizeof...(items)); }, result);
  } else if constexpr (std::is_same_v<T, TypeInfo>) {
    return stack.Push(static_cast<const TypeInfo*>(&result));
  } else if constexpr (compound && (std::is_same_v<R, T&> ||
                                    (std::is_lvalue_reference_v<R> && std::is_polymorphic_v<T>))) {
    return PushResult(stack, &result, of_object);
  } else if constexpr (kind == ValueKind::Pointer) {
    stack.Write(ValueOf(result), of_object ? stack.RefAt(1) : nullptr);
    return 1;
  } else {
    return stack.Push(result);
  }
}

template <class F, class R, class... A>
struct Thunk {
  static constexpr std::array<Parameter, sizeof...(A)> kParameters{Argument<A>::kParameter...};

  static Overload Make(F function) {
    return {[](Stack& stack, const void* f) {
              return Call(stack, *static_cast<const F*>(f), std::index_sequence_for<A...>());
            },
            new F(std::move(function)), kParameters};
  }

  template <size_t... I>
  static int Call([[maybe_unused]] Stack& stack, const F& function, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      std::invoke(function, Argument<A>::Get(stack, I + 1)...);
      return 0;
    } else {
      return PushResult<R>(stack, std::invoke(function, Argument<A>::Get(stack, I + 1)...), sizeof...(A) > 0);
    }
  }
};

// These only name the thunk for a callable. A member function's object is of the class being bound.
template <class Self, class F, class R, class... A>
Thunk<F, R, A...> ThunkOf(R (*)(A...));
template <class Self, class F, class R, class C, class... A>
Thunk<F, R, Self&, A...> ThunkOf(R (C::*)(A...));
template <class Self, class F, class R, class C, class... A>
Thunk<F, R, Self&, A...> ThunkOf(R (C::*)(A...) const);
template <class F, class R, class... A>
Thunk<F, R, A...> ThunkOfLambda(R (F::*)(A...) const);

template <class Self, class F>
Overload OverloadOf(F function) {
  if constexpr (std::is_invocable_r_v<int, F, Stack&>) {
    return {[](Stack& stack, const void* f) { return (*static_cast<const F*>(f))(stack); },
            new F(std::move(function)),
            {},
            true};
  } else if constexpr (std::is_class_v<F>) {
    return decltype(ThunkOfLambda<F>(&F::operator()))::Make(std::move(function));
  } else {
    return decltype(ThunkOf<Self, F>(function))::Make(function);
  }
}

}  // namespace detail

// Wherever a function is wanted, it may be a member function, a free function or a lambda (which for a method
// takes the object first), or `int(Stack&)`, which reads its own arguments and gives the number of its
// results.
template <class T, class... Bases>
class Class {
 public:
  // Dots in the name are namespaces. Naming a class again adds to it.
  explicit Class(std::string_view name) : binding_(detail::BindClass(name, TypeOrNone())) {
    (TypeOf<T>().AddBase(BaseOf<T, Bases>()), ...);
  }

  // `Class.New(...)`, for a constructor or for a function that makes the object.
  template <class... Args>
  Class& New() {
    return New([](Args... args) { return std::shared_ptr<T>(new T(std::forward<Args>(args)...)); });
  }
  template <class F>
  Class& New(F function) {
    return Add(MemberKind::Constructor, "New", std::move(function));
  }

  template <class F>
  Class& Method(std::string_view name, F function) {
    return Add(MemberKind::Function, name, std::move(function));
  }
  template <class F>
  Class& Static(std::string_view name, F function) {
    return Add(MemberKind::Function, name, std::move(function));
  }

  template <class Value, class Owner>
  Class& Field(const char* name, Value Owner::*member) {
    detail::AddField(binding_, FieldOf<T>(name, member), !std::is_const_v<Value>);
    return *this;
  }
  template <class Value>
  Class& StaticField(std::string_view name, Value* variable) {
    detail::AddStaticField(binding_, name, ValueOf(*variable), !std::is_const_v<Value>);
    return *this;
  }
  template <class Value>
  Class& Constant(std::string_view name, const Value& value) {
    const auto& plain = Outgoing(value);
    detail::AddConstant(binding_, name, ValueOf(*new std::remove_cvref_t<decltype(plain)>(plain)));
    return *this;
  }

  // Read-only without a setter.
  template <class Get, class... Set>
  Class& Property(std::string_view name, Get get, Set... set) {
    (Add(MemberKind::Setter, name, std::move(set)), ...);
    return Add(MemberKind::Getter, name, std::move(get));
  }
  template <class Get, class... Set>
  Class& StaticProperty(std::string_view name, Get get, Set... set) {
    (Add(MemberKind::StaticSetter, name, std::move(set)), ...);
    return Add(MemberKind::StaticGetter, name, std::move(get));
  }
  // `Class.Instance`.
  Class& Singleton() {
    return StaticProperty("Instance", []() -> decltype(auto) { return T::Instance(); });
  }

  // Forgets a member, so that a code patch can bind another in its place.
  Class& Remove(std::string_view name) {
    detail::RemoveMember(binding_, name);
    return *this;
  }

 private:
  static const TypeInfo* TypeOrNone() {
    if constexpr (std::is_void_v<T>) {
      return nullptr;
    } else {
      return &TypeOf<T>();
    }
  }

  template <class F>
  Class& Add(MemberKind kind, std::string_view name, F function) {
    detail::AddMember(binding_, kind, name, detail::OverloadOf<T>(std::move(function)));
    return *this;
  }

  detail::ClassBinding& binding_;
};

// A table of static members with no class behind it. The name "" is the table of globals.
using Module = Class<void>;

// A table of integers: the values given here, or those that QX_ENUM named.
template <class E>
void Enum(std::string_view name, std::initializer_list<std::pair<const char*, E>> values = {}) {
  NameEnumerators(values);
  detail::BindClass(name, &TypeOf<E>());
}

}  // namespace qx::lua
