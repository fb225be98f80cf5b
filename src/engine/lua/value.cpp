/*
 * Carries out what the host does with script values. A Value shares a slot that names a registry
 * reference and its runtime, and GetType reports nil once that runtime is closed, so the other
 * methods test for nil before they touch Lua. Most operations fetch a helper with Builtin and call
 * it through Invoke, while Entries walks the table itself.
 */
#include "engine/lua/runtime.h"

namespace qx::lua {

// The message goes in as an argument, so braces in a script's text are not read as a format.
ScriptError::ScriptError(std::string_view message, std::string stack_trace)
    : Error("{}", message), stack_trace_(std::move(stack_trace)) {
  occurred = true;
}

Value::Slot::~Slot() {
  // Once the runtime has closed, the reference is no longer given back to the registry.
  if (runtime->open) luaL_unref(runtime->main, LUA_REGISTRYINDEX, reference);
}

Type Value::GetType() const { return slot_ && slot_->runtime->open ? slot_->type : Type::Nil; }

bool Value::operator==(const Value& other) const {
  // Two nils are equal, even when they come from different or closed states.
  if (!*this || !other) return !*this && !other;
  return slot_->runtime == other.slot_->runtime && Builtin("same").Call<bool>(*this, other);
}

// For nil this gives nil, and Invoke on nil returns at once. That is why Get and As need no check
// of their own.
Value Value::Builtin(const char* name) const { return *this ? slot_->runtime->Builtin(name) : Value(); }

void Value::Invoke(std::span<const AnyValue> arguments, AnyValue result) const {
  if (!*this) return;
  Runtime& runtime = *slot_->runtime;
  runtime.Protect([&](lua_State* thread) {
    luaL_checkstack(thread, static_cast<int>(arguments.size()) + LUA_MINSTACK, "too many arguments");
    Stack stack(thread);
    runtime.Push(thread, *this);
    for (const AnyValue& argument : arguments) stack.Write(argument);
    lua_call(thread, static_cast<int>(arguments.size()), 1);
    // A nil result leaves the caller's `result` untouched.
    if (result.type && !lua_isnil(thread, -1)) stack.Read(-1, result);
  });
}

std::string Value::ToText() const { return *this ? Builtin("text").Call<std::string>(*this) : "nil"; }

std::vector<std::pair<Value, Value>> Value::Entries() const {
  std::vector<std::pair<Value, Value>> entries;
  if (GetType() != Type::Table) return entries;
  Runtime& runtime = *slot_->runtime;
  runtime.Protect([&](lua_State* thread) {
    runtime.Push(thread, *this);
    // lua_next needs the previous key on top of the stack, so each round pops only the value.
    for (lua_pushnil(thread); lua_next(thread, -2); lua_pop(thread, 1)) {
      entries.emplace_back(runtime.Hold(thread, -2), runtime.Hold(thread, -1));
    }
  });
  return entries;
}

Value Value::RawGet(int index) const {
  return GetType() == Type::Table ? Builtin("raw_index").Call<Value>(*this, index) : Value();
}

int Value::Length() const { return GetType() == Type::Table ? Builtin("length").Call<int>(*this) : 0; }

}  // namespace qx::lua
