#pragma once

#include "engine/lua/value.h"

struct lua_State;

namespace qx::lua {

class Identities;

// The arguments and results of one call from a script. Arguments count from 1, and a method's object is the
// first.
class Stack {
 public:
  explicit Stack(lua_State* thread) : thread_(thread) {}

  int Count() const;
  Type TypeAt(int index) const;
  // What `type` calls it, and its address if it has one.
  std::pair<std::string_view, uintptr_t> Identify(int index) const;

  // Throws if the argument does not convert.
  template <class T>
  T Get(int index) const {
    T value{};
    Read(index, ValueOf(value));
    return value;
  }
  // A host object that must be there.
  template <class T>
  T& Object(int index) const {
    return *static_cast<T*>(ObjectAt(index, PointeeType<T>()()));
  }
  // Adds a result, and gives 1.
  template <class T>
  int Push(T&& value) {
    Write(ValueOf(Outgoing(value)));
    return 1;
  }

  void Read(int index, AnyValue into) const;
  // With `exactly`, numbers and texts do not stand in for each other or for 64-bit integers, nor nil for a
  // text.
  bool Fits(int index, const ValueType& type, bool exactly) const;
  void* ObjectAt(int index, const TypeInfo& type) const;
  // Null if the argument is no host object.
  const AnyRef* RefAt(int index) const;

  // Records and containers are copied, unless `holder` is the object that they lie in: then the script gets a
  // live reference, which lasts as long as the holder. A plain pointer is tied to the holder in the same way.
  void Write(AnyValue value, const AnyRef* holder = nullptr);
  void WriteObject(AnyRef object);
  // The same for an object that was made just now, for which no userdata can exist yet. `metatable` and
  // `objects` are the indexes of its class's metatable and of the table of objects' userdata, and
  // `identities` the state's, if the caller has them at hand; `objects` must be an absolute index or an
  // upvalue's, since it is read once the new userdata is on the stack.
  void WriteNewObject(AnyRef object, int metatable = 0, int objects = 0, Identities* identities = nullptr);

  lua_State* Thread() const { return thread_; }

 private:
  lua_State* thread_;
};

}  // namespace qx::lua
