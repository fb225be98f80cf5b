/*
 * Gives scripts the basic operations on host containers through the type-erased functions of a
 * ValueType. Each primitive has Self turn argument 1 into a type and an address, converts its
 * other arguments to host values of the key or element type, and then calls the container.
 * Failures are thrown as Error, and Checked, which wraps each entry of the three tables, turns
 * them into script errors. DescribeContainer picks the table for a container's kind and passes it
 * to the builtins together with the metatable.
 */
#include "engine/lua/runtime.h"

// Host lists, maps and events as scripts see them. The primitives are here, and builtins.lua makes methods of
// them. Items that are records or containers themselves are handed out as copies, since the container may
// move them.
namespace qx::lua {
namespace {

using Lookup = ValueType::Lookup;

// The kind must match because callers go on to use operations meant for that kind, such as lookup
// for a map. The address returned is a bare pointer and keeps nothing alive, so it is for use
// within the current call.
AnyValue Self(lua_State* thread, ValueKind kind) {
  const AnyRef* ref = Stack(thread).RefAt(1);
  if (!ref || !ref->type->container || ref->type->container->kind != kind)
    throw Error("argument 1 is not the container");
  if (!*ref) throw Error("the container's owner has been destroyed");
  return {ref->type->container, ref->address};
}

// Positions count from 0, unlike those of Lua's own sequences: a list of 3 takes 0, 1 and 2, and
// an empty list refuses every index.
size_t IndexIn(lua_State* thread, AnyValue list) {
  const auto index = Stack(thread).Get<int>(2);
  const size_t size = list.type->size(list.address);
  if (index < 0 || static_cast<size_t>(index) >= size)
    throw Error("index {} is outside a list of {}", index, size);
  return index;
}

std::shared_ptr<void> ReadNew(lua_State* thread, int index, const ValueType& type) {
  std::shared_ptr<void> value = type.Make();
  Stack(thread).Read(index, {&type, value.get()});
  return value;
}

void Resize(AnyValue list, size_t size) {
  if (!list.type->resize) throw Error("the array has a fixed length");
  list.type->resize(list.address, size);
}

template <ValueKind Kind>
int Count(lua_State* thread) {
  const auto [type, self] = Self(thread, Kind);
  return Stack(thread).Push(static_cast<int>(type->size(self)));
}

template <ValueKind Kind>
int Clear(lua_State* thread) {
  const AnyValue self = Self(thread, Kind);
  // A list has no clear of its own here but shrinks to nothing, so a fixed array refuses with an
  // error.
  Kind == ValueKind::List ? Resize(self, 0) : self.type->clear(self.address);
  return 0;
}

int GetItem(lua_State* thread) {
  const AnyValue list = Self(thread, ValueKind::List);
  Stack(thread).Write({list.type->element, list.type->at(list.address, IndexIn(thread, list))});
  return 1;
}

int SetItem(lua_State* thread) {
  const AnyValue list = Self(thread, ValueKind::List);
  Stack(thread).Read(3, {list.type->element, list.type->at(list.address, IndexIn(thread, list))});
  return 0;
}

int AddItem(lua_State* thread) {
  const auto [type, self] = Self(thread, ValueKind::List);
  // Converted before the list grows, so that a value of the wrong type leaves no blank item at the
  // end.
  const std::shared_ptr<void> item = ReadNew(thread, 2, *type->element);
  const size_t size = type->size(self);
  Resize({type, self}, size + 1);
  type->element->assign(type->at(self, size), item.get());
  return 0;
}

int RemoveItem(lua_State* thread) {
  const auto [type, self] = Self(thread, ValueKind::List);
  const size_t size = type->size(self), index = IndexIn(thread, {type, self});
  Resize({type, self}, size);  // Refuses a fixed array before anything has moved.
  // Taking index 1 out of 4 items copies item 2 to place 1 and item 3 to place 2; the last place
  // is then a leftover and is cut off. For the last item nothing is copied.
  for (size_t i = index; i + 1 < size; ++i) type->element->assign(type->at(self, i), type->at(self, i + 1));
  Resize({type, self}, size - 1);
  return 0;
}

int GetEntry(lua_State* thread) {
  const auto [type, self] = Self(thread, ValueKind::Map);
  void* item = type->lookup(self, ReadNew(thread, 2, *type->key).get(), Lookup::Find);
  if (item) Stack(thread).Write({type->element, item});
  // With no result pushed, a missing key reads as nil in the script.
  return item ? 1 : 0;
}

int SetEntry(lua_State* thread) {
  const auto [type, self] = Self(thread, ValueKind::Map);
  const std::shared_ptr<void> key = ReadNew(thread, 2, *type->key);
  // Setting nil or leaving the value out erases the entry, as with a Lua table.
  if (lua_isnoneornil(thread, 3)) return type->lookup(self, key.get(), Lookup::Erase), 0;
  // Converted before Insert makes the entry, so that a bad value does not leave a new key behind
  // with a blank item.
  const std::shared_ptr<void> item = ReadNew(thread, 3, *type->element);
  type->element->assign(type->lookup(self, key.get(), Lookup::Insert), item.get());
  return 0;
}

int Keys(lua_State* thread) {
  const AnyValue map = Self(thread, ValueKind::Map);
  lua_newtable(thread);
  int count = 0;
  // Each key is written above the table and popped into it, numbered from 1. The script gets a
  // table of its own, which later changes to the map do not touch.
  map.type->for_each(map.address, [&](void* key, void*) {
    Stack(thread).Write({map.type->key, key});
    lua_rawseti(thread, -2, ++count);
  });
  return 1;
}

template <bool Add>
int Subscribe(lua_State* thread) {
  const auto [type, self] = Self(thread, ValueKind::Event);
  // Removal too reads the handler afresh from the script's value, so the host sees another
  // temporary than the one that Add passed.
  type->subscribe(self, ReadNew(thread, 2, *type->element).get(), Add);
  return 0;
}

constexpr luaL_Reg kList[] = {{"count", Checked<Count<ValueKind::List>>},
                              {"get", Checked<GetItem>},
                              {"set", Checked<SetItem>},
                              {"Add", Checked<AddItem>},
                              {"RemoveAt", Checked<RemoveItem>},
                              {"Clear", Checked<Clear<ValueKind::List>>},
                              {}};
constexpr luaL_Reg kMap[] = {{"count", Checked<Count<ValueKind::Map>>},
                             {"get", Checked<GetEntry>},
                             {"set", Checked<SetEntry>},
                             {"Keys", Checked<Keys>},
                             {"Clear", Checked<Clear<ValueKind::Map>>},
                             {}};
constexpr luaL_Reg kEvent[] = {{"Add", Checked<Subscribe<true>>},
                               {"Remove", Checked<Subscribe<false>>},
                               {"Clear", Checked<Clear<ValueKind::Event>>},
                               {}};

}  // namespace

void DescribeContainer(lua_State* thread, const ValueType& container) {
  const bool is_list = container.kind == ValueKind::List, is_map = container.kind == ValueKind::Map;
  PushRegistry(thread, kBuiltins);
  lua_getfield(thread, -1, is_list ? "describe_list" : is_map ? "describe_map" : "describe_event");
  // Above the metatable now lie the builtins and the function, hence -3. The call takes the
  // metatable and the table of primitives, and the pop then removes the builtins, leaving the
  // metatable on top as it was.
  lua_pushvalue(thread, -3);
  lua_newtable(thread);
  luaL_register(thread, nullptr, is_list ? kList : is_map ? kMap : kEvent);
  lua_call(thread, 2, 0);
  lua_pop(thread, 1);
}

}  // namespace qx::lua
