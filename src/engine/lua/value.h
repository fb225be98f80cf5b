#pragma once

#include "engine/reflection/value_type.h"

namespace qx::lua {

struct Runtime;

// An error that a script raised, on its way through the host. Making one raises the exception flag.
class ScriptError : public Error {
 public:
  explicit ScriptError(std::string_view message, std::string stack_trace = {});
  std::string StackTrace() const override { return stack_trace_; }

  // Process-wide: whether any script error has occurred since it was last lowered.
  static inline bool occurred = false;

 private:
  std::string stack_trace_;
};

enum class Type { Nil, Boolean, Number, Text, Table, Function, Int64, UInt64, Object, Other };

// Keeps any script value alive for the host: a function to call, a table to read, a context to hand back. It
// is nil once its state is closed. Main thread only.
class Value {
 public:
  Value() = default;

  Type GetType() const;
  explicit operator bool() const { return GetType() != Type::Nil; }
  bool operator==(const Value& other) const;

  // Calls it, protected; a script error throws ScriptError. Calling nil does nothing and gives a default
  // result, and so does a function that returns nil.
  template <class Result = void, class... Args>
  Result Call(Args&&... args) const {
    return CallDescribed<Result>([&](const auto& in, AnyValue out) { Invoke(in, out); }, args...);
  }
  void Invoke(std::span<const AnyValue> arguments, AnyValue result) const;

  // value[key], honouring metatables. Nil has no entries.
  template <class Result = Value, class Key>
  Result Get(const Key& key) const {
    return Builtin("index").Call<Result>(*this, key);
  }
  // The same without metatables, and nil unless this is a table.
  Value RawGet(int index) const;
  template <class Key, class Item>
  void Set(const Key& key, Item&& item) const {
    Builtin("assign").Call(*this, key, item);
  }
  // Throws if it does not convert. Nil gives a default T.
  template <class T>
  T As() const {
    return Builtin("identity").Call<T>(*this);
  }
  // What `tostring` gives.
  std::string ToText() const;
  // The table's own entries, in the order of `next`.
  std::vector<std::pair<Value, Value>> Entries() const;
  // The length of a table's sequence.
  int Length() const;

 private:
  friend struct Runtime;
  struct Slot;
  Value Builtin(const char* name) const;

  std::shared_ptr<const Slot> slot_;
};

}  // namespace qx::lua

template <>
struct qx::ValueTraits<qx::lua::Value> : qx::PlainTraits<qx::ValueKind::Script> {};
