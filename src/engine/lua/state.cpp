/*
 * Owns a Lua state's lifetime and is the gate through which the host runs code in it. The
 * constructor stores the runtime pointer and two C functions in the registry, which Protect
 * depends on, and then uses Protect to load the libraries and embedded scripts. Work passes from
 * Protect through lua_pcall to RunProtected, which turns C++ exceptions into Lua errors; AddTrace
 * adds a traceback, and Protect rethrows the outcome as a ScriptError. Closing waits until no such
 * call is in progress.
 */
#include <cstdio>

#include "engine/base/embedded.h"
#include "engine/base/text.h"
#include "engine/lua/runtime.h"

extern "C" int luaopen_cjson(lua_State*);
extern "C" int luaopen_lpeg(lua_State*);

namespace qx::lua {
namespace {

constexpr std::string_view kTraceHeading = "\nstack traceback:";
// Host and scripts calling each other without end would overflow the C stack, which Lua does not watch.
constexpr int kMaxNestedCalls = 100;

// Runs as the lua_pcall message handler, before the stack unwinds, so the traceback still sees the
// frames that failed. Level 1 leaves out this function itself.
int AddTrace(lua_State* thread) {
  if (!lua_isstring(thread, 1) && !luaL_callmeta(thread, 1, "__tostring")) {
    lua_pushfstring(thread, "(error object is a %s value)", luaL_typename(thread, 1));
  }
  // An error that has already passed through the host keeps its first, deepest trace.
  if (!Contains(TextAt(thread, -1), kTraceHeading))
    luaL_traceback(thread, thread, lua_tostring(thread, -1), 1);
  return 1;
}

int RunProtected(lua_State* thread) {
  const auto& work = *static_cast<FunctionRef<void(lua_State*)>*>(lua_touserdata(thread, 1));
  lua_settop(thread, 0);
  try {
    work(thread);
    return 0;
  } catch (const std::exception& error) {
    lua_pushstring(thread, error.what());
  }
  // Raised outside the catch block, so that the exception is already destroyed if lua_error leaves
  // by a long jump.
  return lua_error(thread);
}

void Compile(lua_State* thread, std::string_view code, std::string_view name) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (code.starts_with(kByteOrderMark)) code.remove_prefix(kByteOrderMark.size());
  // The leading @ makes Lua treat the name as a file name in messages and traces.
  if (luaL_loadbuffer(thread, code.data(), code.size(), fmt::format("@{}", name).c_str()) != 0)
    lua_error(thread);
}

// For "a.b" this asks the source for "a/b" and names the chunk "a/b.lua". The one result is either
// the compiled chunk or a text saying what was not found.
int SearchSource(lua_State* thread) {
  const std::string name = ReplaceAll(luaL_checkstring(thread, 1), ".", "/");
  if (const auto code = Runtime::Of(thread).source(name)) {
    Compile(thread, *code, name + ".lua");
  } else {
    lua_pushfstring(thread, "\n\tno script '%s'", name.c_str());
  }
  return 1;
}

int WriteLine(lua_State* thread) {
  const std::string line = fmt::format("{}\n", TextAt(thread, 1));
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int ReportError(lua_State* thread) {
  LogException(ScriptError(TextAt(thread, 1)));
  return 0;
}

// Sets the library both as a global and in _LOADED, so that require finds it without a search.
void OpenLibrary(lua_State* thread, const char* name, lua_CFunction open) {
  lua_getfield(thread, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(thread, open);
  lua_call(thread, 0, 1);
  lua_pushvalue(thread, -1);
  lua_setglobal(thread, name);
  lua_setfield(thread, -2, name);
  lua_pop(thread, 1);
}

void NewRegistryTable(lua_State* thread, int slot, bool weak_values) {
  lua_newtable(thread);
  if (weak_values) {
    lua_newtable(thread);
    lua_pushliteral(thread, "v");
    lua_setfield(thread, -2, "__mode");
    lua_setmetatable(thread, -2);
  }
  lua_rawseti(thread, LUA_REGISTRYINDEX, slot);
}

// Each embedded script gets the table of builtins, to take from and add to.
void RunEmbedded(lua_State* thread, std::string_view name) {
  Compile(thread, *EmbeddedFile(fmt::format("engine/lua/scripts/{}", name)), name);
  PushRegistry(thread, kBuiltins);
  lua_call(thread, 1, 0);
}

void OpenEverything(lua_State* thread) {
  luaL_openlibs(thread);
  OpenLibrary(thread, "cjson", luaopen_cjson);
  OpenLibrary(thread, "lpeg", luaopen_lpeg);
  OpenLibrary(thread, "struct", OpenStruct);
  OpenLibrary(thread, "pb", OpenProtocolBuffers);
  // These tables must exist before the steps below, which push kBuiltins and hand it to the
  // embedded scripts.
  for (const int slot : {kBuiltins, kMetatables, kClasses}) NewRegistryTable(thread, slot, false);
  for (const int slot : {kObjects, kInt64s}) NewRegistryTable(thread, slot, true);

  const luaL_Reg natives[] = {
      {"search_source", Checked<SearchSource>}, {"write_line", WriteLine}, {"report_error", ReportError}, {}};
  PushRegistry(thread, kBuiltins);
  luaL_register(thread, nullptr, natives);
  RunEmbedded(thread, "builtins.lua");
  RunEmbedded(thread, "waits.lua");
  RunEmbedded(thread, "vectors.lua");
  // The names must keep the order of ValueKind from Vector2 on, because PushCoordinates finds the
  // metatable by that offset: Color, the fifth name, lands in kVector2Metatable + 4.
  int slot = kVector2Metatable;
  for (const char* name :
       {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Vector2Int", "Vector3Int"}) {
    lua_getglobal(thread, name);
    lua_rawseti(thread, LUA_REGISTRYINDEX, slot++);
  }
  OpenInteger64(thread);
  OpenClasses(thread);
}

}  // namespace

Runtime& Runtime::Of(lua_State* thread) {
  PushRegistry(thread, kRuntime);
  auto* runtime = static_cast<Runtime*>(lua_touserdata(thread, -1));
  lua_pop(thread, 1);
  return *runtime;
}

// Nil, a missing argument or a closed runtime gives an empty Value. Otherwise the slot shares
// ownership of the runtime, so the Runtime object outlives its State for as long as a Value refers
// to it.
Value Runtime::Hold(lua_State* thread, int index) {
  Value value;
  if (lua_isnoneornil(thread, index) || !open) return value;
  const Type type = Stack(thread).TypeAt(index);
  // luaL_ref pops what it stores, so it is given a copy and the caller's stack stays as it was.
  lua_pushvalue(thread, index);
  value.slot_.reset(new Value::Slot{shared_from_this(), luaL_ref(thread, LUA_REGISTRYINDEX), type});
  return value;
}

void Runtime::Push(lua_State* thread, const Value& value) const {
  // A reference number means something only in its own state's registry, so a value of another
  // runtime becomes nil.
  if (!value || value.slot_->runtime.get() != this) return lua_pushnil(thread);
  PushRegistry(thread, value.slot_->reference);
}

Value Runtime::Builtin(const char* name) {
  // This works on the main stack outside Protect, so it makes its own room and pops both the table
  // and the field.
  lua_checkstack(main, LUA_MINSTACK);
  PushRegistry(main, kBuiltins);
  lua_getfield(main, -1, name);
  Value builtin = Hold(main, -1);
  lua_pop(main, 2);
  return builtin;
}

void Runtime::Protect(FunctionRef<void(lua_State*)> work) {
  if (calls_in_progress >= kMaxNestedCalls || !lua_checkstack(main, LUA_MINSTACK))
    throw ScriptError("stack overflow");
  // The work may drop the last other reference to this runtime, whose members are still used after
  // the call.
  const std::shared_ptr<Runtime> keep_alive = shared_from_this();
  const int top = lua_gettop(main);
  // Kept in the registry, since pushing a C function makes a closure each time.
  PushRegistry(main, kAddTrace);
  PushRegistry(main, kRunProtected);
  lua_pushlightuserdata(main, &work);

  ++calls_in_progress;
  // The handler lies at top + 1, RunProtected at top + 2 and its argument at top + 3.
  const bool failed = lua_pcall(main, 1, 0, top + 1) != 0;
  --calls_in_progress;
  // Copied before lua_settop drops the message from the stack.
  const std::string report(failed ? TextAt(main, -1) : "");
  lua_settop(main, top);
  // Completes a Close that was asked for during the work; in a nested call it does nothing yet,
  // and the outermost one closes the state.
  if (!open) Close();

  if (!failed) return;
  const size_t trace = report.find(kTraceHeading);
  // "x.lua:3: boom\nstack traceback:..." splits into "x.lua:3: boom" and "stack traceback:...",
  // the + 1 skipping the line break.
  throw ScriptError(report.substr(0, trace), trace == report.npos ? "" : report.substr(trace + 1));
}

void Runtime::Close() {
  open = false;
  // The pointer is cleared before lua_close runs, so a second Close finds nothing to do.
  if (calls_in_progress == 0 && main) lua_close(std::exchange(main, nullptr));
}

void PushError(lua_State* thread, std::string_view member, const std::exception& error) {
  const auto* ours = dynamic_cast<const Error*>(&error);
  const std::string trace = ours ? ours->StackTrace() : "";
  luaL_where(thread, 1);
  // The line break put back before a trace lets AddTrace recognise kTraceHeading and not add a
  // second one.
  PushText(thread, fmt::format("{}{}{}{}{}", member, member.empty() ? "" : ": ", error.what(),
                               trace.empty() ? "" : "\n", trace));
  lua_concat(thread, 2);
}

State::State(Source source) : runtime_(std::make_shared<Runtime>()) {
  lua_State* thread = runtime_->main = luaL_newstate();
  if (!thread) throw Error("no memory for a script state");
  runtime_->source = std::move(source);
  lua_pushlightuserdata(thread, runtime_.get());
  lua_rawseti(thread, LUA_REGISTRYINDEX, kRuntime);
  lua_pushcfunction(thread, AddTrace);
  lua_rawseti(thread, LUA_REGISTRYINDEX, kAddTrace);
  lua_pushcfunction(thread, RunProtected);
  lua_rawseti(thread, LUA_REGISTRYINDEX, kRunProtected);
  runtime_->Protect([](lua_State* main) { OpenEverything(main); });
}

State::~State() {
  runtime_->Close();
  Closed().FireGuarded();
}

Event<>& State::Closed() {
  static auto& closed = *new Event<>;  // A state may close during static destruction.
  return closed;
}

Value State::Run(std::string_view code, std::string_view chunk_name) {
  Value result;
  runtime_->Protect([&](lua_State* thread) {
    Compile(thread, code, chunk_name);
    // Exactly one result is asked for, so a chunk that returns nothing yields nil, and Run an
    // empty Value.
    lua_call(thread, 0, 1);
    result = Runtime::Of(thread).Hold(thread, -1);
  });
  return result;
}

void State::RunFile(std::string_view name) {
  const std::optional<std::string> code = runtime_->source(name);
  if (!code) throw ScriptError(fmt::format("cannot open {}: No such file or directory", name));
  Run(*code, name);
}

Value State::Require(std::string_view module) { return Global("require").Call<Value>(module); }

Value State::Builtin(const char* name) const { return runtime_->Builtin(name); }
Value State::Globals() const { return Builtin("globals"); }
Value State::Global(std::string_view name) const { return Builtin("find_global").Call<Value>(name); }

void State::Tick() {
  runtime_->Protect([](lua_State* thread) {
    PushRegistry(thread, kBuiltins);
    lua_getfield(thread, -1, "resume_waiting");
    lua_call(thread, 0, 0);
  });
}

}  // namespace qx::lua
