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

  Smoother& Take(float min, float max);
  void Give(Smoother& smoother);

  Handle<IAnimParamModifier> m_rParamModifier;
  std::vector<Entry> m_lrParamSmoothers;  // A handful, in order of creation.
  std::array<Smoother, kInlineSmoothers> inline_;
  uint32_t inline_taken_ = 0;  // A bit for each of `inline_`.
  std::vector<std::unique_ptr<Smoother>> spilled_;
  const Smoother* updating_ = nullptr;
  bool updating_is_given_ = false;  // It goes once its update has returned.
};

}  // namespace qx
