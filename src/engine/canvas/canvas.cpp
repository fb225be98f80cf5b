/*
 * Fits root canvases to the screen and flattens their object trees into one list of graphics,
 * sorted from back to front. LayOutCanvases drives this: for each root it calls FitToScreen, then
 * Gather walks the tree and passes the rectangle, matrix, clip, alpha and sort order down by
 * value, so that siblings do not affect each other. Enabled canvases register themselves in a
 * shared list, from which the roots are picked. Scale, mode and camera are taken from the root,
 * whichever canvas is asked.
 */
#include "engine/canvas/canvas.h"

#include "engine/base/prefetch.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_ENUM(CanvasMode, {"Overlay", CanvasMode::Overlay}, {"Camera", CanvasMode::Camera});

// The hidden flag is not declared here, so it is not one of the reflected fields.
QX_TYPE(Canvas, Component) {
  type.Field("mode", &Canvas::mode).Field("camera", &Canvas::camera);
  type.Field("planeDistance", &Canvas::plane_distance).Field("sortOrder", &Canvas::sort_order);
  type.Field("referenceSize", &Canvas::reference_size).Field("match", &Canvas::match);
}

QX_TYPE(UiGroup, Component) {
  type.Field("alpha", &UiGroup::alpha).Field("interactable", &UiGroup::interactable);
  type.Field("blocksPointer", &UiGroup::blocks_pointer);
}

QX_TYPE(UiMask, Component) {}

namespace {

std::vector<Canvas*>& Enabled() {
  static auto& canvases = *new std::vector<Canvas*>;
  return canvases;
}

Vector2 ScreenSize() { return Vector2(Screen::Width(), Screen::Height()); }

// Puts the root's origin in the middle of the screen. On 1920 by 1080 pixels with a scale of 2,
// the point (100, 50) lands at (1160, 640).
Matrix4 RootToScreen(float scale) {
  return Compose(Vector3(ScreenSize() / 2.0f, 0), kIdentity, Vector3(scale));
}

// A rotated rectangle clips to the upright box around it. Without an overlap the size becomes 0
// instead of negative: a clip from 0 to 100 and a box from 150 to 200 give 100 - 150, raised to 0.
Rect Clipped(const Rect& clip, const Rect& rect, const Matrix4& to_screen) {
  const Bounds box =
      Bounds::FromSize(Vector3(rect.Center(), 0), Vector3(rect.Size(), 0)).Transformed(to_screen);
  const Vector2 min = glm::max(clip.Min(), Vector2(box.Min()));
  const Vector2 size = glm::max(glm::min(clip.Max(), Vector2(box.Max())) - min, Vector2(0));
  return {min.x, min.y, size.x, size.y};
}

// What Gather looks for in a component. It is the same for every component of a type, and asking each
// component in every frame with dynamic_cast cost a tenth of the frame, so the type keeps the answer.
enum Role : uint8_t { kRect = 1, kCanvas = 2, kGroup = 4, kMask = 8, kGraphic = 16, kKnown = 128 };

uint8_t RoleOf(const Component& component) {
  const TypeInfo& type = component.Type();
  // The extra bit tells a type without any role from one not yet asked. A plain UiMask stores 8 +
  // 128 = 136, and the caller gets 8.
  if (!(type.canvas_roles & kKnown)) {
    type.canvas_roles = static_cast<uint8_t>(kKnown | (dynamic_cast<const UiRect*>(&component) ? kRect : 0) |
                                             (dynamic_cast<const Canvas*>(&component) ? kCanvas : 0) |
                                             (dynamic_cast<const UiGroup*>(&component) ? kGroup : 0) |
                                             (dynamic_cast<const UiMask*>(&component) ? kMask : 0) |
                                             (dynamic_cast<const UiGraphic*>(&component) ? kGraphic : 0));
  }
  return type.canvas_roles & static_cast<uint8_t>(~kKnown);
}

// `state` comes from the parent, and goes on to the children with this object's part added.
void Gather(SceneObject& object, PlacedGraphic state, std::vector<PlacedGraphic>& placed) {
  // The children lie apart on the heap, and each is visited after all of this object's work: ask for what
  // the visit first reads of each, its flags and its list of components, so that their misses overlap
  // instead of each waiting for the one before. Fetching reads nothing.
  for (const SceneObject* child : object.Children()) {
    Prefetch(child);
    Prefetch(&child->Components());
  }
  uint8_t roles = 0;
  UiRect* rect = nullptr;
  for (const auto& component : object.Components()) {
    const uint8_t role = RoleOf(*component);
    roles |= role;
    if (role & kRect && !rect) rect = static_cast<UiRect*>(component.get());
  }
  // The root keeps the rectangle and matrix it was given. They already include its fit to the
  // screen, so applying its own transform would count that twice.
  if (&object != &state.root->Object()) {
    state.rect = rect ? rect->Place(state.rect) : Rect();
    state.to_screen *= Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
  }

  // Runs after the placement above, since a mask clips to the new rectangle, and before the
  // graphics below, so that a group or mask also affects graphics on its own object.
  if (roles & (kCanvas | kGroup | kMask)) {
    for (const auto& component : object.Components()) {
      const uint8_t role = RoleOf(*component);
      if (role & kCanvas) {
        const auto* canvas = static_cast<const Canvas*>(component.get());
        // Returning here drops the object's graphics and its whole subtree, not just this
        // component.
        if (!canvas->IsRunning() || canvas->hidden) return;
        state.sort_order = canvas->sort_order.value_or(state.sort_order);
      } else if (!component->IsRunning()) {
        continue;
      } else if (role & kGroup) {
        const auto* group = static_cast<const UiGroup*>(component.get());
        // Nested groups multiply: 0.5 within 0.5 gives 0.25.
        state.alpha *= Clamp01(group->alpha);
        state.blocks_pointer &= group->blocks_pointer;
      } else if (role & kMask) {
        state.clip = Clipped(state.clip, state.rect, state.to_screen);
      }
    }
  }
  if (roles & kGraphic) {
    for (const auto& component : object.Components()) {
      if (!(RoleOf(*component) & kGraphic)) continue;
      state.graphic = static_cast<UiGraphic*>(component.get());
      // The list is shared by all roots, so this number is unique and follows the order of the
      // walk, parents before children.
      state.sequence = static_cast<int>(placed.size());
      if (state.graphic->IsRunning()) placed.push_back(state);
    }
  }
  state.graphic = nullptr;
  // The same for the children's components, whose types each visit reads first: the children have come in
  // by now, then their lists of components, then the components.
  for (const SceneObject* child : object.Children()) Prefetch(child->Components().data());
  for (const SceneObject* child : object.Children()) {
    for (const auto& component : child->Components()) Prefetch(component.get());
  }
  for (SceneObject* child : object.Children()) {
    if (child->IsActiveSelf()) Gather(*child, state, placed);
  }
}

}  // namespace

void Canvas::OnEnable() {
  Enabled().push_back(this);
  if (&RootCanvas() == this) FitToScreen();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::ForEachRoot(FunctionRef<void(Canvas&)> visit) {
  for (Canvas* canvas : Enabled()) {
    // A canvas under a disabled one is still not a root, because RootCanvas also looks through
    // inactive objects. The visitor must not enable or disable canvases, as that changes the list
    // during the loop.
    if (&canvas->RootCanvas() == canvas) visit(*canvas);
  }
}

Handle<Canvas> RootCanvasOf(const SceneObject& object) {
  const Handle<Canvas> canvas = object.GetComponentInParent<Canvas>(Inactive::Include);
  return canvas ? &canvas->RootCanvas() : nullptr;
}

Canvas& Canvas::RootCanvas() {
  const Handle<SceneObject> parent = Object().Parent();
  // The search starts at the parent, so that a canvas does not find itself.
  const Handle<Canvas> outer = parent ? parent->GetComponentInParent<Canvas>(Inactive::Include) : nullptr;
  return outer ? outer->RootCanvas() : *this;
}

float Canvas::ScaleFactor() {
  const Canvas& root = RootCanvas();
  // Written as a negation so that NaN also gives 1.
  if (!(root.reference_size.x > 0 && root.reference_size.y > 0)) return 1;
  const Vector2 ratio = ScreenSize() / root.reference_size;
  if (!root.match) return std::min(ratio.x, ratio.y);
  // Equals x^(1 - match) * y^match. With ratios of 2 and 4, a match of 0 gives 2, 0.5 gives about
  // 2.83 and 1 gives 4; without a match the smaller, 2, is used above.
  return ratio.x * std::pow(ratio.y / ratio.x, Clamp01(*root.match));
}

Handle<Camera> Canvas::DrawingCamera() {
  const Canvas& root = RootCanvas();
  return root.mode == CanvasMode::Camera ? root.camera : nullptr;
}

// In either mode the root's rectangle is exactly the screen.
Matrix4 Canvas::WorldToScreen() { return RootToScreen(ScaleFactor()) * RootCanvas().Object().WorldToLocal(); }

void Canvas::FitToScreen() {
  SceneObject& object = Object();
  const float scale = ScaleFactor();
  const Vector2 size = ScreenSize() / scale, middle(0.5f);

  Vector3 position(ScreenSize() / 2.0f, 0);
  Quaternion rotation = kIdentity;
  float unit = scale;
  if (const Handle<Camera> viewer = DrawingCamera()) {
    position = viewer->Object().Position() + viewer->Object().Forward() * plane_distance;
    rotation = viewer->Object().Rotation();
    // World units for each canvas unit: a view 10 high at that distance and a canvas 500 units
    // high give 0.02.
    unit = viewer->ViewHeightAt(plane_distance) / size.y;
  }
  // Divides out the parent's scale, which the local scale gets multiplied by. A parent scaled to
  // zero gives no finite result, and the old scale then stays.
  const Vector3 local_scale = unit / (object.Parent() ? object.Parent()->LossyScale() : kOne);
  object.SetPosition(position);
  object.SetRotation(rotation);
  if (IsFinite(local_scale)) object.SetLocalScale(local_scale);

  UiRect& rect = object.GetOrAddComponent<UiRect>();
  if (rect.Pivot() != middle) rect.SetPivot(middle);
  if (rect.Size() != size) rect.SetSize(size);
}

std::span<const PlacedGraphic> LayOutCanvases() {
  static auto& placed = *new std::vector<PlacedGraphic>;
  placed.clear();
  Canvas::ForEachRoot([](Canvas& root) {
    // Must come first: it adds the UiRect that is dereferenced below if the object has none.
    root.FitToScreen();
    Gather(root.Object(),
           {.root = &root,
            .root_scale = root.ScaleFactor(),
            .rect = root.Object().GetComponent<UiRect>()->LocalRect(),
            .to_screen = RootToScreen(root.ScaleFactor()),
            .clip = {0, 0, ScreenSize().x, ScreenSize().y},
            .alpha = 1,
            .blocks_pointer = true},
           placed);
  });

  for (PlacedGraphic& each : placed) {
    const bool has_camera = each.root->mode == CanvasMode::Camera && each.root->camera;
    // Infinity sorts overlays behind no camera canvas, so they end up in front. Camera mode
    // without a camera counts as an overlay, as in DrawingCamera.
    each.camera_depth = has_camera ? each.root->camera->depth : kInfinity;
  }
  // The unique sequence settles ties, so the result does not depend on std::sort being stable, and
  // graphics of one root with equal sort order stay adjacent, which DrawCanvases needs for its
  // batches.
  std::sort(placed.begin(), placed.end(), [](const PlacedGraphic& a, const PlacedGraphic& b) {
    return std::tie(a.camera_depth, a.sort_order, a.sequence) <
           std::tie(b.camera_depth, b.sort_order, b.sequence);
  });
  return placed;
}

Vector2 Unproject(const Matrix4& to_screen, const Vector2& screen) {
  // Solves the upper 2 by 2 part for the point after taking off the translation; a singular matrix
  // gives the non-finite result.
  return glm::inverse(glm::mat2(to_screen)) * (screen - Vector2(to_screen[3]));
}

}  // namespace qx
