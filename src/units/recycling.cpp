#include "units/recycling.h"

#include "engine/scene/frame_loop.h"

namespace qx {

void KeepUntilFrameEnds(std::shared_ptr<void> object) {
  static auto& kept = []() -> auto& {
    auto* list = new std::vector<std::shared_ptr<void>>;
    FrameLoop::On(Stage::EndOfFrame).Add([list] { list->clear(); });
    return *list;
  }
  ();
  kept.push_back(std::move(object));
}

}  // namespace qx
