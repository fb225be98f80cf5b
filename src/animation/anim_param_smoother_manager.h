#pragma once

#include <memory>

#include "animation/smoother.h"

namespace qx {

class IAnimParamModifier;

// One unit's smoothers, each of which writes its value into an animator parameter in every frame.
class AnimParamSmootherManager : public Tracked {
 public:
  void Init(IAnimParamModifier* modifier);
  // A new one starts at rest at 0. One that exists keeps the range and flags that it was made with. The
  // reference lasts until that smoother is removed.
  Smoother& GetParamSmoother(int32_t id, float min, float max, bool relative_to_anim_param = true,
                             bool auto_remove = false);
  void RemoveParamSmoother(int32_t id);
  void UpdateParamSmoothers();
  void Reset();

 private:
  struct Entry {
    int32_t id;
    bool writes_param;
    Smoother* smoother;  // In `inline_` or in `spilled_`.
  };

  // A unit has a handful of smoothers, and every frame reads them all, so the first few lie here, side by
  // side, rather than each on its own on the heap. A smoother keeps its place while others come and go, and
  // one that is removed while it runs keeps it until that run's call has returned.
  static constexpr int kInlineSmoothers = 4;

  // The entries in order of creation: here while there are a few, and on the heap once there are more.
  class Entries {
   public:
    std::span<Entry> View() { return on_heap_ ? std::span(heap_) : std::span(here_.data(), count_); }
    void PushBack(const Entry& entry);
    template <class Predicate>
    void EraseIf(Predicate predicate) {
      if (on_heap_) return std::erase_if(heap_, predicate), void();
      count_ = std::remove_if(here_.begin(), here_.begin() + count_, predicate) - here_.begin();
    }
    void Clear() { heap_.clear(), count_ = 0, on_heap_ = false; }

   private:
    size_t count_ = 0;
    bool on_heap_ = false;
    std::array<Entry, kInlineSmoothers> here_;
    std::vector<Entry> heap_;
  };

  Smoother& Take(float min, float max);
  void Give(Smoother& smoother);

  // In the order in which each frame's pass reads them.
  Handle<IAnimParamModifier> m_rParamModifier;
  const Smoother* updating_ = nullptr;
  bool updating_is_given_ = false;  // It goes once its update has returned.
  Entries m_lrParamSmoothers;
  uint32_t inline_taken_ = 0;  // A bit for each of `inline_`.
  std::array<Smoother, kInlineSmoothers> inline_;
  std::vector<std::unique_ptr<Smoother>> spilled_;
};

}  // namespace qx
