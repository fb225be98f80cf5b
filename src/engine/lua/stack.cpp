#include "engine/base/numbers.h"
#include "engine/lua/runtime.h"

// The conversions between script values and host values, by ValueKind.
namespace qx::lua {
namespace {

using qx::detail::At;

class ScriptFunction final : public ForeignFunction {
 public:
  ScriptFunction(Value value, const void* address) : function(std::move(value)), address_(address) {}

  void Call(std::span<const AnyValue> arguments, AnyValue result) override {
    function.Invoke(arguments, result);
  }
  bool IsAlive() const override { return static_cast<bool>(function); }
  CallbackIdentity Identity() const override { return CallbackIdentity::Of(~uint64_t(0), address_); }

  const Value function;

 private:
  const void* address_;
};

int Absolute(lua_State* thread, int index) { return index < 0 ? lua_gettop(thread) + index + 1 : index; }

std::string NameOf(const ValueType& type) {
  if (IsInteger(type.kind)) return "an integer in range";
  if (const auto names = CoordinateNames(type.kind); !names.empty())
    return fmt::format("a table with {}{}", HasIntegerCoordinates(type.kind) ? "whole numbers " : "",
                       fmt::join(names, ", "));
  // clang-format off
  switch (type.kind) {
    case ValueKind::Bool: return "a boolean";
    case ValueKind::Float: case ValueKind::Double: return "a number";
    case ValueKind::Text: case ValueKind::TextView: case ValueKind::Bytes: return "a string";
    case ValueKind::Optional: return NameOf(*type.element);
    case ValueKind::List: return "a list";
    case ValueKind::Map: return "a map";
    case ValueKind::Type: return "a class";
    case ValueKind::Callback: return "a function";
    default: return type.type ? type.type().name : "an object";
  }
  // clang-format on
}

[[noreturn]] void Mismatch(const Stack& stack, int index, std::string_view expected) {
  lua_State* thread = stack.Thread();
  const AnyRef* ref = stack.RefAt(index);
  const std::string found = ref ? fmt::format("{}{}", *ref ? "" : "a destroyed ", ref->type->name)
                            : lua_type(thread, index) == LUA_TNUMBER
                                ? fmt::format("{}", lua_tonumber(thread, index))
                                : luaL_typename(thread, index);
  throw Error("{}expected {} but found {}", index > 0 ? fmt::format("argument {}: ", index) : "", expected,
              found);
}

// Reads the coordinates into `out`, which may be null to only test for them. Those of an integer vector must
// be whole numbers that an int holds.
bool ReadCoordinates(lua_State* thread, int index, ValueKind kind, void* out) {
  if (!lua_istable(thread, index)) return false;
  index = Absolute(thread, index);
  const bool whole = HasIntegerCoordinates(kind);
  auto* floats = static_cast<float*>(out);
  auto* ints = static_cast<int*>(out);
  for (const char& name : CoordinateNames(kind)) {
    lua_pushlstring(thread, &name, 1);
    lua_rawget(thread, index);
    const bool present = lua_type(thread, -1) == LUA_TNUMBER;
    const double number = present ? lua_tonumber(thread, -1) : 1;
    lua_pop(thread, 1);
    if (!present && name != 'a') return false;  // A colour without alpha is opaque.
    if (whole) {
      if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
          number > std::numeric_limits<int>::max())
        return false;
      if (out) *ints++ = static_cast<int>(number);
    } else if (out) {
      *floats++ = static_cast<float>(number);
    }
  }
  return true;
}

void PushCoordinates(lua_State* thread, ValueKind kind, const void* coordinates) {
  const bool whole = HasIntegerCoordinates(kind);
  lua_createtable(thread, 0, 4);
  int i = 0;
  for (const char& name : CoordinateNames(kind)) {
    lua_pushlstring(thread, &name, 1);
    lua_pushnumber(thread, whole ? static_cast<const int*>(coordinates)[i]
                                 : static_cast<double>(static_cast<const float*>(coordinates)[i]));
    lua_rawset(thread, -3);
    ++i;
  }
  PushRegistry(thread, kVector2Metatable + static_cast<int>(kind) - static_cast<int>(ValueKind::Vector2));
  lua_setmetatable(thread, -2);
}

const TypeInfo* ClassAt(lua_State* thread, int index) {
  if (!lua_istable(thread, index)) return nullptr;
  index = Absolute(thread, index);
  PushRegistry(thread, kClasses);
  lua_pushvalue(thread, index);
  lua_rawget(thread, -2);
  const auto* type = static_cast<const TypeInfo*>(lua_touserdata(thread, -1));
  lua_pop(thread, 2);
  return type;
}

void ReadSequence(const Stack& stack, int index, AnyValue into) {
  lua_State* thread = stack.Thread();
  const ValueType& type = *into.type;
  const size_t count = lua_objlen(thread, index);
  if (type.resize) type.resize(into.address, count);
  if (count != type.size(into.address))
    throw Error("expected {} items but found {}", type.size(into.address), count);
  for (size_t i = 0; i < count; ++i) {
    lua_rawgeti(thread, index, static_cast<int>(i) + 1);
    stack.Read(-1, {type.element, type.at(into.address, i)});
    lua_pop(thread, 1);
  }
}

void ReadPairs(const Stack& stack, int index, AnyValue into) {
  lua_State* thread = stack.Thread();
  const ValueType& type = *into.type;
  const std::shared_ptr<void> key = type.key->Make();
  type.clear(into.address);
  for (lua_pushnil(thread); lua_next(thread, index); lua_pop(thread, 2)) {
    lua_pushvalue(thread, -2);  // Reading a number as a text would change the key under `next`.
    stack.Read(-1, {type.key, key.get()});
    stack.Read(-2, {type.element, type.lookup(into.address, key.get(), ValueType::Lookup::Insert)});
  }
}

void ReadCompound(const Stack& stack, int index, AnyValue into) {
  lua_State* thread = stack.Thread();
  const ValueType& type = *into.type;
  if (lua_istable(thread, index)) {
    return (type.kind == ValueKind::List ? ReadSequence : ReadPairs)(stack, Absolute(thread, index), into);
  }
  if (!type.assign) throw Error("{} cannot be assigned", type.type().name);
  if (lua_isnoneornil(thread, index)) return type.assign(into.address, type.Make().get());
  type.assign(into.address, stack.ObjectAt(index, type.type()));
}

void ReadReference(const Stack& stack, int index, AnyValue into) {
  if (const AnyRef* ref = stack.RefAt(index)) return into.type->set(into.address, *ref);
  if (!lua_istable(stack.Thread(), index)) return into.type->set(into.address, {});
  // A table where a shared list or map is wanted becomes a new one.
  const TypeInfo& type = into.type->type();
  const std::shared_ptr<void> container = type.container->Make();
  stack.Read(index, {type.container, container.get()});
  into.type->set(into.address, {container.get(), &type, container});
}

// Whether `box` is the userdata of the object that `object` refers to.
bool Denotes(const Box& box, const AnyRef& object) {
  if (!box.ref || box.ref.life.Serial() != object.life.Serial()) return false;
  return box.ref.type->IsA(*object.type) || object.type->IsA(*box.ref.type);
}

}  // namespace

int Stack::Count() const { return lua_gettop(thread_); }

Type Stack::TypeAt(int index) const {
  // clang-format off
  switch (lua_type(thread_, index)) {
    case LUA_TNONE: case LUA_TNIL: return Type::Nil;
    case LUA_TBOOLEAN: return Type::Boolean;
    case LUA_TNUMBER: return Type::Number;
    case LUA_TSTRING: return Type::Text;
    case LUA_TTABLE: return Type::Table;
    case LUA_TFUNCTION: return Type::Function;
  }
  // clang-format on
  if (const Integer64* integer = Integer64At(thread_, index))
    return integer->magic == Integer64::kSigned ? Type::Int64 : Type::UInt64;
  return RefAt(index) ? Type::Object : Type::Other;
}

std::pair<std::string_view, uintptr_t> Stack::Identify(int index) const {
  return {luaL_typename(thread_, index), reinterpret_cast<uintptr_t>(lua_topointer(thread_, index))};
}

const AnyRef* Stack::RefAt(int index) const {
  const Box* box = BoxAt(thread_, index);
  return box ? &box->ref : nullptr;
}

void* Stack::ObjectAt(int index, const TypeInfo& type) const {
  const AnyRef* ref = RefAt(index);
  if (void* object = ref ? ref->As(type) : nullptr) return object;
  Mismatch(*this, index, type.name);
}

bool Stack::Fits(int index, const ValueType& type, bool exactly) const {
  const Type found = TypeAt(index);
  const bool is_64_bit = found == Type::Int64 || found == Type::UInt64;
  const auto is_object_of_type = [&] {
    return found == Type::Object && (!type.type || RefAt(index)->type->IsA(type.type()));
  };

  switch (type.kind) {
    case ValueKind::Bool:
      return found == Type::Boolean || (!exactly && found == Type::Nil);
    case ValueKind::Int64:
    case ValueKind::UInt64:
      if (exactly) return found == (type.kind == ValueKind::Int64 ? Type::Int64 : Type::UInt64);
      return ToInteger64(thread_, index, type.kind == ValueKind::Int64).has_value();
    case ValueKind::Float:
    case ValueKind::Double:
      return found == Type::Number || (!exactly && lua_isnumber(thread_, index));
    case ValueKind::Text:
    case ValueKind::TextView:
    case ValueKind::Bytes:
      return found == Type::Text || (!exactly && (found == Type::Number || found == Type::Nil));
    case ValueKind::Optional:
      return found == Type::Nil || Fits(index, *type.element, exactly);
    case ValueKind::List:
    case ValueKind::Map:
      return found == Type::Table || is_object_of_type() || (!exactly && found == Type::Nil);
    case ValueKind::Record:
    case ValueKind::Event:
      return is_object_of_type();
    case ValueKind::Shared:
    case ValueKind::Asset:
      if (found == Type::Table) return type.type().container != nullptr;
      return found == Type::Nil || (is_object_of_type() && RefAt(index)->owner);
    case ValueKind::Handle:
    case ValueKind::Pointer:
      return found == Type::Nil || is_object_of_type();
    case ValueKind::Type:
      return found == Type::Nil || ClassAt(thread_, index);
    case ValueKind::Callback:
      return found == Type::Nil || found == Type::Function;
    case ValueKind::Script:
      return true;
    default:
      if (!IsInteger(type.kind)) return ReadCoordinates(thread_, index, type.kind, nullptr);
      if (exactly)
        return found == Type::Number &&
               std::trunc(lua_tonumber(thread_, index)) == lua_tonumber(thread_, index);
      return is_64_bit || lua_isnumber(thread_, index);
  }
}

void Stack::Read(int index, AnyValue into) const {
  const ValueType& type = *into.type;
  void* address = into.address;

  // Numbers are most of the traffic, so they come first and in few steps.
  if (type.kind == ValueKind::Float || type.kind == ValueKind::Double) {
    const double number = lua_tonumber(thread_, index);
    if (number == 0 && !lua_isnumber(thread_, index)) Mismatch(*this, index, NameOf(type));
    return type.kind == ValueKind::Float ? void(At<float>(address) = static_cast<float>(number))
                                         : void(At<double>(address) = number);
  }
  if (IsInteger(type.kind)) {
    const auto bits = ToInteger64(thread_, index, type.kind != ValueKind::UInt64);
    if (!bits || !StoreInteger(type.kind, address, static_cast<int64_t>(*bits)))
      Mismatch(*this, index, NameOf(type));
    return;
  }

  if (!Fits(index, type, false)) Mismatch(*this, index, NameOf(type));
  const bool is_nil = lua_isnoneornil(thread_, index);
  // clang-format off
  switch (type.kind) {
    case ValueKind::Bool: At<bool>(address) = lua_toboolean(thread_, index); return;
    case ValueKind::Text: At<std::string>(address) = TextAt(thread_, index); return;
    case ValueKind::TextView: At<std::string_view>(address) = TextAt(thread_, index); return;
    case ValueKind::Bytes: At<Bytes>(address) = ToBytes(TextAt(thread_, index)); return;
    case ValueKind::Type: At<const TypeInfo*>(address) = ClassAt(thread_, index); return;
    case ValueKind::Script: At<Value>(address) = Runtime::Of(thread_).Hold(thread_, index); return;
    case ValueKind::List: case ValueKind::Map: case ValueKind::Record: case ValueKind::Event:
      return ReadCompound(*this, index, into);
    case ValueKind::Handle: case ValueKind::Shared: case ValueKind::Asset: case ValueKind::Pointer:
      return ReadReference(*this, index, into);
    // clang-format on
    case ValueKind::Optional:
      type.resize(address, is_nil ? 0 : 1);
      if (!is_nil) Read(index, {type.element, type.at(address, 0)});
      return;
    case ValueKind::Callback:
      if (is_nil) return type.adopt(address, nullptr);
      return type.adopt(address,
                        std::make_shared<ScriptFunction>(Get<Value>(index), lua_topointer(thread_, index)));
    default:
      ReadCoordinates(thread_, index, type.kind, address);
  }
}

void Stack::Write(AnyValue value, const AnyRef* holder) {
  const ValueType& type = *value.type;
  void* address = value.address;
  // clang-format off
  switch (type.kind) {
    case ValueKind::Bool: return lua_pushboolean(thread_, At<bool>(address));
    case ValueKind::Float: return lua_pushnumber(thread_, static_cast<double>(At<float>(address)));
    case ValueKind::Double: return lua_pushnumber(thread_, At<double>(address));
    case ValueKind::Int64: case ValueKind::UInt64:
      return PushInteger64(thread_, LoadInteger(type.kind, address), type.kind == ValueKind::Int64);
    case ValueKind::Text: return PushText(thread_, At<std::string>(address));
    case ValueKind::TextView: return PushText(thread_, At<std::string_view>(address));
    case ValueKind::Bytes: return PushText(thread_, AsText(At<Bytes>(address)));
    case ValueKind::Script: return Runtime::Of(thread_).Push(thread_, At<Value>(address));
    case ValueKind::Optional:
      return type.size(address) ? Write({type.element, type.at(address, 0)}) : lua_pushnil(thread_);
    // clang-format on
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Record:
    case ValueKind::Event: {
      if (holder) return WriteObject({address, &type.type(), holder->owner, holder->life});
      if (!type.assign) throw Error("{} cannot be copied", type.type().name);
      const std::shared_ptr<void> copy = type.Make();
      type.assign(copy.get(), address);
      return WriteObject({copy.get(), &type.type(), copy});
    }
    case ValueKind::Handle:
    case ValueKind::Shared:
    case ValueKind::Asset:
    case ValueKind::Pointer: {
      if (type.type) type.type();  // Introduces a container's type, if this is its first use.
      AnyRef object = type.get(address);
      if (holder && !object.owner && !object.life.IsBound()) {
        object.owner = holder->owner;
        object.life = holder->life;
      }
      return WriteObject(std::move(object));
    }
    case ValueKind::Type:
      PushRegistry(thread_, kClasses);
      lua_pushlightuserdata(thread_, const_cast<TypeInfo*>(At<const TypeInfo*>(address)));
      lua_rawget(thread_, -2);
      return lua_remove(thread_, -2);
    case ValueKind::Callback: {
      const auto* script = dynamic_cast<const ScriptFunction*>(type.foreign(address));
      return Runtime::Of(thread_).Push(thread_, script ? script->function : Value());
    }
    default:
      if (IsInteger(type.kind))
        return lua_pushnumber(thread_, static_cast<double>(LoadInteger(type.kind, address)));
      PushCoordinates(thread_, type.kind, address);
  }
}

void Stack::WriteObject(AnyRef object) {
  if (!object) return lua_pushnil(thread_);
  Identities& identities = Runtime::Of(thread_).identities;
  PushRegistry(thread_, kObjects);
  if (const int slot = identities.Find(object.address)) {
    lua_rawgeti(thread_, -1, slot);
  } else {
    lua_pushnil(thread_);
  }

  auto* box = static_cast<Box*>(lua_touserdata(thread_, -1));
  if (box && Denotes(*box, object)) {
    if (object.owner) box->ref.owner = std::move(object.owner);
    if (box->ref.type->IsA(*object.type)) return lua_remove(thread_, -2);
    box->ref.type = object.type;  // Now known to be of a more derived class.
  } else {
    // A record's first member shares its address, and must not take its place in the table.
    const bool is_inner_part = box && box->ref && box->ref.owner && box->ref.owner == object.owner;
    lua_pop(thread_, 1);
    box = new (lua_newuserdata(thread_, sizeof(Box))) Box{.ref = std::move(object)};
    if (!is_inner_part) {
      lua_pushvalue(thread_, -1);
      lua_rawseti(thread_, -3, identities.Assign(box->ref.address, box));
    }
  }
  PushMetatable(thread_, *box->ref.type);
  lua_setmetatable(thread_, -2);
  lua_remove(thread_, -2);
}

void Stack::WriteNewObject(AnyRef object, int metatable, int objects, Identities* slots) {
  // What WriteObject would do once it found that no userdata stands for the object: a slot for its address
  // can only be that of an object that is gone, and takes the new one.
  if (!object) return lua_pushnil(thread_);
  Identities& identities = slots ? *slots : Runtime::Of(thread_).identities;
  // The object is new, so its entry most likely lies in a line that nothing has read of late: it comes in
  // while the userdata is made.
  identities.Prefetch(object.address);
  auto* box = new (lua_newuserdata(thread_, sizeof(Box))) Box{.ref = std::move(object)};
  metatable ? lua_pushvalue(thread_, metatable) : PushMetatable(thread_, *box->ref.type);
  lua_setmetatable(thread_, -2);
  const int slot = identities.Assign(box->ref.address, box);
  if (objects) {
    // Stored through the index itself, which spares pushing the table and taking it off again.
    lua_pushvalue(thread_, -1);
    return lua_rawseti(thread_, objects, slot);
  }
  PushRegistry(thread_, kObjects);
  lua_pushvalue(thread_, -2);
  lua_rawseti(thread_, -2, slot);
  lua_pop(thread_, 1);
}

void HoldHostMemory(lua_State* thread, Runtime& runtime, size_t bytes) {
  // The collector lets its own garbage grow to about the size of its heap before it begins a cycle, and gives
  // host memory as much: once what new userdata have been given since it last worked for them comes to that,
  // it works for all of it at once, as it would have had the memory lain in its heap. Working for each
  // kilobyte as it comes would begin cycles the collector's pause would not, and cost more than its own
  // memory does.
  runtime.host_bytes_unpaid += bytes;
  const size_t heap = static_cast<size_t>(lua_gc(thread, LUA_GCCOUNT, 0)) * 1024;
  if (runtime.host_bytes_unpaid < heap) return;
  const auto kilobytes = static_cast<int>(std::min<size_t>(runtime.host_bytes_unpaid / 1024, INT_MAX));
  runtime.host_bytes_unpaid = 0;
  // Not while it is stopped, or runs a finaliser, when it takes no steps for its own memory either.
  if (lua_gc(thread, LUA_GCISRUNNING, 0)) lua_gc(thread, LUA_GCSTEP, kilobytes);
}

void ForgetObject(const Box& box, Identities& identities) {
  // The slot may hold a newer userdata of the same object, made once the collector had taken this one from
  // the weak array; that one keeps it. This one's entry in the array needs no clearing: the collector clears
  // a finalised userdata from weak arrays before it runs the finaliser, and a slot that nothing holds is
  // only read again once another userdata has been stored in it.
  if (box.ref.address) identities.Release(box.ref.address, &box);
}

}  // namespace qx::lua
