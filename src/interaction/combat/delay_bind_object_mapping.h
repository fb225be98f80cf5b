#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/base/handle.h"

namespace qx {

// Something that the scripts may later take the place of with an object of their own.
class IDelayBindObject {
 public:
  virtual ~IDelayBindObject() = default;
  // Steps aside, and gives the resource path of what it was.
  virtual std::string Prebind() = 0;
};

// The objects that wait for the scripts, by a random 64-bit key. An entry whose object has been destroyed
// counts as absent.
class DelayBindObjectMapping {
 public:
  // Up to five draws of NewKey; the first that is not in use, or 0 if all were.
  static uint64_t GetKey();
  // A random GUID's first eight bytes, read as a little-endian number.
  static uint64_t NewKey();
  // An entry that is there already stays.
  static void Add(uint64_t key, IDelayBindObject* delayBindObj);
  static void Remove(uint64_t key) { DelayBindObjectList.erase(key); }
  // Empty for a key that is not in use.
  static std::string Prebind(uint64_t key);
  static void Clear() { DelayBindObjectList.clear(); }
  static bool Contains(uint64_t key) { return Find(key) != nullptr; }

 private:
  static IDelayBindObject* Find(uint64_t key);

  static inline std::unordered_map<uint64_t, Handle<IDelayBindObject>> DelayBindObjectList;
  static inline std::array<uint8_t, 16> KeyBuffer{};
};

}  // namespace qx
