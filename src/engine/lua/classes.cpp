/*
 * Binding calls fill one process-wide record of classes and members, and each Lua state then
 * builds its own tables from it. OpenClasses makes the class tables, while PushMetatable makes a
 * type's metatable the first time it is wanted. Both gather members through AddInheritedMembers
 * and AddMembers, which wrap them in C closures that hold bare addresses into the record. Calls
 * that take the usual dispatch come back through CallMember, which picks an overload, runs it and
 * turns an exception into a Lua error. A class must be bound before OpenClasses runs for that
 * state to get its table.
 */
#include <list>

#include "engine/base/ordered_map.h"
#include "engine/lua/runtime.h"

// The process-wide record of what has been bound, and the tables that each state makes from it.
namespace qx::lua {

struct Member {
  MemberKind kind;
  std::string name, full_name;
  std::vector<Overload> overloads;
  bool removed = false;  // It stays in its list, since older states point to it.
  // What a direct function's first upvalue points to: one for the process, not an object for each state's
  // collector to walk.
  detail::DirectMember direct{};
};

struct detail::ClassBinding {
  std::string name;
  const TypeInfo* type = nullptr;
  // A list, because closures and DirectMember::member keep the address of a Member, which has to
  // stay put while more are added.
  std::list<Member> members;
  std::vector<std::pair<std::string, AnyValue>> constants;
};

namespace {

using detail::ClassBinding;

struct Bindings {
  OrderedMap<std::string, ClassBinding> by_name;
  // Points into by_name, whose values must therefore keep their addresses. A type bound under
  // several names is found under its first.
  std::unordered_map<const TypeInfo*, ClassBinding*> by_type;
  std::unordered_map<const TypeInfo*, ClassBinding> stored_fields;
};

Bindings& TheBindings() {
  // Never destroyed, so closures of a state that closes during process exit still find their
  // members.
  static Bindings& bindings = *new Bindings;
  return bindings;
}

bool Accepts(const Overload& overload, const Stack& stack, bool exactly) {
  // A function that reads its own arguments waits for the second, looser pass, so an overload with
  // matching parameters goes first.
  if (overload.takes_anything) return !exactly;
  const int count = stack.Count();
  if (count > std::ssize(overload.parameters)) return false;
  int index = 0;
  for (const auto& [type, required] : overload.parameters) {
    // Only optional parameters may be missing. With parameters (number, optional) and one
    // argument, index 2 is past the count but passes on to the checks below; with no argument,
    // index 1 already fails.
    if (++index > count && type->kind != ValueKind::Optional) return false;
    if ((required && stack.TypeAt(index) == Type::Nil) || !stack.Fits(index, *type, exactly)) return false;
  }
  return true;
}

// Out of line, like PushMemberError, to keep the frame of the usual call small.
[[gnu::noinline]] const Overload& ChooseAmongOverloads(const Member& member, const Stack& stack) {
  // Choose sends a lone function here only when it got too many arguments, such as 3 for 2
  // parameters. A method's object counts as one of them.
  if (member.overloads.size() == 1 && member.kind != MemberKind::Constructor)
    throw Error("expected {} arguments but found {}", member.overloads.front().parameters.size(),
                stack.Count());
  // The exact pass covers every overload before any conversion is allowed, so an earlier overload
  // that merely converts does not win over a later exact one. Within a pass, the order of binding
  // decides.
  for (const bool exactly : {true, false}) {
    for (const Overload& overload : member.overloads) {
      if (Accepts(overload, stack, exactly)) return overload;
    }
  }
  throw Error("invalid arguments to {}method: {}", member.kind == MemberKind::Constructor ? "ctor " : "",
              member.full_name);
}

const Overload& Choose(const Member& member, const Stack& stack) {
  // A lone function reports which argument is wrong as it reads them.
  if (member.overloads.size() == 1 && member.kind != MemberKind::Constructor) {
    const Overload& only = member.overloads.front();
    if (only.takes_anything || stack.Count() <= std::ssize(only.parameters)) return only;
  }
  return ChooseAmongOverloads(member, stack);
}

[[gnu::noinline]] void PushMemberError(lua_State* thread, const Member& member, const std::exception& error) {
  // The name is left out if the message already ends with it, as the "invalid arguments" error
  // above does.
  PushError(thread, std::string_view(error.what()).ends_with(member.full_name) ? "" : member.full_name,
            error);
}

int CallMember(lua_State* thread, const Member& member) {
  try {
    Stack stack(thread);
    const Overload& overload = Choose(member, stack);
    return overload.call(stack, overload.function);
  } catch (const std::exception& error) {
    PushMemberError(thread, member, error);
  }
  // Raised outside the try block because lua_error does not return and may jump past destructors.
  // By now both the Stack and the exception are gone.
  return lua_error(thread);
}

int CallMember(lua_State* thread) {
  return CallMember(thread, *static_cast<const Member*>(lua_touserdata(thread, lua_upvalueindex(1))));
}

struct BoundField {
  const TypeInfo* owner;
  Field field;
};

int GetField(Stack& stack, const void* target) {
  const auto& [owner, field] = *static_cast<const BoundField*>(target);
  // The holder's own reference goes along with the field's address, since the value lies inside
  // that object.
  stack.Write({field.type, field.In(stack.ObjectAt(1, *owner))}, stack.RefAt(1));
  return 1;
}

int SetField(Stack& stack, const void* target) {
  const auto& [owner, field] = *static_cast<const BoundField*>(target);
  void* object = stack.ObjectAt(1, *owner);
  // Through a copy, so that a value that fails half way changes nothing.
  if (const ValueType& type = *field.type; type.kind == ValueKind::List || type.kind == ValueKind::Map) {
    const std::shared_ptr<void> copy = type.Make();
    stack.Read(2, {&type, copy.get()});
    type.assign(field.In(object), copy.get());
  } else if (type.kind == ValueKind::Event && !stack.RefAt(2)) {
    // A function takes the place of all listeners, and nil removes them.
    const std::shared_ptr<void> listener = type.element->Make();
    // Read before the clear, so that a value which cannot be read throws while the old listeners
    // are still in place.
    stack.Read(2, {type.element, listener.get()});
    type.clear(field.In(object));
    type.subscribe(field.In(object), listener.get(), true);
  } else {
    stack.Read(2, {&type, field.In(object)});
  }
  // Reached only after a successful write, since a failed read throws first.
  if (owner->notify_changed) owner->notify_changed(object);
  return 0;
}

const ClassBinding& StoredFieldsOf(const TypeInfo& type) {
  // Built on the first request for the type and then shared by all states. The map's nodes do not
  // move, so the returned reference stays valid as other types are added.
  const auto [entry, is_new] = TheBindings().stored_fields.try_emplace(&type, ClassBinding{type.name, &type});
  if (is_new) {
    for (const Field& field : type.fields) detail::AddField(entry->second, field, true);
  }
  return entry->second;
}

// Puts the members of one kind into the table on top of the stack.
void AddMembers(lua_State* thread, const ClassBinding& binding, MemberKind kind) {
  for (const Member& member : binding.members) {
    if (member.kind != kind || member.removed) continue;
    PushText(thread, member.name);
    // The choice is made when the table is built: a member with two overloads gets CallMember even
    // if its first has a direct function.
    if (const Overload& first = member.overloads.front(); first.direct && member.overloads.size() == 1) {
      const int upvalues = member.kind == MemberKind::Constructor ? 4 : 1;
      lua_pushlightuserdata(thread, const_cast<detail::DirectMember*>(&member.direct));
      for (int i = 1; i < upvalues; ++i) lua_pushnil(thread);
      lua_pushcclosure(thread, first.direct, upvalues);
    } else {
      lua_pushlightuserdata(thread, const_cast<Member*>(&member));
      lua_pushcclosure(thread, CallMember, 1);
    }
    lua_rawset(thread, -3);
  }
}

// The same with inheritance: what comes later takes the place of what came before.
void AddInheritedMembers(lua_State* thread, const TypeInfo& type, MemberKind kind) {
  // Bases, then stored fields, then bound members, each overwriting equal names. A bound property
  // "angle" thus hides a stored field "angle", and a derived class hides its base.
  for (const TypeInfo::Base& base : type.bases) AddInheritedMembers(thread, *base.type, kind);
  AddMembers(thread, StoredFieldsOf(type), kind);
  if (auto* binding = FindValue(TheBindings().by_type, &type)) AddMembers(thread, **binding, kind);
}

void PushBuiltin(lua_State* thread, const char* name) {
  PushRegistry(thread, kBuiltins);
  lua_getfield(thread, -1, name);
  lua_remove(thread, -2);
}

std::string_view ScriptNameOf(const TypeInfo& type) {
  auto* binding = FindValue(TheBindings().by_type, &type);
  return binding ? (*binding)->name : type.name;
}

// Its upvalue is the state's Runtime, which outlives every finaliser that the state runs.
int ReleaseObject(lua_State* thread) {
  if (auto* box = const_cast<Box*>(BoxAt(thread, 1))) {
    // Done while the box still holds its reference, which the next assignment drops.
    ForgetObject(*box, static_cast<Runtime*>(lua_touserdata(thread, lua_upvalueindex(1)))->identities);
    // Another finaliser may still come across the userdata, so it is left as a destroyed object.
    box->ref = {nullptr, box->ref.type};
  }
  return 0;
}

void OpenClass(lua_State* thread, const ClassBinding& binding) {
  PushBuiltin(thread, "make_namespace");
  PushText(thread, binding.name);
  lua_call(thread, 1, 1);

  if (binding.type) AddInheritedMembers(thread, *binding.type, MemberKind::Function);
  // Needed besides the inherited members, because by_type leads only to the first name of a type.
  // A second name, or a module without a type, gets its own functions here. Constructors are not
  // inherited, so a derived class has no "New" unless it binds one.
  AddMembers(thread, binding, MemberKind::Function);
  AddMembers(thread, binding, MemberKind::Constructor);
  for (const auto& [name, value] : binding.constants) {
    Stack(thread).Write(value);
    lua_setfield(thread, -2, name.c_str());
  }
  if (binding.type) {
    for (const auto& [name, number] : binding.type->enumerators) {
      lua_pushnumber(thread, static_cast<double>(number));
      lua_setfield(thread, -2, name.c_str());
    }
    PushRegistry(thread, kClasses);
    // Fills the one table both ways: class table to type, then type to class table. The insert
    // swaps key and value for the second.
    for (const bool class_is_key : {true, false}) {
      lua_pushvalue(thread, -2);
      lua_pushlightuserdata(thread, const_cast<TypeInfo*>(binding.type));
      if (!class_is_key) lua_insert(thread, -2);
      lua_rawset(thread, -3);
    }
    lua_pop(thread, 1);
  }

  PushBuiltin(thread, "add_static_properties");
  // Moves the function below the class table, which becomes its first argument. The name, the
  // getters and the setters make up the four, and the call leaves the stack as it was on entry.
  lua_insert(thread, -2);
  PushText(thread, binding.name);
  for (const MemberKind kind : {MemberKind::StaticGetter, MemberKind::StaticSetter}) {
    lua_newtable(thread);
    if (binding.type) AddInheritedMembers(thread, *binding.type, kind);
    AddMembers(thread, binding, kind);
  }
  lua_call(thread, 4, 0);
}

}  // namespace

ClassBinding& detail::BindClass(std::string_view name, const TypeInfo* type) {
  ClassBinding& binding = TheBindings().by_name[std::string(name)];
  // A name first used without a type may gain one later, but cannot change from one type to
  // another.
  if (type && binding.type && binding.type != type) throw Error("two classes are bound as {}", name);
  binding.name = name;
  if (type) TheBindings().by_type.try_emplace(binding.type = type, &binding);
  return binding;
}

void detail::AddMember(ClassBinding& owner, MemberKind kind, std::string_view name,
                       const Overload& overload) {
  for (Member& member : owner.members) {
    // A removed member is passed over, so binding its name again starts a fresh record instead of
    // adding an overload to the old one.
    if (member.kind == kind && member.name == name && !member.removed)
      return member.overloads.push_back(overload);
  }
  const std::string full_name =
      owner.name.empty() ? std::string(name) : fmt::format("{}.{}", owner.name, name);
  Member& member = owner.members.emplace_back(kind, std::string(name), full_name, std::vector{overload});
  // Set only once the member is in the list, as it needs the final address.
  member.direct = {overload.function, &member};
}

void detail::RemoveMember(ClassBinding& owner, std::string_view name) {
  // Marks every kind under that name, so a property loses its getter and setter together. Tables
  // already built keep their closures.
  for (Member& member : owner.members) member.removed |= member.name == name;
}

void detail::AddField(ClassBinding& owner, const Field& field, bool writable) {
  // Never freed, as an Overload's function must last as long as the process. Getter and setter
  // share it.
  const auto* target = new BoundField{owner.type, field};
  AddMember(owner, MemberKind::Getter, field.name, {GetField, target, {}, true});
  if (writable) AddMember(owner, MemberKind::Setter, field.name, {SetField, target, {}, true});
}

void detail::AddStaticField(ClassBinding& owner, std::string_view name, AnyValue value, bool writable) {
  static const AnyRef kLivesForever;
  const auto get = [value](Stack& stack) { return stack.Write(value, &kLivesForever), 1; };
  // The new value is argument 1, as a static has no object before it. The comma gives the number
  // of results, here 0.
  const auto set = [value](Stack& stack) { return stack.Read(1, value), 0; };
  AddMember(owner, MemberKind::StaticGetter, name, OverloadOf<void>(get));
  if (writable) AddMember(owner, MemberKind::StaticSetter, name, OverloadOf<void>(set));
}

void detail::PushMemberError(lua_State* thread, const DirectMember& member, const std::exception& error) {
  lua::PushMemberError(thread, *static_cast<const Member*>(member.member), error);
}

int detail::CallMember(lua_State* thread, const DirectMember& member) {
  return lua::CallMember(thread, *static_cast<const Member*>(member.member));
}

void detail::AddConstant(ClassBinding& owner, std::string_view name, AnyValue value) {
  owner.constants.emplace_back(name, value);
}

void PushMetatable(lua_State* thread, const TypeInfo& type) {
  PushRegistry(thread, kMetatables);
  lua_pushlightuserdata(thread, const_cast<TypeInfo*>(&type));
  lua_rawget(thread, -2);
  // Each state keeps one metatable per type, keyed by the type's address.
  if (!lua_isnil(thread, -1)) return lua_remove(thread, -2);
  lua_pop(thread, 1);

  // This can run deep inside another call, so room is made for the tables and nested pushes below.
  luaL_checkstack(thread, LUA_MINSTACK, "making a class");
  PushBuiltin(thread, "make_metatable");
  PushText(thread, ScriptNameOf(type));
  // The order is that of make_metatable's arguments: name, functions, getters, setters and
  // finaliser, five in all.
  for (const MemberKind kind : {MemberKind::Function, MemberKind::Getter, MemberKind::Setter}) {
    lua_newtable(thread);
    AddInheritedMembers(thread, type, kind);
  }
  lua_pushlightuserdata(thread, &Runtime::Of(thread));
  lua_pushcclosure(thread, ReleaseObject, 1);
  lua_call(thread, 5, 1);
  if (type.container) DescribeContainer(thread, *type.container);

  lua_pushlightuserdata(thread, const_cast<TypeInfo*>(&type));
  lua_pushvalue(thread, -2);
  // Stored only when complete, so an error raised while building leaves no half-made metatable to
  // be found next time.
  lua_rawset(thread, -4);
  lua_remove(thread, -2);
}

void OpenClasses(lua_State* thread) {
  for (const auto& [name, binding] : TheBindings().by_name) OpenClass(thread, binding);
}

}  // namespace qx::lua
