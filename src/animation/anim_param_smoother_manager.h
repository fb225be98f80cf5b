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
  void Reset() { m_lrParamSmoothers.clear(); }

 private:
  struct Entry {
    int32_t id;
    bool writes_param;
    // Apart from the list, which moves as smoothers come and go, even while one of them is updated.
    std::shared_ptr<Smoother> smoother;
  };

  Handle<IAnimParamModifier> m_rParamModifier;
  std::vector<Entry> m_lrParamSmoothers;  // A handful, in order of creation.
};

}  // namespace qx
