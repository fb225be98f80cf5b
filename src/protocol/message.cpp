#include "protocol/message.h"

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
const ValueType* VectorTypeOf(const MessageField* field) {
  return field && field->type->kind == ValueKind::Shared ? field->type->type().container : nullptr;
}

bool IsNone(const MessageValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace

void Message::SetValue(uint32_t key, const MessageValue& value) {
  const MessageField* field = class_->Find(key);
  if (!field || IsNone(value)) return;
  *static_cast<bool*>(AddressOf(field->flag_offset)) = true;
  StoreConverted(value, {field->type, AddressOf(field->offset)});
}

AnyValue Message::GetValue(uint32_t key) {
  const MessageField* field = class_->Find(key);
  return field ? AnyValue{field->type, AddressOf(field->offset)} : AnyValue();
}

void Message::NewArr(uint32_t key, int length) {
  const MessageField* field = class_->Find(key);
  const ValueType* vector = VectorTypeOf(field);
  if (!vector) return;
  if (length < 0 || length > kMaxArrayLength) throw Error("Arithmetic operation resulted in an overflow.");
  const std::shared_ptr<void> array = vector->Make();
  vector->resize(array.get(), length);
  field->type->set(AddressOf(field->offset), {array.get(), &vector->type(), array});
  *static_cast<bool*>(AddressOf(field->flag_offset)) = true;
}

AnyValue Message::ArrayAt(uint32_t key) {
  const MessageField* field = class_->Find(key);
  const ValueType* vector = VectorTypeOf(field);
  void* array = vector ? field->type->get(AddressOf(field->offset)).address : nullptr;
  return array ? AnyValue{vector, array} : AnyValue();
}

int Message::GetArrLength(uint32_t key) {
  const auto [vector, array] = ArrayAt(key);
  return vector ? static_cast<int>(vector->size(array)) : 0;
}

void Message::SetArrValue(uint32_t key, int index, const MessageValue& value) {
  const AnyValue element = GetArrValue(key, index);
  if (element.type && !IsNone(value)) StoreConverted(value, element);
}

AnyValue Message::GetArrValue(uint32_t key, int index) {
  const auto [vector, array] = ArrayAt(key);
  if (!vector || static_cast<size_t>(index) >= vector->size(array)) return {};
  return {vector->element, vector->at(array, index)};
}

uint32_t NameKeyedMessage::KeyOf(std::string_view name) const {
  const MessageField* field = Class().Find(FieldKey(name));
  return field && field->name == name ? field->key : kUnknownKey;
}

}  // namespace qx
