// The interface's animations: a dialog's box pops up from a little under its size, overshoots and settles.
// The dialog's animator plays it on its "Show" trigger.
#include "sample/generator/figures/skeleton.h"

namespace qx::sample {
namespace {

const std::string kFolder = "GUI/Animations";
constexpr int kBox = 0;

const Skeleton& Panel() {
  static const Skeleton panel({{"Box", Skeleton::kNoParent, kZero}});
  return panel;
}

Pose Scaled(float scale) {
  Pose pose(Panel());
  pose[kBox].scale = Vector3(scale, scale, 1);
  return pose;
}

Pose Show(float t) { return Sequence(t, {{0, Scaled(0.82f)}, {0.6f, Scaled(1.04f)}, {1, Scaled(1)}}); }

const Generator kClips([](const Output& out) {
  const Clip clips[] = {{"Show", 0.3f, false, Show}};
  WriteClips(out, kFolder, Panel(), clips);
});

}  // namespace
}  // namespace qx::sample
