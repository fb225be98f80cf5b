#pragma once

#include "protocol/message.h"

// The constant tables that the accessors work from. qxmessages writes them.
namespace qx {

struct MessageField {
  uint32_t key;
  uint16_t offset, flag_offset;
  uint16_t element_size;  // Of an array's element; 0 for a field that is no array.
  const ValueType* type;
  const char* name;
  // The vector that an array field holds, or null if it holds none; itself null for a field that is no
  // array. It reads the field in place, where the field's type would hand out a reference that shares it.
  void* (*array)(void* field);
};

template <class T>
constexpr uint16_t kElementSize = 0;
template <class Element>
constexpr uint16_t kElementSize<MessageArray<Element>> = sizeof(Element);

template <class T>
constexpr void* (*kArrayOf)(void*) = nullptr;
template <class Element>
constexpr void* (*kArrayOf<MessageArray<Element>>)(void*) =
    [](void* field) -> void* { return static_cast<MessageArray<Element>*>(field)->get(); };

#define QX_MESSAGE_FIELD(Class, field, key)                                                            \
  {                                                                                                    \
    key, offsetof(Class, field), offsetof(Class, field##_valid), kElementSize<decltype(Class::field)>, \
        &kValueType<decltype(Class::field)>, #field, kArrayOf<decltype(Class::field)>                  \
  }

struct MessageClass {
  template <class T>
  static constexpr MessageClass Of(const char* full_name, std::span<const MessageField> fields) {
    return {full_name, fields, &typeid(T), []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
            sizeof(T)};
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
  size_t size;  // Of an object.
};

// Finds a class's field by its key with one comparison, through a hash of the class's keys without
// collisions, chosen once: a multiplier whose product with each key has different top bits.
class FieldIndex {
 public:
  // What the accessors need first of a field, at hand where its key lands.
  struct Slot {
    uint32_t key;
    uint16_t offset, flag_offset;
    ValueKind kind;
    uint16_t field;  // One more than its index in the class; 0 where no key lands.
  };

  explicit FieldIndex(std::span<const MessageField> fields);

  // Null for a key that is not one of the class's own.
  const Slot* Find(uint32_t key) const {
    const Slot& slot = slots_[(key * multiplier_) >> shift_];
    return slot.key == key && slot.field ? &slot : nullptr;
  }
  const MessageField& FieldOf(const Slot& slot) const { return fields_[slot.field - 1]; }

 private:
  std::span<const MessageField> fields_;
  uint32_t multiplier_ = 0, shift_ = 31;
  std::vector<Slot> slots_;
};

// The classes that scripts see.
std::span<const MessageClass* const> PublishedMessageClasses();

}  // namespace qx
