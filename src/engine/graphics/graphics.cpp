#include "engine/graphics/graphics.h"

#include "engine/device/device.h"
#include "engine/device/window.h"
#include "engine/graphics/material.h"
#include "engine/graphics/pipeline/painter.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/sphere_watch.h"

namespace qx {
namespace {

struct Pipeline {
  DrawQuality quality;
  Event<> frame_beginning;
  Event<Camera&> camera_beginning, camera_finished;
  Event<Camera&, const CameraSetup&> camera_prepared;
  Event<Camera&, const Ref<RenderTexture>&> picture_drawn;

  std::vector<Handle<Camera>> cameras;
  // A hook may draw another camera, so each level of nesting has a culler of its own.
  std::array<Culler, 3> cullers;
  size_t nesting = 0;
  Painter painter;
  Ref<RenderTexture> screen;
  bool rasterising = false;
  uint64_t picture_count = 0;
};
Pipeline& pipeline = *new Pipeline;

Ref<RenderTexture> TargetOfScale(float scale) {
  const auto scaled = [&](int pixels) {
    return Clamp(RoundToInt(static_cast<float>(pixels) * scale), 1, Image::kMaxSide);
  };
  return RenderTexture::Temporary(
      {.width = scaled(Screen::Width()), .height = scaled(Screen::Height()), .depth_buffer = true});
}

bool PostProcesses(const Camera& camera) {
  return camera.post_processing && camera.post_processing->shader &&
         (camera.clear == ClearMode::Sky || camera.clear == ClearMode::Color);
}

// Effects go into a texture of their own, which only post-processing reads.
bool DrawsEffects(const Camera& camera) { return camera.draw_effects && PostProcesses(camera); }

// The picture is drawn at the render scale into a texture of its own, which the camera's material composes
// onto the target, stretching it where the sizes differ.
void RasteriseWithPostProcessing(Camera& camera, const Culler& culled) {
  const RenderTexture& final = camera.target ? *camera.target : *pipeline.screen;
  const float scale = camera.target ? 1 : culled.setup.render_scale;
  const auto scaled = [&](int pixels) {
    return Clamp(RoundToInt(static_cast<float>(pixels) * scale), 1, Image::kMaxSide);
  };
  const Ref<RenderTexture> picture = RenderTexture::Temporary(
      {.width = scaled(final.Width()), .height = scaled(final.Height()), .depth_buffer = true});
  // The effects have a texture of their own only while the camera draws some.
  Ref<RenderTexture> effects;
  if (DrawsEffects(camera))
    effects = RenderTexture::Temporary({.width = picture->Width(), .height = picture->Height()});
  pipeline.painter.Paint(camera, culled, *picture, effects.Get());
  pipeline.picture_drawn.FireGuarded(camera, picture);
  pipeline.painter.ComposePicture(camera, culled, picture, final, effects);
}

void Rasterise(Camera& camera, const Culler& culled) {
  if (PostProcesses(camera)) return RasteriseWithPostProcessing(camera, culled);
  if (camera.target) return pipeline.painter.Paint(camera, culled, *camera.target);
  if (culled.setup.render_scale == 1) return pipeline.painter.Paint(camera, culled, *pipeline.screen);
  const Ref<RenderTexture> scaled = TargetOfScale(culled.setup.render_scale);
  pipeline.painter.Paint(camera, culled, *scaled);
  gl::CopyTarget(*scaled, pipeline.screen.Get());
}

void DrawCamera(Handle<Camera> camera) {
  if (pipeline.nesting == pipeline.cullers.size())
    throw Error("cameras are drawn within each other too deeply");
  Culler& culler = pipeline.cullers[pipeline.nesting++];
  Guarded([&] {
    pipeline.camera_beginning.FireGuarded(*camera);
    culler.Run(*camera);
    SphereWatch::UpdateAll(*camera, culler.view.frustum);
    pipeline.camera_prepared.FireGuarded(*camera, culler.setup);
    // Listed after the hooks, which may draw other cameras with the same painter.
    pipeline.painter.List(*camera, culler, DrawsEffects(*camera));
    if (pipeline.rasterising) Rasterise(*camera, culler);
    pipeline.camera_finished.FireGuarded(*camera);
  });
  --pipeline.nesting;
}

void BeginScreen() {
  gl::Start();
  pipeline.screen = nullptr;  // Back to the pool, which gives it again unless the size has changed.
  pipeline.screen = TargetOfScale(1);
  gl::BindTarget(*pipeline.screen);
  gl::Clear(kBlack, true);
}

void DrawPicture(bool rasterise) {
  if (Submissions::Instance().InPicture()) throw Error("a picture cannot be begun within another");
  if (rasterise) BeginScreen();
  pipeline.rasterising = rasterise;
  ++pipeline.picture_count;
  Submissions::Instance().BeginPicture();
  pipeline.frame_beginning.FireGuarded();

  pipeline.cameras.assign(Camera::All().begin(), Camera::All().end());
  // Those with targets come first, since the others may show what they drew.
  std::ranges::sort(pipeline.cameras, {}, [](const Handle<Camera>& camera) {
    return std::tuple(!camera->target, std::isnan(camera->depth) ? 0 : camera->depth, camera.Life().Serial());
  });
  for (const Handle<Camera>& camera : pipeline.cameras) {
    if (camera && camera->IsRunning()) DrawCamera(camera);
  }
  SkinnedMeshRenderer::PoseUndrawn();
  if (rasterise) pipeline.painter.PaintOverlays(*pipeline.screen);
  Submissions::Instance().EndPicture();
  pipeline.rasterising = false;
}

}  // namespace

DrawQuality& Graphics::Quality() { return pipeline.quality; }
Event<>& Graphics::FrameBeginning() { return pipeline.frame_beginning; }
Event<Camera&>& Graphics::CameraBeginning() { return pipeline.camera_beginning; }
Event<Camera&, const CameraSetup&>& Graphics::CameraPrepared() { return pipeline.camera_prepared; }
Event<Camera&>& Graphics::CameraFinished() { return pipeline.camera_finished; }
Event<Camera&, const Ref<RenderTexture>&>& Graphics::PictureDrawn() { return pipeline.picture_drawn; }
bool Graphics::IsRasterising() { return pipeline.rasterising; }
uint64_t Graphics::PictureCount() { return pipeline.picture_count; }

std::string Graphics::GpuName() {
  return Device::Setting("gpu", Window::IsVisible() ? gl::DriverName() : "Headless");
}

void Graphics::DrawFrame() {
  Submissions::Instance().Fresh();
  DrawPicture(Window::IsVisible());
  Submissions::Instance().MarkDrawn();
  if (!Window::IsVisible()) return;
  gl::CopyTarget(*pipeline.screen, nullptr);
  Window::Present();
}

Image Graphics::Capture() {
  DrawPicture(true);
  Image image = pipeline.screen->Read();
  for (Color32& pixel : image.pixels) pixel.a = 255;
  return image;
}

void Graphics::RenderNow(Camera& camera) {
  if (!camera.target) throw Error("a camera needs a target to be drawn on its own");
  // Within a headless picture it is listed as the others are, and not rasterised.
  const bool rasterise = pipeline.rasterising || !Submissions::Instance().InPicture();
  if (rasterise) gl::Start();
  ++pipeline.picture_count;
  const bool was_rasterising = std::exchange(pipeline.rasterising, rasterise);
  Guarded([&] { DrawCamera(camera); });
  pipeline.rasterising = was_rasterising;
}

}  // namespace qx
