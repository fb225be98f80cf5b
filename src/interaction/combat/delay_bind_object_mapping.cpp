/*
 * Hands out random keys and maps them to objects through handles, so the map does not keep an
 * object alive and Find gives null once it is destroyed.
 */
#include "interaction/combat/delay_bind_object_mapping.h"

#include <cstring>

#include "engine/base/crypto.h"

namespace qx {

uint64_t DelayBindObjectMapping::NewKey() {
  const Bytes random = SecureRandomBytes(KeyBuffer.size());
  std::memcpy(KeyBuffer.data(), random.data(), KeyBuffer.size());
  // A version 4 GUID, laid out with its first three fields little-endian.
  KeyBuffer[7] = static_cast<uint8_t>((KeyBuffer[7] & 0x0F) | 0x40);
  KeyBuffer[8] = static_cast<uint8_t>((KeyBuffer[8] & 0x3F) | 0x80);
  uint64_t key = 0;
  // The highest byte is taken first, so byte 0 ends up lowest: bytes 01 02 followed by zeros would
  // read as 0x0201. Byte 8 is not part of the key.
  for (int i = 7; i >= 0; --i) key = key << 8 | KeyBuffer[i];
  return key;
}

uint64_t DelayBindObjectMapping::GetKey() {
  for (int draw = 0; draw < 5; ++draw) {
    const uint64_t key = NewKey();
    if (key != 0 && !Contains(key)) return key;
  }
  return 0;
}

void DelayBindObjectMapping::Add(uint64_t key, IDelayBindObject* delayBindObj) {
  if (!delayBindObj || Contains(key)) return;
  // Assigning matters here: a key whose object was destroyed still has an entry, which a plain
  // insert would leave in place.
  DelayBindObjectList.insert_or_assign(key, Handle<IDelayBindObject>(delayBindObj));
}

IDelayBindObject* DelayBindObjectMapping::Find(uint64_t key) {
  const auto found = DelayBindObjectList.find(key);
  return found == DelayBindObjectList.end() ? nullptr : found->second.Get();
}

std::string DelayBindObjectMapping::Prebind(uint64_t key) {
  IDelayBindObject* found = Find(key);
  return found ? found->Prebind() : std::string();
}

}  // namespace qx
