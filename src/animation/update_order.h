#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/time.h"

namespace qx {

// The order in which a frame's pass reached things of one kind, and so far in this frame, for a pass that
// fetches ahead what the steps of those after the current one will read: one frame's pass comes to them in
// the last frame's order, but for those that have come or gone since. Each must be forgotten as it is
// destroyed, so that neither list ever holds one that is no more; it leaves a gap.
template <typename T>
class UpdateOrder {
 public:
  static constexpr size_t kNowhere = SIZE_MAX;

  // Where an item last entered the lists, which the item keeps, so that forgetting it looks there alone
  // rather than through both lists, for each of a crowd that goes at once. An item enters a frame's list
  // once at most, so its last two entries are all that the two lists can hold of it.
  struct Places {
    int frame = -1;                       // That of its last entry.
    size_t at[2] = {kNowhere, kNowhere};  // Its last entry, and the one before.
  };

  // Notes `item` as the next of this frame's pass, and gives its place in the last frame's, or kNowhere if
  // it was not there. Its place is the number of those that came before it in this frame, unless one of
  // those has come or gone since: asking the item itself would wait for its lines. A step of an item that
  // has had one already in this frame, outside the pass, is not noted, and leads nowhere.
  size_t Enter(T* item, Places& places) {
    if (frame_ != Time::FrameCount()) {
      std::swap(last_, now_);
      now_.clear();
      frame_ = Time::FrameCount();
    }
    const size_t at = now_.size();
    if (places.frame == frame_ || at == kMostItems) return kNowhere;
    now_.push_back(item);
    places = {frame_, {at, places.at[0]}};
    return at < last_.size() && last_[at] == item ? at : kNowhere;
  }
  // The one `places` after `at` in the last frame's order, if any; it lives.
  T* Ahead(size_t at, size_t places) const {
    return at != kNowhere && at + places < last_.size() ? last_[at + places] : nullptr;
  }
  void Forget(const T* item, const Places& places) {
    for (const size_t at : places.at) {
      if (at < last_.size() && last_[at] == item) last_[at] = nullptr;
      if (at < now_.size() && now_[at] == item) now_[at] = nullptr;
    }
  }

 private:
  // Far more than any scene holds, so that steps outside the frame's pass, all within one frame, cannot make
  // the list grow without end.
  static constexpr size_t kMostItems = size_t{1} << 16;

  std::vector<T*> last_, now_;
  int frame_ = -1;
};

}  // namespace qx
