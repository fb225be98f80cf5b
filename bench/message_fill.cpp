/*
 * Times a script that fills messages through the bindings against the same script on bare Lua C
 * functions. Script writes the source for both: Ours runs it in a lua::State, while Floor first
 * sets up globals with the names that the source looks up. Each keeps the function that the source
 * returns and calls it once an iteration, so compiling is not timed.
 */
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/message_fill.h"
#include "bench/own_process.h"
#include "engine/lua/state.h"
#include "protocol/items/building.script.h"
#include "protocol/message_class.h"

// A script fills 1,000 building pieces by key. Both sides run the same script and make the same number of
// calls.
namespace qx {
namespace {

std::string Script() {
  std::string keys;
  for (const MessageField& field : Network::Info::PROTO_BUILDING::PIECE_INFO::kClass.fields) {
    // The script stores plain numbers under these keys, so Shared fields stay out. The comma left
    // at the end is allowed in a Lua table.
    if (field.type->kind != ValueKind::Shared) keys += fmt::format("{}, ", field.key);
  }
  return fmt::format(R"(
    local keys, list_key, B = {{{}}}, {}, Network.Info.PROTO_BUILDING
    return function()
      local home = B.TSM_HOME_INFO.New()
      home:NewArr(list_key, 1000)
      for i = 0, 999 do
        local piece = B.PIECE_INFO.New()
        for k = 1, #keys do piece:SetValue(keys[k], i + k) end
        home:SetArrValue(list_key, i, piece)
      end
    end)",
                     keys, FieldKey("_piece_info"));
}

void Ours(benchmark::State& state) {
  lua::State scripts;
  const lua::Value fill = scripts.Run(Script());
  for (auto _ : state) fill.Call();
}

// The least that such calls can do: make a userdata, and store a number in one.
constexpr int kSlots = 32;

int PlainNew(lua_State* thread) {
  lua_newuserdata(thread, kSlots * sizeof(float));
  lua_pushvalue(thread, lua_upvalueindex(1));
  lua_setmetatable(thread, -2);
  return 1;
}

// Serves SetValue, NewArr and SetArrValue alike: the second argument picks the slot and the third
// is stored, so SetArrValue stores its index and ignores the piece. The remainder keeps keys
// inside the block: 35 lands in slot 3.
int PlainStore(lua_State* thread) {
  auto* slots = static_cast<float*>(lua_touserdata(thread, 1));
  slots[static_cast<uint32_t>(luaL_checknumber(thread, 2)) % kSlots] =
      static_cast<float>(luaL_checknumber(thread, 3));
  return 0;
}

void Floor(benchmark::State& state) {
  const std::unique_ptr<lua_State, void (*)(lua_State*)> owner(luaL_newstate(), lua_close);
  lua_State* thread = owner.get();
  luaL_openlibs(thread);
  lua_newtable(thread);
  lua_pushvalue(thread, -1);
  lua_setglobal(thread, "metatable");
  lua_pushcclosure(thread, PlainNew, 1);
  lua_setglobal(thread, "New");
  lua_register(thread, "Store", PlainStore);
  const std::string script = R"(
    metatable.__index = {SetValue = Store, NewArr = Store, SetArrValue = Store}
    Network = {Info = {PROTO_BUILDING = {TSM_HOME_INFO = {New = New}, PIECE_INFO = {New = New}}}})" +
                             Script();
  if (luaL_dostring(thread, script.c_str())) return state.SkipWithError(lua_tostring(thread, -1));
  for (auto _ : state) {
    // The call pops the function, so a copy is called and the original stays on top.
    lua_pushvalue(thread, -1);
    lua_call(thread, 0, 0);
  }
}

}  // namespace

void RegisterMessageFillBenchmarks() {
  constexpr int kFills = 1000;
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
  } benchmarks[] = {{"MessageFill/ours", Ours}, {"MessageFill/floor", Floor}};
  for (const auto& [name, run] : benchmarks) {
    benchmark::internal::Benchmark* benchmark =
        IsOwnProcess()
            ? benchmark::RegisterBenchmark(name, run)
            : benchmark::RegisterBenchmark(name, RunInOwnProcess, std::string(name))->UseManualTime();
    // A fixed count adds a suffix to the name, as in MessageFill/ours/iterations:1000, which gives
    // the child's filter the slash it expects after the name.
    benchmark->Unit(benchmark::kMicrosecond)->Iterations(kFills);
  }
}

}  // namespace qx
