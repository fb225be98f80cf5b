/*
 * Measures 10,000 method calls from a Lua loop into C++, once through the engine's binder and once
 * through the plain Lua API. Both run kLoop on a Counter, and the loop is compiled before the
 * clock starts.
 */
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "engine/lua/binder.h"
#include "engine/lua/state.h"

namespace qx {
namespace {

struct Counter {
  double Add(double amount) { return total += amount; }
  double total = 0;
};

constexpr int kCalls = 10000;
constexpr const char* kLoop = "return function(counter, calls) for i = 1, calls do counter:Add(i) end end";

void Ours(benchmark::State& state) {
  // Static, because the library may enter this function several times in a process, and the class
  // is bound only the first time.
  [[maybe_unused]] static const auto bound =
      lua::Class<Counter>("Counter").Method("Add", &Counter::Add).Field("total", &Counter::total);
  lua::State scripts;
  const lua::Value loop = scripts.Run(kLoop);
  const auto counter = std::make_shared<Counter>();
  for (auto _ : state) loop.Call(counter, kCalls);
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(Ours)->Name("ScriptCall/ours");

// The usual hand-written binding: a checked userdata whose metatable holds a C function.
void Floor(benchmark::State& state) {
  lua_State* thread = luaL_newstate();
  luaL_openlibs(thread);
  luaL_loadstring(thread, kLoop);
  lua_call(thread, 0, 1);
  // The loop function is at stack index 1 and this userdata at 2. Setting the metatable pops it
  // again, so the measured loop finds both there.
  new (lua_newuserdata(thread, sizeof(Counter))) Counter;
  luaL_newmetatable(thread, "Counter");
  lua_pushvalue(thread, -1);
  lua_setfield(thread, -2, "__index");
  const lua_CFunction add = [](lua_State* caller) {
    lua_pushnumber(
        caller,
        static_cast<Counter*>(luaL_checkudata(caller, 1, "Counter"))->Add(luaL_checknumber(caller, 2)));
    return 1;
  };
  lua_pushcfunction(thread, add);
  lua_setfield(thread, -2, "Add");
  lua_setmetatable(thread, -2);

  for (auto _ : state) {
    lua_pushvalue(thread, 1);
    lua_pushvalue(thread, 2);
    lua_pushinteger(thread, kCalls);
    lua_call(thread, 2, 0);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  lua_close(thread);
}
BENCHMARK(Floor)->Name("ScriptCall/floor");

}  // namespace
}  // namespace qx
