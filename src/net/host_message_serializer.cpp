/*
 * Encodes and decodes protobuf messages by their pair of command numbers. Register fills a table
 * from pair to prototype, and Deserialize makes new messages from it. The table has no lock, so
 * registration must be over before other threads decode. Serialize needs no table: it writes into
 * a buffer of the calling thread, after filling in required fields on a copy if some are missing.
 */
#include "net/host_message_serializer.h"

#include <google/protobuf/message.h>

#include "engine/base/error.h"
#include "engine/base/ordered_map.h"
#include "net/transport/packet.h"

namespace qx {
namespace {

using google::protobuf::FieldDescriptor;

// Allocated once and never freed, so it stays usable while other statics are destroyed at exit. It
// points to the prototypes without owning them.
auto& Decoders() {
  static auto& decoders = *new std::unordered_map<int, const HostMessage*>;
  return decoders;
}

// Writing even a zero marks the field as present, which is the aim. Each setter must match the
// field's type, as reflection does not convert.
void SetToDefault(HostMessage& message, const FieldDescriptor* field) {
  const google::protobuf::Reflection& access = *message.GetReflection();
  // clang-format off
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return access.SetInt32(&message, field, 0);
    case FieldDescriptor::CPPTYPE_INT64: return access.SetInt64(&message, field, 0);
    case FieldDescriptor::CPPTYPE_UINT32: return access.SetUInt32(&message, field, 0);
    case FieldDescriptor::CPPTYPE_UINT64: return access.SetUInt64(&message, field, 0);
    case FieldDescriptor::CPPTYPE_FLOAT: return access.SetFloat(&message, field, 0);
    case FieldDescriptor::CPPTYPE_DOUBLE: return access.SetDouble(&message, field, 0);
    case FieldDescriptor::CPPTYPE_BOOL: return access.SetBool(&message, field, false);
    // Zero need not be a value of the enum, so its declared default is used.
    case FieldDescriptor::CPPTYPE_ENUM: return access.SetEnum(&message, field, field->default_value_enum());
    case FieldDescriptor::CPPTYPE_STRING: return access.SetString(&message, field, "");
    case FieldDescriptor::CPPTYPE_MESSAGE: return void(access.MutableMessage(&message, field));
  }
  // clang-format on
}

// The server refuses a body that lacks a required field.
void FillRequiredFields(HostMessage& message) {
  const google::protobuf::Reflection& access = *message.GetReflection();
  for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
    const FieldDescriptor* field = message.GetDescriptor()->field(i);
    // Comes before the descent below, so that a submessage created here gets its own required
    // fields as well.
    if (field->is_required() && !access.HasField(message, field)) SetToDefault(message, field);
    if (!field->message_type()) continue;
    if (field->is_repeated()) {
      for (int item = 0; item < access.FieldSize(message, field); ++item)
        FillRequiredFields(*access.MutableRepeatedMessage(&message, field, item));
    } else if (access.HasField(message, field)) {
      // An optional submessage that is absent stays absent; asking for it as mutable would create
      // it.
      FillRequiredFields(*access.MutableMessage(&message, field));
    }
  }
}

}  // namespace

void HostMessageSerializer::Register(int id, const HostMessage& prototype) {
  // Undoes GetID for the text: the pair (5, 18) is stored as 1298, and 1298 >> 8 is 5 while 1298 &
  // 0xFF is 18.
  if (!Decoders().emplace(id, &prototype).second)
    throw Error("({}, {}) has a decoder already", id >> 8, id & 0xFF);
}

bool HostMessageSerializer::Deserialize(int cmd_type, int cmd_id, ByteView body,
                                        std::shared_ptr<HostMessage>& result) {
  const auto* prototype = FindValue(Decoders(), GetID(cmd_type, cmd_id));
  // Leaves before the caller's result is touched.
  if (!prototype || body.empty()) return false;
  const HostMessage* held = result.get();
  // An object of exactly the right class is parsed into again, which saves an allocation but
  // changes it for whoever else shares it.
  if (!held || typeid(*held) != typeid(**prototype)) result.reset((*prototype)->New());
  if (!result->ParsePartialFromArray(body.data(), static_cast<int>(body.size())))
    throw Error("malformed {}", result->GetTypeName());
  return true;
}

std::span<uint8_t> HostMessageSerializer::Serialize(int cmd_type, int cmd_id, const HostMessage& message) {
  if (!message.IsInitialized()) {
    // The caller's message is const, so the gaps are filled in a copy. The copy is then complete,
    // and the second call goes straight on to the writing.
    const std::unique_ptr<HostMessage> whole(message.New());
    whole->CopyFrom(message);
    FillRequiredFields(*whole);
    return Serialize(cmd_type, cmd_id, *whole);
  }
  // One for each thread that sends, made on its first send.
  thread_local Bytes buffer(kMaxPacketLength);
  // ByteSizeLong also caches the sizes that the write below relies on, so the message must not
  // change between the two.
  const std::span<uint8_t> packet = StartPacket(buffer, cmd_type, cmd_id, message.ByteSizeLong());
  message.SerializeWithCachedSizesToArray(packet.data() + kPacketHeadLength);
  return packet;
}

}  // namespace qx
