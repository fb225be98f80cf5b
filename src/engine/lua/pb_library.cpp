/*
 * Turns Lua tables into protocol buffer bytes and back by walking message descriptors with the
 * reflection interface. One Schema, held by a userdata that all the library's functions share as
 * an upvalue, keeps the loaded descriptors; a type has to be loaded before the other functions can
 * find it. Encoding recurses through Fill and Store, decoding through PushMessage and PushField,
 * and both pass values on the top of the Lua stack. Errors are thrown and become script errors in
 * Checked.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include "engine/lua/runtime.h"

// Protocol buffers for scripts, by a schema that they load at run time.
//   pb.load(bytes)           adds the files of a serialised FileDescriptorSet
//   pb.encode(name, table)   gives the bytes of the message with that full name
//   pb.decode(name, bytes)   gives a table; absent fields are nil, and repeated ones always a sequence
//   pb.fields(name)          gives {name, number, type, repeated, message} for each field, or nil
//   pb.enum(name)            gives the enumeration's numbers by name, or nil
namespace qx::lua {
namespace {

namespace proto = google::protobuf;
using proto::FieldDescriptor;

// A table that contains itself must end in an error.
constexpr int kMaxDepth = 64;

// The order of the members matters: the factory is built on the pool and uses its descriptors, so
// it has to be destroyed first, which being declared last ensures.
struct Schema {
  proto::DescriptorPool pool;
  proto::DynamicMessageFactory factory{&pool};
};

Schema& SchemaOf(lua_State* thread) {
  // Works only in functions registered with the schema's userdata as their first upvalue, as
  // OpenProtocolBuffers does. The userdata holds a pointer to the Schema, hence the two steps.
  return **static_cast<Schema**>(lua_touserdata(thread, lua_upvalueindex(1)));
}

std::unique_ptr<proto::Message> NewMessage(lua_State* thread) {
  const auto name = Stack(thread).Get<std::string>(1);
  const proto::Descriptor* type = SchemaOf(thread).pool.FindMessageTypeByName(name);
  if (!type) throw Error("unknown message {}", name);
  // The prototype stays with the factory, while the message made from it belongs to the caller and
  // must go before the schema does.
  return std::unique_ptr<proto::Message>(SchemaOf(thread).factory.GetPrototype(type)->New());
}

// Every scalar kind: its tag, its name in the reflection interface, and its C++ type.
#define QX_SCALAR_KINDS(X)    \
  X(INT32, Int32, int32_t)    \
  X(UINT32, UInt32, uint32_t) \
  X(INT64, Int64, int64_t)    \
  X(UINT64, UInt64, uint64_t) \
  X(FLOAT, Float, float)      \
  X(DOUBLE, Double, double) X(BOOL, Bool, bool) X(ENUM, EnumValue, int) X(STRING, String, std::string)

void Fill(Stack& stack, proto::Message& message, int depth);

// Sets the field, or adds to it, from the top of the stack.
void Store(Stack& stack, proto::Message& message, const FieldDescriptor* field, int depth) {
  const proto::Reflection& access = *message.GetReflection();
  // Each scalar kind expands to a case that converts the value at the top to the field's C++ type.
  // The value is left on the stack for Fill to pop. Enumerations are given by number.
  switch (field->cpp_type()) {
#define QX_STORE(Tag, Name, Host)                                                        \
  case FieldDescriptor::CPPTYPE_##Tag:                                                   \
    return field->is_repeated() ? access.Add##Name(&message, field, stack.Get<Host>(-1)) \
                                : access.Set##Name(&message, field, stack.Get<Host>(-1));
    QX_SCALAR_KINDS(QX_STORE)
    case FieldDescriptor::CPPTYPE_MESSAGE:
      // A repeated field gets a new message appended for each item, and a single one is filled in
      // place. Only this step goes a level deeper.
      return Fill(stack,
                  *(field->is_repeated() ? access.AddMessage(&message, field)
                                         : access.MutableMessage(&message, field)),
                  depth + 1);
  }
}

// Expects the table on top of the stack and leaves it there. The walk follows the schema's fields
// and not the table's keys, so a key that the schema does not know is ignored without an error.
void Fill(Stack& stack, proto::Message& message, int depth) {
  lua_State* thread = stack.Thread();
  if (!lua_istable(thread, -1)) throw Error("expected a table but found {}", luaL_typename(thread, -1));
  // The outermost table is at depth 0, so 65 levels pass and the next one fails.
  if (depth > kMaxDepth) throw Error("nested too deeply");
  // Each level keeps the field's value, and for a repeated field also the item, on the stack while
  // it recurses, which would outgrow the room that Lua grants a C function by default.
  luaL_checkstack(thread, LUA_MINSTACK, "encoding");
  const proto::Descriptor& type = *message.GetDescriptor();
  // The pop stands in the loop's header so that each `continue` below also removes the field's
  // value and brings the table back to the top.
  for (int i = 0; i < type.field_count(); ++i, lua_pop(thread, 1)) {
    const FieldDescriptor* field = type.field(i);
    lua_getfield(thread, -1, field->name().c_str());
    if (lua_isnil(thread, -1)) continue;
    try {
      if (!field->is_repeated()) {
        Store(stack, message, field, depth);
        continue;
      }
      if (!lua_istable(thread, -1)) throw Error("expected a sequence");
      for (int item = 1, count = static_cast<int>(lua_objlen(thread, -1)); item <= count;
           ++item, lua_pop(thread, 1)) {
        lua_rawgeti(thread, -1, item);
        Store(stack, message, field, depth);
      }
    } catch (const Error& error) {
      // Each level puts its field's name in front, so a fault in field `b` of a message in field
      // `a` reads "a: b: ..." and shows the path.
      throw Error("{}: {}", field->name(), error.what());
    }
  }
}

int PushMessage(Stack& stack, const proto::Message& message);

// Pushes one value. `item` counts from 0 and matters for repeated fields only.
int PushField(Stack& stack, const proto::Message& message, const FieldDescriptor* field, int item) {
  const proto::Reflection& access = *message.GetReflection();
  switch (field->cpp_type()) {
#define QX_PUSH(Tag, Name, Host)                                                            \
  case FieldDescriptor::CPPTYPE_##Tag:                                                      \
    return stack.Push(field->is_repeated() ? access.GetRepeated##Name(message, field, item) \
                                           : access.Get##Name(message, field));
    QX_SCALAR_KINDS(QX_PUSH)
    default:
      return PushMessage(stack, field->is_repeated() ? access.GetRepeatedMessage(message, field, item)
                                                     : access.GetMessage(message, field));
  }
}

// Needs no limit on depth like that of Fill, since a message owns its parts and cannot contain
// itself.
int PushMessage(Stack& stack, const proto::Message& message) {
  lua_State* thread = stack.Thread();
  luaL_checkstack(thread, LUA_MINSTACK, "decoding");
  const proto::Descriptor& type = *message.GetDescriptor();
  lua_newtable(thread);
  for (int i = 0; i < type.field_count(); ++i) {
    const FieldDescriptor* field = type.field(i);
    if (field->is_repeated()) {
      // Made even when there are no items, so that scripts can loop without a test for nil. A map
      // field counts as repeated too, and comes out as a sequence of tables with `key` and
      // `value`.
      lua_newtable(thread);
      for (int item = 0; item < message.GetReflection()->FieldSize(message, field); ++item) {
        PushField(stack, message, field, item);
        lua_rawseti(thread, -2, item + 1);
      }
    } else if (!field->has_presence() || message.GetReflection()->HasField(message, field)) {
      // A field without presence cannot tell unset from its default, so it is pushed regardless: a
      // plain proto3 int32 missing from the bytes arrives as 0.
      PushField(stack, message, field, 0);
    } else {
      // Nothing was pushed for this field, so the lua_setfield below must be skipped, or it would
      // take the message's table for the value.
      continue;
    }
    lua_setfield(thread, -2, field->name().c_str());
  }
  return 1;
}

// Runs as the userdata's __gc, once no function of the library holds it any longer.
int ReleaseSchema(lua_State* thread) {
  delete *static_cast<Schema**>(lua_touserdata(thread, 1));
  return 0;
}

int Load(lua_State* thread) {
  proto::FileDescriptorSet files;
  if (!files.ParseFromString(Stack(thread).Get<std::string>(1))) throw Error("the schema is malformed");
  // BuildFile needs a file's imports to be in the pool already, so the set must list them first.
  // If a file is refused, those before it stay loaded.
  for (const proto::FileDescriptorProto& file : files.file()) {
    if (!SchemaOf(thread).pool.BuildFile(file))
      throw Error("{} does not fit the schema loaded so far", file.name());
  }
  return 0;
}

int Encode(lua_State* thread) {
  Stack stack(thread);
  const std::unique_ptr<proto::Message> message = NewMessage(thread);
  // Puts the table on top, where Fill looks for it, whatever further arguments came. A missing one
  // becomes nil, which Fill reports.
  lua_settop(thread, 2);
  Fill(stack, *message, 0);
  // The partial form lets a message through although required fields are unset; Decode is as
  // lenient.
  return stack.Push(message->SerializePartialAsString());
}

int Decode(lua_State* thread) {
  Stack stack(thread);
  const std::unique_ptr<proto::Message> message = NewMessage(thread);
  if (!message->ParsePartialFromString(stack.Get<std::string>(2)))
    throw Error("malformed {}", message->GetTypeName());
  return PushMessage(stack, *message);
}

int Fields(lua_State* thread) {
  Stack stack(thread);
  const proto::Descriptor* type = SchemaOf(thread).pool.FindMessageTypeByName(stack.Get<std::string>(1));
  if (!type) return 0;
  // Expects the field's table on top, and leaves it there after storing the value in it.
  const auto set = [&](const char* key, const auto& value) {
    stack.Push(value), lua_setfield(thread, -2, key);
  };
  lua_newtable(thread);
  for (int i = 0; i < type->field_count(); ++i) {
    const FieldDescriptor& field = *type->field(i);
    lua_newtable(thread);
    set("name", field.name());
    set("number", field.number());
    set("type", field.type_name());
    set("repeated", field.is_repeated());
    if (field.message_type()) set("message", field.message_type()->full_name());
    lua_rawseti(thread, -2, i + 1);
  }
  return 1;
}

// Names that share a number each get an entry of their own.
int Enumeration(lua_State* thread) {
  const auto* type = SchemaOf(thread).pool.FindEnumTypeByName(Stack(thread).Get<std::string>(1));
  if (!type) return 0;
  lua_newtable(thread);
  for (int i = 0; i < type->value_count(); ++i) {
    lua_pushinteger(thread, type->value(i)->number());
    lua_setfield(thread, -2, type->value(i)->name().c_str());
  }
  return 1;
}

}  // namespace

int OpenProtocolBuffers(lua_State* thread) {
  lua_newtable(thread);
  *static_cast<Schema**>(lua_newuserdata(thread, sizeof(Schema*))) = new Schema;
  lua_newtable(thread);
  lua_pushcfunction(thread, ReleaseSchema);
  lua_setfield(thread, -2, "__gc");
  lua_setmetatable(thread, -2);

  const luaL_Reg functions[] = {{"load", Checked<Load>},        {"encode", Checked<Encode>},
                                {"decode", Checked<Decode>},    {"fields", Checked<Fields>},
                                {"enum", Checked<Enumeration>}, {}};
  // Gives every function the same userdata as its upvalue, so that what `load` adds is seen by the
  // others, and pops it, leaving the library's table as the result.
  luaL_setfuncs(thread, functions, 1);
  return 1;
}

}  // namespace qx::lua
