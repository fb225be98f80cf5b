#pragma once

#include <optional>

#include "engine/base/function_ref.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace qx {

class Camera;
class UiGraphic;

enum class CanvasMode {
  Overlay,  // World units are screen pixels. Drawn over everything.
  Camera,   // Fills the view of its camera, and is drawn with it.
};

// The top of a tree of widgets, which fills the screen. A canvas within another only sorts its part of the
// tree: mode and scale are those of the root.
class Canvas : public Component {
 public:
  Canvas& RootCanvas();
  // Screen pixels a unit.
  float ScaleFactor();
  // Null for an overlay.
  Handle<Camera> DrawingCamera();
  // From the world to screen pixels, in x and y.
  Matrix4 WorldToScreen();
  // Lays a root canvas over the screen.
  void FitToScreen();

  // The running canvases that have none above them, in order of enabling.
  static void ForEachRoot(FunctionRef<void(Canvas&)> visit);

  void OnEnable() override;
  void OnDisable() override;

  bool hidden = false;  // Its widgets run on, but are neither drawn nor hit.
  CanvasMode mode = CanvasMode::Overlay;
  Handle<Camera> camera;
  float plane_distance = 100;
  // Higher ones are drawn later and hit first. A nested canvas without one keeps its place in the tree.
  std::optional<int> sort_order;
  // The size in units that the widgets were designed for; zero makes a unit one pixel.
  Vector2 reference_size;
  // What the scale follows, from the width (0) to the height (1). Without it all of the reference size fits.
  std::optional<float> match;
};

// The root canvas of the tree that holds the object, looking through inactive objects; null outside any.
Handle<Canvas> RootCanvasOf(const SceneObject& object);

// Fades its object and all below it, or takes them out of the pointer's way.
class UiGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_pointer = true;
};

// What lies below it is drawn and hit only within its rectangle.
class UiMask : public Component {};

// A graphic, with all that the objects above it mean for it.
struct PlacedGraphic {
  UiGraphic* graphic;
  Canvas* root;
  float root_scale;
  Rect rect;
  Matrix4 to_screen;
  Rect clip;  // In screen pixels.
  float alpha;
  bool blocks_pointer;
  float camera_depth;  // Infinite for an overlay.
  int sort_order;
  int sequence;
};

// Lays out every running canvas and gives its graphics from back to front. The list lasts until the next
// call, or until an object is destroyed.
std::span<const PlacedGraphic> LayOutCanvases();

// The point of a graphic's own plane that is seen at `screen`. Not finite for a plane seen edge-on.
Vector2 Unproject(const Matrix4& to_screen, const Vector2& screen);

}  // namespace qx
