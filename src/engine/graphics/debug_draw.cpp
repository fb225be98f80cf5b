#include "engine/graphics/debug_draw.h"

#include <memory>
#include <numbers>
#include <vector>

#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// Pixels across a band, as each camera sees it. Below one, bands break up between the rasteriser's
// pixels; much wider ones hide what they outline.
constexpr float kBandPixels = 1.5f;
// Metres across a band at the least.
constexpr float kBandWidth = 0.01f;
constexpr int kCircleSegments = 24;

struct State {
  // "--set debug_draw=1" shows them from the start.
  bool shown = Device::NumberSetting("debug_draw", 0) != 0;
  Color color = kWhite;
  std::vector<DebugDraw::Segment> segments;
};

State& Current() {
  static auto& state = *new State;
  return state;
}

// Half the width of a band at a point, for one camera.
struct Widths {
  explicit Widths(const Camera& camera) : camera(camera), eye(camera.Object().Position()) {}
  float At(const Vector3& point) const {
    const float pixels = static_cast<float>(std::max(1, camera.PixelSize().y));
    const float metres = camera.ViewHeightAt(std::max(camera.near_clip, Distance(point, eye)));
    return std::max(kBandWidth, metres / pixels * kBandPixels) / 2;
  }

  const Camera& camera;
  Vector3 eye;
};

// Two crossed bands along each segment, so that it shows from every side.
std::shared_ptr<const DrawList> BandsOf(std::span<const DebugDraw::Segment> segments, const Camera& camera) {
  auto list = std::make_shared<DrawList>();
  const Widths widths(camera);
  for (const auto& [from, to, color] : segments) {
    const Vector3 along = Normalized(to - from);
    if (along == Vector3{}) continue;
    Vector3 side = Normalized(Cross(along, kUp));
    if (side == Vector3{}) side = kRight;
    const Vector3 other = Normalized(Cross(along, side));
    const Color32 shade = Color32::From(color);
    const float start = widths.At(from), end = widths.At(to);
    for (const Vector3& across : {side, other}) {
      list->AddQuad({}, {DrawList::Vertex{from - across * start, {0, 0}, shade},
                         {from + across * start, {1, 0}, shade},
                         {to + across * end, {1, 1}, shade},
                         {to - across * end, {0, 1}, shade}});
    }
  }
  return list;
}

}  // namespace

void DebugDraw::Show(bool shown) { Current().shown = shown; }
bool DebugDraw::IsShown() { return Current().shown; }
void DebugDraw::SetColor(const Color& color) { Current().color = color; }

void DebugDraw::Line(const Vector3& from, const Vector3& to) {
  Current().segments.push_back({from, to, Current().color});
}

void DebugDraw::WireBox(const Vector3& center, const Vector3& size) {
  const Vector3 half = size / 2.0f;
  const auto corner = [&](int i) {
    return center + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
  };
  // Each edge joins two corners that differ in one axis.
  for (int i = 0; i < 8; ++i) {
    for (const int axis : {1, 2, 4}) {
      if (!(i & axis)) Line(corner(i), corner(i | axis));
    }
  }
}

void DebugDraw::WireSphere(const Vector3& center, float radius) {
  const auto point = [&](int plane, float angle) {
    const float c = radius * std::cos(angle), s = radius * std::sin(angle);
    return center + (plane == 0 ? Vector3{c, s, 0} : plane == 1 ? Vector3{c, 0, s} : Vector3{0, c, s});
  };
  for (int plane = 0; plane < 3; ++plane) {
    for (int i = 0; i < kCircleSegments; ++i) {
      const float step = 2 * std::numbers::pi_v<float> / kCircleSegments;
      Line(point(plane, step * static_cast<float>(i)), point(plane, step * static_cast<float>(i + 1)));
    }
  }
}

std::span<const DebugDraw::Segment> DebugDraw::Segments() { return Current().segments; }

void DebugDraw::BeginFrame() {
  Current().segments.clear();
  Current().color = kWhite;
}

void DebugDraw::Run() {
  if (!Current().shown) return;
  FrameLoop::RunDebugDrawing();
  if (Current().segments.empty()) return;
  for (Camera* camera : Camera::All())
    Graphics::DrawInScene(BandsOf(Current().segments, *camera), Matrix4(1), 0, 0, camera);
}

}  // namespace qx
