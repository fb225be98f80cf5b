/*
 * Collects the draws that the game requests and drops them once they are stale. The Graphics
 * functions check their arguments and go through Fresh, which empties the lists at the first
 * request after MarkDrawn. Requests made between BeginPicture and EndPicture are told apart,
 * instanced ones by their place after the starting count and the others by from_hook, so that
 * EndPicture can remove just those.
 */
#include "engine/graphics/pipeline/submissions.h"

#include "engine/graphics/camera.h"

namespace qx {
namespace {

void CheckLayer(int layer) {
  if (layer < 0 || layer > 31) throw Error("there is no layer {}", layer);
}

}  // namespace

Submissions& Submissions::Instance() {
  static Submissions& submissions = *new Submissions;
  return submissions;
}

// Goes from the last draw back, cutting the matrices to where each dropped draw began: with draws
// of 3 and 2 matrices, dropping from 1 leaves 3. The entries stay for reuse but let go of their
// mesh and material.
void Submissions::DropInstancedFrom(size_t first) {
  for (; instanced_count_ > first; --instanced_count_) {
    Instanced& draw = instanced_[instanced_count_ - 1];
    draw.mesh = nullptr;
    draw.material = nullptr;
    draw.block.Clear();
    matrices_.resize(draw.first_matrix);
  }
}

Submissions& Submissions::Fresh() {
  // InPicture is tested first, so a request from a hook neither clears the frame being drawn nor
  // uses up the flag.
  if (InPicture() || !std::exchange(drawn_, false)) return *this;
  DropInstancedFrom(0);
  overlays.clear();
  scene_lists.clear();
  redrawn.clear();
  return *this;
}

void Submissions::EndPicture() {
  // Needs a BeginPicture before it, as the start is read unchecked. Resetting it makes InPicture
  // false again.
  DropInstancedFrom(*std::exchange(picture_start_, std::nullopt));
  for (auto* lists : {&overlays, &scene_lists})
    std::erase_if(*lists, [](const Listed& listed) { return listed.from_hook; });
  std::erase_if(redrawn, [](const Redrawn& draw) { return draw.from_hook; });
}

void Submissions::Add(const Ref<Mesh>& mesh, const Ref<Material>& material, std::span<const Matrix4> matrices,
                      const InstanceOptions& options) {
  if (instanced_count_ == instanced_.size()) instanced_.emplace_back();
  Instanced& draw = instanced_[instanced_count_++];
  draw.mesh = mesh;
  draw.material = material;
  draw.first_matrix = matrices_.size();
  draw.count = matrices.size();
  // A reused entry's block was cleared when it was dropped, so without a block here nothing of the
  // former draw shows through.
  if (options.block) draw.block = *options.block;
  draw.options = options;
  // The values are copied by now, and the draw outlasts the call, so the caller's pointer is not
  // kept.
  draw.options.block = nullptr;
  matrices_.insert(matrices_.end(), matrices.begin(), matrices.end());
}

void Graphics::DrawInstanced(const Ref<Mesh>& mesh, const Ref<Material>& material,
                             std::span<const Matrix4> matrices, const InstanceOptions& options) {
  if (!mesh || !material) throw Error("an instanced draw needs a mesh and a material");
  CheckLayer(options.layer);
  // A span of two and a half times kMaxInstances becomes three draws; an empty one submits
  // nothing.
  for (size_t first = 0; first < matrices.size(); first += kMaxInstances) {
    const size_t count = std::min(kMaxInstances, matrices.size() - first);
    Submissions::Instance().Fresh().Add(mesh, material, matrices.subspan(first, count), options);
  }
}

void Graphics::DrawRenderer(Handle<Renderer> renderer, const Ref<Material>& material, int layer,
                            bool effect) {
  if (!material) throw Error("a renderer is drawn again only with a material");
  CheckLayer(layer);
  if (renderer)
    Submissions::Instance().Fresh().redrawn.push_back(
        {std::move(renderer), material, layer, Submissions::Instance().InPicture(), effect});
}

void Graphics::DrawOverlay(std::shared_ptr<const DrawList> list, int order) {
  if (!list) return;
  // Fresh has to run before the place is searched for, as it may empty this list.
  auto& overlays = Submissions::Instance().Fresh().overlays;
  overlays.insert(
      std::ranges::upper_bound(overlays, order, {}, &Submissions::Listed::order),
      {.list = std::move(list), .order = order, .from_hook = Submissions::Instance().InPicture()});
}

void Graphics::DrawInScene(std::shared_ptr<const DrawList> list, const Matrix4& to_world, int layer,
                           int order, Handle<Camera> camera) {
  CheckLayer(layer);
  if (list)
    Submissions::Instance().Fresh().scene_lists.push_back(
        {std::move(list), order, to_world, layer, camera, Submissions::Instance().InPicture()});
}

}  // namespace qx
