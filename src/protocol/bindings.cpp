#include <lua.hpp>

#include "engine/base/numbers.h"
#include "engine/base/text.h"
#include "engine/lua/binder.h"
#include "engine/lua/runtime.h"
#include "engine/lua/value.h"
#include "protocol/message_class.h"

// Every published class is bound from its table to the same few functions.
namespace qx {
namespace {

struct BoundClass {
  const MessageClass* table;
  const TypeInfo* type;
  FieldIndex fields;
};

const BoundClass& Bound(const void* bound) { return *static_cast<const BoundClass*>(bound); }

// The object, if it is of the class itself, as it is when a script calls its own method; null otherwise.
[[gnu::always_inline]] inline Message* OwnObject(lua_State* thread, const BoundClass& bound) {
  const lua::Box* box = lua::BoxAt(thread, 1);
  return box && box->ref.type == bound.type && box->ref ? static_cast<Message*>(box->ref.address) : nullptr;
}

Message& Self(lua::Stack& stack, const BoundClass& bound) {
  // The general reading finds an object of another class through a base, or refuses it in its own words.
  if (Message* message = OwnObject(stack.Thread(), bound)) return *message;
  return *static_cast<Message*>(stack.ObjectAt(1, *bound.type));
}

// The low 32 bits, so that a key may be written signed or unsigned.
inline uint32_t KeyArgument(lua::Stack& stack) {
  const double number = lua_tonumber(stack.Thread(), 2);
  return static_cast<uint32_t>(number != 0 ? TruncateToInt<int64_t>(number) : stack.Get<int64_t>(2));
}

// Where the class keeps the field that the key names; null for an unknown key. In line, since every accessor
// starts with it.
[[gnu::always_inline]] inline const FieldIndex::Slot* SlotArgument(lua::Stack& stack,
                                                                   const BoundClass& bound) {
  return bound.fields.Find(KeyArgument(stack));
}

// The field itself, or null.
const MessageField* FieldArgument(lua::Stack& stack, const BoundClass& bound) {
  const FieldIndex::Slot* slot = SlotArgument(stack, bound);
  return slot ? &bound.fields.FieldOf(*slot) : nullptr;
}

int IndexArgument(lua::Stack& stack) {
  const double number = lua_tonumber(stack.Thread(), 3);
  // Zero is also what an argument that is no number gives, which the general reading refuses in its own
  // words.
  return TruncateToInt(number != 0 ? number : stack.Get<double>(3));
}

MessageValue ValueArgument(lua::Stack& stack, int index) {
  if (const AnyRef* object = stack.RefAt(index))
    return MessageValue(std::in_place_type<const AnyRef*>, object);
  // clang-format off
  switch (stack.TypeAt(index)) {
    case lua::Type::Nil: return {};
    case lua::Type::Boolean: return stack.Get<bool>(index);
    case lua::Type::Number: return stack.Get<double>(index);
    case lua::Type::Text: return stack.Get<std::string_view>(index);
    case lua::Type::Int64: return stack.Get<int64_t>(index);
    case lua::Type::UInt64: return stack.Get<uint64_t>(index);
    default: return ScriptObject{stack.Get<lua::Value>(index).ToText()};
  }
  // clang-format on
}

int PushResult(lua::Stack& stack, AnyValue value) {
  value.type ? stack.Write(value) : lua_pushnil(stack.Thread());
  return 1;
}

// `metatable` and `objects` are the indexes of the class's metatable and of the table of objects' userdata,
// or 0 to look them up, and `runtime` the state's, or null.
int New(lua::Stack& stack, const void* bound, int metatable = 0, int objects = 0,
        lua::Runtime* runtime = nullptr) {
  const auto& [table, type, fields] = Bound(bound);
  std::shared_ptr<void> message = table->create();
  lua::Runtime& state = runtime ? *runtime : lua::Runtime::Of(stack.Thread());
  stack.WriteNewObject({message.get(), type, std::move(message)}, metatable, objects, &state.identities);
  lua::HoldHostMemory(stack.Thread(), state, table->size);
  return 1;
}

// Most of what a codec stores is a number that needs no rounding, and is spared the general conversion.
bool StoreExactNumber(double number, const FieldIndex::Slot& slot, Message& message) {
  char* bytes = reinterpret_cast<char*>(&message);
  if (slot.kind == ValueKind::Float) {
    detail::At<float>(bytes + slot.offset) = static_cast<float>(number);
  } else if (slot.kind == ValueKind::UInt32 && number >= 0 && number <= 4294967295.0 &&
             static_cast<uint32_t>(number) == number) {
    // A whole number in range, which the general conversion would store as it is. NaN fails the range.
    detail::At<uint32_t>(bytes + slot.offset) = static_cast<uint32_t>(number);
  } else {
    return false;
  }
  return detail::At<bool>(bytes + slot.flag_offset) = true;
}

// Each accessor reads its arguments from the first to the last, so that of several wrong ones the first is
// named.

[[gnu::noinline]] int SetAnyValue(lua::Stack& stack, const void* bound) {
  lua_State* thread = stack.Thread();
  Message& message = Self(stack, Bound(bound));
  const FieldIndex::Slot* slot = SlotArgument(stack, Bound(bound));
  if (slot && lua_type(thread, 3) == LUA_TNUMBER && StoreExactNumber(lua_tonumber(thread, 3), *slot, message))
    return 0;
  const MessageValue value = ValueArgument(stack, 3);
  if (slot) message.SetValue(Bound(bound).fields.FieldOf(*slot), value);
  return 0;
}

// What a codec does most, with the fewest calls into the interpreter: a number into a field of the object's
// own class under a key that is a number. It stores it and gives true, or changes nothing and gives false,
// and then the general way reads the same arguments again. Nothing here can fail.
[[gnu::always_inline]] inline bool StoreNumberQuickly(lua_State* thread, const BoundClass& bound) {
  Message* message = OwnObject(thread, bound);
  if (!message) return false;
  // Inside ±2^63 a plain truncation gives the key that KeyArgument's saturating one does; NaN, the ends and
  // zero, which may stand for a key that is no number, go the general way.
  const double key = lua_tonumber(thread, 2);
  if (!(key != 0 && key > -0x1p63 && key < 0x1p63)) return false;
  const FieldIndex::Slot* slot = bound.fields.Find(static_cast<uint32_t>(static_cast<int64_t>(key)));
  return slot && lua_type(thread, 3) == LUA_TNUMBER &&
         StoreExactNumber(lua_tonumber(thread, 3), *slot, *message);
}

int SetValue(lua::Stack& stack, const void* bound) {
  return StoreNumberQuickly(stack.Thread(), Bound(bound)) ? 0 : SetAnyValue(stack, bound);
}

int GetValue(lua::Stack& stack, const void* bound) {
  Message& message = Self(stack, Bound(bound));
  const MessageField* field = FieldArgument(stack, Bound(bound));
  return PushResult(stack, field ? message.GetValue(*field) : AnyValue());
}

int NewArr(lua::Stack& stack, const void* bound) {
  Message& message = Self(stack, Bound(bound));
  const MessageField* field = FieldArgument(stack, Bound(bound));
  const int length = IndexArgument(stack);
  if (!field) return 0;
  message.NewArr(*field, length);
  // Up to a megabyte that the collector would otherwise take for the few bytes of the message's userdata.
  lua_State* thread = stack.Thread();
  lua::HoldHostMemory(thread, lua::Runtime::Of(thread), static_cast<size_t>(length) * field->element_size);
  return 0;
}

int GetArrLength(lua::Stack& stack, const void* bound) {
  Message& message = Self(stack, Bound(bound));
  const MessageField* field = FieldArgument(stack, Bound(bound));
  return stack.Push(field ? message.GetArrLength(*field) : 0);
}

int SetArrValue(lua::Stack& stack, const void* bound) {
  Message& message = Self(stack, Bound(bound));
  const MessageField* field = FieldArgument(stack, Bound(bound));
  const int index = IndexArgument(stack);
  const MessageValue value = ValueArgument(stack, 4);
  if (field) message.SetArrValue(*field, index, value);
  return 0;
}

int GetArrValue(lua::Stack& stack, const void* bound) {
  Message& message = Self(stack, Bound(bound));
  const MessageField* field = FieldArgument(stack, Bound(bound));
  const int index = IndexArgument(stack);
  return PushResult(stack, field ? message.GetArrValue(*field, index) : AnyValue());
}

const lua::detail::DirectMember& MemberOf(lua_State* thread) {
  return *static_cast<const lua::detail::DirectMember*>(lua_touserdata(thread, lua_upvalueindex(1)));
}

// An accessor as scripts call it: in line, without the binder's dispatch, which has nothing to choose here.
// Its closure's first upvalue leads to the member, which names it in errors.
template <int (*Call)(lua::Stack&, const void*)>
[[gnu::flatten, gnu::noinline]] int CallAccessor(lua_State* thread, const BoundClass& bound) {
  try {
    lua::Stack stack(thread);
    return Call(stack, &bound);
  } catch (const std::exception& error) {
    lua::detail::PushMemberError(thread, MemberOf(thread), error);
  }
  return lua_error(thread);
}

// `Class.New()`, which keeps the class's metatable, the table of objects' userdata and the state's identities
// in its own upvalues once it has made the first object. A call with arguments goes to the usual dispatch,
// which refuses it.
[[gnu::noinline]] int CallNew(lua_State* thread, const BoundClass& bound) {
  if (lua_gettop(thread) != 0) return lua::detail::CallMember(thread, MemberOf(thread));
  try {
    lua::Stack stack(thread);
    // The three upvalues are set together, so the runtime alone tells whether they are.
    if (auto* runtime = static_cast<lua::Runtime*>(lua_touserdata(thread, lua_upvalueindex(4))))
      return New(stack, &bound, lua_upvalueindex(2), lua_upvalueindex(3), runtime);
    New(stack, &bound);
    lua_getmetatable(thread, -1);
    lua_replace(thread, lua_upvalueindex(2));
    lua::PushRegistry(thread, lua::kObjects);
    lua_replace(thread, lua_upvalueindex(3));
    lua_pushlightuserdata(thread, &lua::Runtime::Of(thread));
    lua_replace(thread, lua_upvalueindex(4));
    return 1;
  } catch (const std::exception& error) {
    lua::detail::PushMemberError(thread, MemberOf(thread), error);
  }
  return lua_error(thread);
}

// SetValue as scripts call it: its quick way needs neither the guard against errors nor a Stack, and a call
// that it does not take goes on to the general way.
[[gnu::flatten, gnu::noinline]] int CallSetValue(lua_State* thread, const BoundClass& bound) {
  return StoreNumberQuickly(thread, bound) ? 0 : CallAccessor<SetAnyValue>(thread, bound);
}

template <int (*Call)(lua::Stack&, const void*)>
int CallDirectly(lua_State* thread, const BoundClass& bound) {
  if constexpr (Call == SetValue) {
    return CallSetValue(thread, bound);
  } else {
    return CallAccessor<Call>(thread, bound);
  }
}

// What the scripts call: each of these finds the class in its closure's first upvalue.
template <int (*Call)(lua::Stack&, const void*)>
int Direct(lua_State* thread) {
  return CallDirectly<Call>(thread, Bound(MemberOf(thread).function));
}
int DirectNew(lua_State* thread) { return CallNew(thread, Bound(MemberOf(thread).function)); }

// The first classes to be published also have functions of their own, which find their class here by its
// place among them and spare the call that reads an upvalue: a codec calls them by the ten thousand.
constexpr size_t kClassesWithOwnFunctions = 512;
std::array<const BoundClass*, kClassesWithOwnFunctions> classes_with_own_functions;

template <int (*Call)(lua::Stack&, const void*), size_t kClass>
int OwnAccessor(lua_State* thread) {
  return CallDirectly<Call>(thread, *classes_with_own_functions[kClass]);
}
template <size_t kClass>
int OwnNew(lua_State* thread) {
  return CallNew(thread, *classes_with_own_functions[kClass]);
}

// The functions of each of those classes, in their order.
template <int (*Call)(lua::Stack&, const void*), size_t... kClass>
constexpr std::array<lua_CFunction, sizeof...(kClass)> OwnAccessors(std::index_sequence<kClass...>) {
  return {OwnAccessor<Call, kClass>...};
}
template <size_t... kClass>
constexpr std::array<lua_CFunction, sizeof...(kClass)> OwnNews(std::index_sequence<kClass...>) {
  return {OwnNew<kClass>...};
}
constexpr auto kOwnNews = OwnNews(std::make_index_sequence<kClassesWithOwnFunctions>());

struct Accessor {
  const char* name;
  decltype(lua::Overload::call) call;
  decltype(lua::Overload::direct) direct;
  std::array<lua_CFunction, kClassesWithOwnFunctions> own;
};
template <int (*Call)(lua::Stack&, const void*)>
constexpr Accessor AccessorOf(const char* name) {
  return {name, Call, Direct<Call>, OwnAccessors<Call>(std::make_index_sequence<kClassesWithOwnFunctions>())};
}
constexpr Accessor kAccessors[] = {
    AccessorOf<SetValue>("SetValue"),       AccessorOf<GetValue>("GetValue"),
    AccessorOf<NewArr>("NewArr"),           AccessorOf<GetArrLength>("GetArrLength"),
    AccessorOf<SetArrValue>("SetArrValue"), AccessorOf<GetArrValue>("GetArrValue")};

// What scripts call a field's type: "uint32", "string", "Network.Info.PROTO_FIGHT_BUFF.TBuff".
std::string ScriptNameOf(const ValueType& type) {
  // clang-format off
  switch (type.kind) {
    case ValueKind::UInt32: return "uint32";
    case ValueKind::Int32: return "int32";
    case ValueKind::UInt64: return "uint64";
    case ValueKind::Float: return "float";
    case ValueKind::Bool: return "bool";
    case ValueKind::Optional: return type.element->kind == ValueKind::Bytes ? "bytes" : "string";
    default: return ReplaceAll(type.type().name, "::", ".");
  }
  // clang-format on
}

// An array would otherwise show scripts its C++ name, in its text form and in the errors that name it.
void NameArray(const MessageField& field) {
  if (field.type->kind != ValueKind::Shared) return;
  if (const ValueType* vector = field.type->type().container)
    vector->type().name = ScriptNameOf(*vector->element) + "[]";
}

void Publish(const MessageClass& table, size_t place) {
  const auto* bound = new BoundClass{&table, &TypeInfo::Of(*table.id), FieldIndex(table.fields)};
  const bool has_own_functions = place < kClassesWithOwnFunctions;
  if (has_own_functions) classes_with_own_functions[place] = bound;
  lua::detail::ClassBinding& binding = lua::detail::BindClass(table.full_name, bound->type);
  lua::detail::AddMember(binding, lua::MemberKind::Constructor, "New",
                         {[](lua::Stack& stack, const void* bound) { return New(stack, bound); },
                          bound,
                          {},
                          false,
                          has_own_functions ? kOwnNews[place] : DirectNew});
  for (const auto& [name, call, direct, own] : kAccessors) {
    lua::detail::AddMember(binding, lua::MemberKind::Function, name,
                           {call, bound, {}, true, has_own_functions ? own[place] : direct});
  }
  for (const MessageField& field : table.fields) {
    NameArray(field);
    lua::detail::AddField(binding, {field.name, field.type, field.offset}, true);
  }
}

}  // namespace

void RegisterProtocol() {
  const std::span<const MessageClass* const> tables = PublishedMessageClasses();
  for (size_t place = 0; place < tables.size(); ++place) Publish(*tables[place], place);
}

}  // namespace qx
