#pragma once

#include "protocol/message.h"

// The constant tables that the accessors work from. qxmessages writes them.
namespace qx {

struct MessageField {
  uint32_t key;
  uint16_t offset, flag_offset;
  const ValueType* type;
  const char* name;
};

#define QX_MESSAGE_FIELD(Class, field, key) \
  { key, offsetof(Class, field), offsetof(Class, field##_valid), &kValueType<decltype(Class::field)>, #field }

struct MessageClass {
  template <class T>
  static constexpr MessageClass Of(const char* full_name, std::span<const MessageField> fields) {
    return {full_name, fields, &typeid(T), []() -> std::shared_ptr<void> { return std::make_shared<T>(); }};
  }

  // Null for a key that is not one of its own.
  const MessageField* Find(uint32_t key) const {
    for (const MessageField& field : fields) {
      if (field.key == key) return &field;
    }
    return nullptr;
  }

  const char* full_name;
  std::span<const MessageField> fields;
  const std::type_info* id;
  // An object's address is also that of its Message, which is its only base.
  std::shared_ptr<void> (*create)();
};

// The classes that scripts see.
std::span<const MessageClass* const> PublishedMessageClasses();

}  // namespace qx
