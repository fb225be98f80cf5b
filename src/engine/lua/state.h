#pragma once

#include "engine/base/event.h"
#include "engine/lua/value.h"

namespace qx::lua {

// One script world, with the standard libraries, `cjson`, `lpeg`, `struct` and `pb`, the vector types, 64-bit
// integers, the waits for coroutines, and every class that has been bound.
class State {
 public:
  // Gives the text of a script by a name such as "main.lua" or "Network/NetworkProxy", or none.
  using Source = Callback<std::optional<std::string>(std::string_view name)>;

  explicit State(Source source = {});
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Its values and callbacks go inert at once. It may be destroyed by a call that one of its own scripts
  // made.
  ~State();
  // After any state has closed, when its values and callbacks are inert already.
  static Event<>& Closed();

  // All three throw ScriptError. `Run` gives the chunk's first result.
  Value Run(std::string_view code, std::string_view chunk_name = "chunk");
  void RunFile(std::string_view name);
  Value Require(std::string_view module);

  Value Globals() const;
  // A global by a name that may have dots; nil if any part is missing.
  Value Global(std::string_view name) const;
  // Any host value as a script value.
  template <class T>
  Value Wrap(T&& value) const {
    return Builtin("identity").Call<Value>(value);
  }

  // Resumes the coroutines whose wait for frames or seconds is over. The owner calls it once a frame.
  void Tick();

 private:
  Value Builtin(const char* name) const;

  std::shared_ptr<Runtime> runtime_;
};

}  // namespace qx::lua
