#include "protocol/message.h"

#include <algorithm>
#include <bit>

#include "engine/base/error.h"
#include "protocol/conversion.h"
#include "protocol/message_class.h"

namespace qx {
namespace {

// Every element takes at least a byte on the wire, so no packet of 64 KiB has more. It keeps a script's slip
// from taking much memory.
constexpr int kMaxArrayLength = 1 << 16;
// No field has it.
constexpr uint32_t kUnknownKey = 0;

// The description of the vector behind an array field; null for any other field.
const ValueType* VectorTypeOf(const MessageField& field) {
  return field.type->kind == ValueKind::Shared ? field.type->type().container : nullptr;
}

bool IsNone(const MessageValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace

FieldIndex::FieldIndex(std::span<const MessageField> fields) : fields_(fields) {
  // Twice as many slots as keys make a multiplier easy to find; a few more bits are a fallback that is never
  // needed for classes of a few dozen fields.
  const int least_bits = static_cast<int>(std::bit_width(std::max<size_t>(fields.size(), 1)));
  for (int bits = least_bits; bits <= 16; ++bits) {
    uint32_t multiplier = 0x9E3779B9;  // The first of a fixed sequence of odd numbers.
    for (int attempt = 0; attempt < 256; ++attempt, multiplier = multiplier * 0x2C1B3C6D + 0x297A2D38) {
      multiplier |= 1;
      std::vector<Slot> slots(size_t{1} << bits);
      const uint32_t shift = 32 - bits;
      const bool distinct = std::ranges::all_of(fields, [&](const MessageField& field) {
        Slot& slot = slots[(field.key * multiplier) >> shift];
        if (slot.field) return false;
        slot = {field.key, field.offset, field.flag_offset, field.type->kind,
                static_cast<uint16_t>(&field - fields.data() + 1)};
        return true;
      });
      if (distinct) {
        multiplier_ = multiplier;
        shift_ = shift;
        slots_ = std::move(slots);
        return;
      }
    }
  }
  throw Error("the keys of {} fields have no index", fields.size());
}

void Message::SetValue(uint32_t key, const MessageValue& value) {
  if (const MessageField* field = class_->Find(key)) SetValue(*field, value);
}

AnyValue Message::GetValue(uint32_t key) {
  const MessageField* field = class_->Find(key);
  return field ? GetValue(*field) : AnyValue();
}

void Message::NewArr(uint32_t key, int length) {
  if (const MessageField* field = class_->Find(key)) NewArr(*field, length);
}

int Message::GetArrLength(uint32_t key) {
  const MessageField* field = class_->Find(key);
  return field ? GetArrLength(*field) : 0;
}

void Message::SetArrValue(uint32_t key, int index, const MessageValue& value) {
  if (const MessageField* field = class_->Find(key)) SetArrValue(*field, index, value);
}

AnyValue Message::GetArrValue(uint32_t key, int index) {
  const MessageField* field = class_->Find(key);
  return field ? GetArrValue(*field, index) : AnyValue();
}

void Message::SetValue(const MessageField& field, const MessageValue& value) {
  if (IsNone(value)) return;
  *static_cast<bool*>(AddressOf(field.flag_offset)) = true;
  StoreConverted(value, {field.type, AddressOf(field.offset)});
}

AnyValue Message::GetValue(const MessageField& field) { return {field.type, AddressOf(field.offset)}; }

void Message::NewArr(const MessageField& field, int length) {
  const ValueType* vector = VectorTypeOf(field);
  if (!vector) return;
  if (length < 0 || length > kMaxArrayLength) throw Error("Arithmetic operation resulted in an overflow.");
  const std::shared_ptr<void> array = vector->Make();
  vector->resize(array.get(), length);
  field.type->set(AddressOf(field.offset), {array.get(), &vector->type(), array});
  *static_cast<bool*>(AddressOf(field.flag_offset)) = true;
}

AnyValue Message::ArrayAt(const MessageField& field) {
  const ValueType* vector = VectorTypeOf(field);
  void* array = vector && field.array ? field.array(AddressOf(field.offset)) : nullptr;
  return array ? AnyValue{vector, array} : AnyValue();
}

int Message::GetArrLength(const MessageField& field) {
  const auto [vector, array] = ArrayAt(field);
  return vector ? static_cast<int>(vector->size(array)) : 0;
}

void Message::SetArrValue(const MessageField& field, int index, const MessageValue& value) {
  const AnyValue element = GetArrValue(field, index);
  if (element.type && !IsNone(value)) StoreConverted(value, element);
}

AnyValue Message::GetArrValue(const MessageField& field, int index) {
  const auto [vector, array] = ArrayAt(field);
  if (!vector || static_cast<size_t>(index) >= vector->size(array)) return {};
  return {vector->element, vector->at(array, index)};
}

uint32_t NameKeyedMessage::KeyOf(std::string_view name) const {
  const MessageField* field = Class().Find(FieldKey(name));
  return field && field->name == name ? field->key : kUnknownKey;
}

}  // namespace qx
