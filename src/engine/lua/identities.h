#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which userdata stands for each host object that scripts hold.
namespace qx::lua {

// The number of the slot, in a state's weak array of objects' userdata, that holds the userdata of a host
// object, found by the object's address. Slots are used again once their userdata has gone, so the array
// stays as long as the most objects held at once, and a new object's entry costs a line or two of memory
// wherever it lands, not the growth and rehashing of a table keyed by addresses whose dead entries linger
// until the next rehash.
class Identities {
 public:
  // Zero for an address that has no slot.
  int Find(const void* address) const;
  // The address's slot; a free one if it has none. `holder` is the userdata that the slot holds from now on.
  int Assign(const void* address, const void* holder = nullptr);
  // The address has no slot from now on, and its slot is free.
  void Forget(const void* address);
  // The same, if `holder` is still the userdata that the address's slot holds: a newer one, made once the
  // collector had taken this one from the weak array, keeps it.
  void Release(const void* address, const void* holder);
  // How many entries a search for the address reads.
  size_t SearchLength(const void* address) const;
  // Starts bringing in the entries where a search for the address begins, for a caller that will assign it
  // a slot once it has done other work.
  void Prefetch(const void* address) const;

 private:
  // The holder lies beside the address, so that a release checks it in the line that its search has read
  // already, instead of in a list by slot, which after slots have been used again lies all over.
  struct Entry {
    const void* address = nullptr;
    const void* holder = nullptr;  // The userdata that the slot holds now.
    int slot = 0;
    uint32_t home = 0;  // Where a search for the address begins.
  };

  size_t Home(const void* address) const;
  // Whether a search that has come `distance` past its home, and meets the entry at `at`, ends there empty.
  bool Ends(const Entry& entry, size_t at, size_t distance) const;
  // Places the entry in order of home among those from `at`, a place between its home and where it belongs.
  void Place(Entry entry, size_t at);
  void Grow();
  // Where the address's entry lies, or -1.
  ptrdiff_t IndexOf(const void* address) const;
  void Remove(size_t hole);

  std::vector<Entry> entries_;  // Open addressing, at most half full; empty or a power of two long.
  int shift_ = 0;               // The entries' number is two to this power.
  size_t count_ = 0;
  std::vector<int> free_slots_;
  int slots_ = 0;  // The highest slot ever given.
};

}  // namespace qx::lua
