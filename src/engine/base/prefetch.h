#pragma once

#include <cstddef>

namespace qx {

// Asks the processor to start bringing `bytes` from `address` into its cache, for a loop that reaches them
// a few steps on. Objects that lie all over the heap then arrive side by side instead of one after another.
// A null address, as an empty slot gives, asks for nothing.
inline void Prefetch(const void* address, size_t bytes = 1) {
  if (!address) return;
  const auto* first = static_cast<const char*>(address);
  for (const char* byte = first; byte < first + bytes; byte += 64) __builtin_prefetch(byte);
  __builtin_prefetch(first + bytes - 1);
}

// The same, for memory that is about to be written: the line comes over from another core's cache at once.
inline void PrefetchForWriting(void* address, size_t bytes = 1) {
  if (!address) return;
  auto* first = static_cast<char*>(address);
  const auto fetch = [](char* byte) {
#ifdef __x86_64__
    asm volatile("prefetchw %0" : : "m"(*byte));  // The builtin would only fetch it for reading.
#else
    __builtin_prefetch(byte, true);
#endif
  };
  for (char* byte = first; byte < first + bytes; byte += 64) fetch(byte);
  fetch(first + bytes - 1);
}

}  // namespace qx
