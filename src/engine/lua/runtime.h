#pragma once

#include <lua.hpp>

#include "engine/lua/binder.h"
#include "engine/lua/identities.h"
#include "engine/lua/state.h"

// What this folder's files share. Nothing outside it includes this header.
namespace qx::lua {

// The interpreter behind a State. Values and running calls share it, so it outlives a State that one of its
// own scripts destroys.
struct Runtime : std::enable_shared_from_this<Runtime> {
  static Runtime& Of(lua_State* thread);

  Value Hold(lua_State* thread, int index);
  // Nil for a value of another state.
  void Push(lua_State* thread, const Value& value) const;
  Value Builtin(const char* name);

  // Runs `work` on the main thread's stack, which is restored afterwards. A script error throws ScriptError.
  void Protect(FunctionRef<void(lua_State*)> work);
  void Close();

  lua_State* main = nullptr;
  bool open = true;
  int calls_in_progress = 0;
  State::Source source;
  // The slots of kObjects that hold host objects' userdata.
  Identities identities;
  // Host memory held by new userdata that the collector has not yet worked for, in bytes.
  size_t host_bytes_unpaid = 0;
};

struct Value::Slot {
  ~Slot();
  std::shared_ptr<Runtime> runtime;
  int reference;
  Type type;
};

// What each state keeps under fixed numbers in its registry.
enum RegistrySlot {
  kRuntime = -1000,
  kAddTrace,
  kRunProtected,
  kBuiltins,
  kObjects,     // Weak: the userdata of host objects, at the slots that Runtime::identities gives.
  kMetatables,  // A TypeInfo's address to the metatable of its objects.
  kClasses,     // A class table to its TypeInfo's address, and back.
  kInt64s,      // Weak: the bytes of a 64-bit integer to its userdata.
  kInt64Metatable,
  kUInt64Metatable,
  kVector2Metatable,  // The other coordinate kinds follow in the order of ValueKind.
};
inline void PushRegistry(lua_State* thread, int slot) { lua_rawgeti(thread, LUA_REGISTRYINDEX, slot); }

// Host memory that a userdata on the stack has just been given, and lets go of when it goes. The collector
// works for it as it works for memory of its own, which it would otherwise not know of: it counts the small
// userdata alone, and would let much larger memory of dropped objects pile up between its cycles.
void HoldHostMemory(lua_State* thread, Runtime& runtime, size_t bytes);

// The userdata of a host object.
struct Box {
  static constexpr uint64_t kMagic = 0x71786F626A656374;
  uint64_t magic = kMagic;
  AnyRef ref;
};

// The box at `index`, or null if the value there is none.
inline const Box* BoxAt(lua_State* thread, int index) {
  const auto* box = static_cast<const Box*>(lua_touserdata(thread, index));
  return box && lua_objlen(thread, index) == sizeof(Box) && box->magic == Box::kMagic ? box : nullptr;
}

// Called as `box` goes: its object's address no longer leads to it in the state's `identities`.
void ForgetObject(const Box& box, Identities& identities);

// The userdata of a 64-bit integer.
struct Integer64 {
  static constexpr uint32_t kSigned = 0x71786936, kUnsigned = 0x71787536;
  uint64_t bits;
  uint32_t magic;
};
const Integer64* Integer64At(lua_State* thread, int index);
void PushInteger64(lua_State* thread, uint64_t bits, bool is_signed);
// From a 64-bit integer of either kind, a number that is in range, or a decimal text.
std::optional<uint64_t> ToInteger64(lua_State* thread, int index, bool is_signed);

inline std::string_view TextAt(lua_State* thread, int index) {
  size_t size = 0;
  const char* text = lua_tolstring(thread, index, &size);
  return {text, size};
}
inline void PushText(lua_State* thread, std::string_view text) {
  lua_pushlstring(thread, text.data(), text.size());
}

// Pushes the script error for an exception, naming the member. The caller raises it once it has left the
// catch block.
void PushError(lua_State* thread, std::string_view member, const std::exception& error);
template <int (*Function)(lua_State*)>
int Checked(lua_State* thread) {
  try {
    return Function(thread);
  } catch (const std::exception& error) {
    lua_Debug call;
    const bool named = lua_getstack(thread, 0, &call) && lua_getinfo(thread, "n", &call) && call.name;
    PushError(thread, named ? call.name : "?", error);
  }
  return lua_error(thread);
}

void PushMetatable(lua_State* thread, const TypeInfo& type);
// Fills the metatable on top of the stack for a list, map or event.
void DescribeContainer(lua_State* thread, const ValueType& container);

void OpenClasses(lua_State* thread);
void OpenInteger64(lua_State* thread);
int OpenStruct(lua_State* thread);
int OpenProtocolBuffers(lua_State* thread);

}  // namespace qx::lua
