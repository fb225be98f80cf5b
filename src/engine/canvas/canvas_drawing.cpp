/*
 * Turns the sorted graphics of all canvases into draw lists, one for each run of equal root and
 * sort order. Each graphic paints through a ListPainter, which converts its corners to screen
 * pixels and applies tint, alpha and clip. A finished list goes to the overlay or, through the
 * inverse of the root's matrix, into the scene of its camera.
 */
#include "engine/canvas/canvas_drawing.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// Adds one graphic's shapes to a list, in screen pixels.
class ListPainter final : public UiPainter {
 public:
  ListPainter(DrawList& list, const PlacedGraphic& placed)
      : list_(list), placed_(placed), tint_(placed.graphic->tint * kWhite.WithAlpha(placed.alpha)) {}

  void Polygon(std::span<const Corner> corners, const Ref<Texture>& texture, const Color& color,
               bool clamped) override {
    // Needs three or four corners in order around a convex shape: three use the first 3 indices,
    // four use all 6. A fifth would make the at() below throw.
    static constexpr uint32_t kFan[] = {0, 1, 2, 0, 2, 3};
    const Color32 shade = Color32::From(color * tint_);
    if (shade.a == 0) return;

    std::array<DrawList::Vertex, 4> vertices;
    Vector2 min(kInfinity), max(-kInfinity);
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vector2 at = ToScreen(corners[i].position);
      vertices.at(i) = {Vector3(at, 0), corners[i].uv, shade};
      min = glm::min(min, at);
      max = glm::max(max, at);
    }
    // Skips shapes wholly outside the clip; the clip still goes along for those partly inside.
    if (!placed_.clip.Overlaps({min.x, min.y, max.x - min.x, max.y - min.y})) return;
    list_.Add(texture, placed_.clip, placed_.graphic->material, clamped, {vertices.data(), corners.size()},
              {kFan, 3 * (corners.size() - 2)});
  }

  float PixelsPerUnit() const override { return placed_.root_scale; }

  Vector2 Snap(const Vector2& point) const override {
    // Rounds in screen pixels and converts back, so the returned point is again in the graphic's
    // own units.
    return Unproject(placed_.to_screen, glm::round(ToScreen(point)));
  }

 private:
  Vector2 ToScreen(const Vector2& point) const {
    return Vector2(MultiplyPoint(placed_.to_screen, Vector3(point, 0)));
  }

  DrawList& list_;
  const PlacedGraphic& placed_;
  Color tint_;
};

// Lists are kept from frame to frame for the sake of their memory.
const std::shared_ptr<DrawList>& EmptyList(size_t index) {
  static auto& lists = *new std::vector<std::shared_ptr<DrawList>>;
  // Grows by one at a time, so indices must be asked for in order from 0, as DrawCanvases does.
  if (index == lists.size()) lists.push_back(std::make_shared<DrawList>());
  lists[index]->Clear();
  return lists[index];
}

void Submit(const std::shared_ptr<DrawList>& list, Canvas& root, int sort_order) {
  if (list->Styles().empty()) return;
  const Handle<Camera> camera = root.DrawingCamera();
  if (!camera) return Graphics::DrawOverlay(list, sort_order);
  // The vertices are in screen pixels, so the inverse takes them back to the world.
  Graphics::DrawInScene(list, glm::inverse(root.WorldToScreen()), root.Object().Layer(), sort_order, camera);
}

}  // namespace

void DrawCanvases() {
  const std::span<const PlacedGraphic> placed = LayOutCanvases();
  for (size_t next = 0, lists = 0; next < placed.size(); ++lists) {
    const std::shared_ptr<DrawList>& list = EmptyList(lists);
    const PlacedGraphic& first = placed[next];
    // Relies on the sorting in LayOutCanvases to keep such graphics together.
    for (; next < placed.size() && placed[next].root == first.root &&
           placed[next].sort_order == first.sort_order;
         ++next) {
      ListPainter painter(*list, placed[next]);
      if (placed[next].alpha > 0) placed[next].graphic->Paint(painter, placed[next].rect);
    }
    Submit(list, *first.root, first.sort_order);
  }
}

}  // namespace qx
