#pragma once

#include <cstddef>

namespace qx {

namespace detail {

// The compiler counts a prefetch builtin as work without effect and may drop it, most of all a loop of them
// behind a branch, as in the functions below: a prefetch in assembly always stays.
inline void PrefetchLine(const char* byte) {
#if defined(__x86_64__)
  asm volatile("prefetcht0 %0" : : "m"(*byte));
#elif defined(__aarch64__)
  asm volatile("prfm pldl1keep, %0" : : "Q"(*byte));
#else
  __builtin_prefetch(byte);
#endif
}

inline void PrefetchLineForWriting(char* byte) {
#if defined(__x86_64__)
  asm volatile("prefetchw %0" : : "m"(*byte));  // The builtin would only fetch it for reading.
#elif defined(__aarch64__)
  asm volatile("prfm pstl1keep, %0" : : "Q"(*byte));
#else
  __builtin_prefetch(byte, true);
#endif
}

}  // namespace detail

// Asks the processor to start bringing `bytes` from `address` into its cache, for a loop that reaches them
// a few steps on. Objects that lie all over the heap then arrive side by side instead of one after another.
// A null address, as an empty slot gives, asks for nothing. A line is asked for through a byte 64 on from the
// one before, and then through the last byte: for a size that the compiler knows, that is a run of
// instructions without a branch, and one for a single line. Where the bytes lie in fewer lines than they
// could span, the last line is asked for twice.
inline void Prefetch(const void* address, size_t bytes = 1) {
  if (!address || bytes == 0) return;
  const auto* first = static_cast<const char*>(address);
  for (size_t offset = 0; offset + 1 < bytes; offset += 64) detail::PrefetchLine(first + offset);
  detail::PrefetchLine(first + bytes - 1);
}

// The same, for memory that is about to be written: the line comes over from another core's cache at once.
inline void PrefetchForWriting(void* address, size_t bytes = 1) {
  if (!address || bytes == 0) return;
  auto* first = static_cast<char*>(address);
  for (size_t offset = 0; offset + 1 < bytes; offset += 64) detail::PrefetchLineForWriting(first + offset);
  detail::PrefetchLineForWriting(first + bytes - 1);
}

}  // namespace qx
