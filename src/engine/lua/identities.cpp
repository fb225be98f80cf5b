#include "engine/lua/identities.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "engine/base/prefetch.h"

namespace qx::lua {

size_t Identities::Home(const void* address) const {
  // Objects made one after another lie near each other, and so do their entries, which the processor then
  // finds in lines that it has just read or can see coming. A home stands for 16 bytes of addresses, the
  // least that two objects made on their own lie apart: were it more, a run of smaller objects made one after
  // another would outnumber its homes and pile up into one cluster, whose every search grew with the run.
  //
  // The homes stand for one stretch of addresses, as long as the table's span, at a time, and each stretch
  // is laid over them from a place of its own: that of the next stretch lies about 0.38 of the table further
  // on, so that a run of objects across the seam lands on free homes, and that of a stretch far off is all
  // but arbitrary. Were every stretch laid from the same place, objects at the same place in stretches some
  // way apart (the heaps of two threads, slabs of the block pool, objects a page apart) would fall on the
  // same homes and search through each other, more so the larger the table.
  constexpr uint64_t kSkew = 0x61C8864680B583EB;  // 2^64 over the square of the golden ratio, odd.
  const uint64_t bits = reinterpret_cast<uintptr_t>(address) >> 4;
  const uint64_t stretch = bits >> shift_;
  return static_cast<size_t>(bits + (stretch * kSkew >> (64 - shift_))) & (entries_.size() - 1);
}

size_t Identities::SearchLength(const void* address) const {
  if (entries_.empty()) return 0;
  const size_t mask = entries_.size() - 1;
  size_t length = 1;
  for (size_t at = Home(address); !Ends(entries_[at], at, length - 1) && entries_[at].address != address;
       at = (at + 1) & mask) {
    ++length;
  }
  return length;
}

bool Identities::Ends(const Entry& entry, size_t at, size_t distance) const {
  // Along a run of entries their homes come in order, since each is placed before any whose home lies
  // past its own: a search that meets an entry nearer its home than the search has come from its own has
  // passed the place where the address would lie. Where runs of objects lie over each other's homes, every
  // other entry there is at its home, and so a search for an object that is not there stops within a step
  // or two instead of going through them all.
  return !entry.address || ((at - entry.home) & (entries_.size() - 1)) < distance;
}

ptrdiff_t Identities::IndexOf(const void* address) const {
  if (entries_.empty()) return -1;
  const size_t mask = entries_.size() - 1;
  for (size_t at = Home(address), distance = 0;; at = (at + 1) & mask, ++distance) {
    const Entry& entry = entries_[at];
    if (entry.address == address) return static_cast<ptrdiff_t>(at);
    if (Ends(entry, at, distance)) return -1;
  }
}

void Identities::Prefetch(const void* address) const {
  if (!entries_.empty()) qx::Prefetch(&entries_[Home(address)], sizeof(Entry));
}

int Identities::Find(const void* address) const {
  const ptrdiff_t at = IndexOf(address);
  return at < 0 ? 0 : entries_[static_cast<size_t>(at)].slot;
}

int Identities::Assign(const void* address, const void* holder) {
  if (2 * (count_ + 1) > entries_.size()) Grow();
  const size_t mask = entries_.size() - 1;
  const size_t home = Home(address);
  size_t at = home;
  for (size_t distance = 0; !Ends(entries_[at], at, distance); at = (at + 1) & mask, ++distance) {
    if (entries_[at].address == address) {
      entries_[at].holder = holder;
      return entries_[at].slot;
    }
  }
  int slot;
  if (free_slots_.empty()) {
    slot = ++slots_;
  } else {
    slot = free_slots_.back();
    free_slots_.pop_back();
  }
  if (Entry& free = entries_[at]; !free.address) {
    // Most searches for a new address end on a free entry, which takes it field by field: an entry built
    // whole and then copied was read back before its parts had reached memory, and waited for them.
    free.address = address;
    free.holder = holder;
    free.slot = slot;
    free.home = static_cast<uint32_t>(home);
  } else {
    Place({address, holder, slot, static_cast<uint32_t>(home)}, at);
  }
  ++count_;
  return slot;
}

void Identities::Place(Entry entry, size_t at) {
  const size_t mask = entries_.size() - 1;
  for (;; at = (at + 1) & mask) {
    if (!entries_[at].address) {
      entries_[at] = entry;
      return;
    }
    // The one further from its home keeps the place, and the other looks on.
    if (((at - entries_[at].home) & mask) < ((at - entry.home) & mask)) std::swap(entry, entries_[at]);
  }
}

void Identities::Forget(const void* address) {
  if (const ptrdiff_t at = IndexOf(address); at >= 0) Remove(static_cast<size_t>(at));
}

void Identities::Release(const void* address, const void* holder) {
  const ptrdiff_t at = IndexOf(address);
  if (at >= 0 && entries_[static_cast<size_t>(at)].holder == holder) Remove(static_cast<size_t>(at));
}

void Identities::Remove(size_t hole) {
  const size_t mask = entries_.size() - 1;
  free_slots_.push_back(entries_[hole].slot);
  --count_;
  // The entries after the hole, up to the first at its home, move back one place each, which keeps them in
  // order of their distance from home.
  for (size_t next = (hole + 1) & mask; entries_[next].address && entries_[next].home != next;
       hole = next, next = (next + 1) & mask) {
    entries_[hole] = entries_[next];
  }
  entries_[hole] = {};
}

void Identities::Grow() {
  std::vector<Entry> old =
      std::exchange(entries_, std::vector<Entry>(std::max<size_t>(64, 2 * entries_.size())));
  // No more slots are ever made than there are objects at once, which the entries can hold up to half their
  // number, so forgetting any of them later takes no room that is not there already: finalisers run in
  // whatever frame the collector reaches them.
  free_slots_.reserve(entries_.size() / 2);
  shift_ = std::countr_zero(entries_.size());
  for (Entry entry : old) {
    if (!entry.address) continue;
    entry.home = static_cast<uint32_t>(Home(entry.address));
    Place(entry, entry.home);
  }
}

}  // namespace qx::lua
