#pragma once

#include <variant>

#include "engine/reflection/value_type.h"
#include "protocol/field_key.h"

namespace qx {

struct MessageClass;
struct MessageField;

// A repeated field: absent, or shared with whoever else holds it.
template <class Element>
using MessageArray = std::shared_ptr<std::vector<Element>>;

// What the accessors take: none, or anything that a script can pass. A host object is the caller's, who keeps
// it for the call.
struct ScriptObject {
  std::string text_form;  // Of a table or function.
};
using MessageValue = std::variant<std::monostate, bool, double, int64_t, uint64_t, std::string_view,
                                  const AnyRef*, ScriptObject>;

// Base of the classes that scripts encode and decode. Client code uses their fields directly; a script's
// codec uses these accessors, which ignore unknown keys, absent values and indexes out of range.
class Message {
 public:
  // Sets the field's flag and then converts the value. If that throws, the flag stays set.
  void SetValue(uint32_t key, const MessageValue& value);
  // The field in place, or no type for an unknown key.
  AnyValue GetValue(uint32_t key);

  void NewArr(uint32_t key, int length);
  int GetArrLength(uint32_t key);
  void SetArrValue(uint32_t key, int index, const MessageValue& value);
  AnyValue GetArrValue(uint32_t key, int index);

  // The same for a field of this message's own class, which the caller has found by its key.
  void SetValue(const MessageField& field, const MessageValue& value);
  AnyValue GetValue(const MessageField& field);
  void NewArr(const MessageField& field, int length);
  int GetArrLength(const MessageField& field);
  void SetArrValue(const MessageField& field, int index, const MessageValue& value);
  AnyValue GetArrValue(const MessageField& field, int index);

 protected:
  explicit Message(const MessageClass& type) : class_(&type) {}
  const MessageClass& Class() const { return *class_; }

 private:
  void* AddressOf(size_t offset) { return reinterpret_cast<char*>(this) + offset; }
  // The vector behind an array field; no type if there is none.
  AnyValue ArrayAt(const MessageField& field);

  const MessageClass* class_;
};

// An older generation, whose accessors take the field's name. None of its classes has an array.
class NameKeyedMessage : protected Message {
 public:
  void SetValue(std::string_view name, const MessageValue& value) { Message::SetValue(KeyOf(name), value); }
  AnyValue GetValue(std::string_view name) { return Message::GetValue(KeyOf(name)); }

  void NewArr(std::string_view, int) {}
  int GetArrLength(std::string_view) { return 0; }
  void SetArrValue(std::string_view, int, const MessageValue&) {}
  AnyValue GetArrValue(std::string_view, int) { return {}; }

 protected:
  using Message::Message;

 private:
  uint32_t KeyOf(std::string_view name) const;
};

}  // namespace qx
