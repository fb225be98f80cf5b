#pragma once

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

  // Notes `item` as the next of this frame's pass, and gives its place in the last frame's, or kNowhere if
  // it was not there. Its place is the number of those that came before it in this frame, unless one of
  // those has come or gone since: asking the item itself would wait for its lines.
  size_t Enter(T* item) {
    if (frame_ != Time::FrameCount()) {
      std::swap(last_, now_);
      now_.clear();
      frame_ = Time::FrameCount();
    }
    const size_t at = now_.size();
    if (at == kMostItems) return kNowhere;
    now_.push_back(item);
    return at < last_.size() && last_[at] == item ? at : kNowhere;
  }
  // The one `places` after `at` in the last frame's order, if any; it lives.
  T* Ahead(size_t at, size_t places) const {
    return at != kNowhere && at + places < last_.size() ? last_[at + places] : nullptr;
  }
  void Forget(const T* item) {
    std::ranges::replace(last_, item, nullptr);
    std::ranges::replace(now_, item, nullptr);
  }

 private:
  // Far more than any scene holds, so that steps outside the frame's pass, all within one frame, cannot make
  // the list grow without end.
  static constexpr size_t kMostItems = size_t{1} << 16;

  std::vector<T*> last_, now_;
  int frame_ = -1;
};

}  // namespace qx
