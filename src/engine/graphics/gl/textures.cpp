/*
 * Keeps the driver's copies of textures and render targets, binds them for sampling or drawing,
 * and reads them back. Most paths go through CopyOf, which creates or refreshes a copy when the
 * texture's version has changed. Uploads work on a scratch unit and restore the active unit and
 * framebuffer, so they can happen in the middle of setting up a draw. Sampling is remembered with
 * each copy and sent again only when it differs. The shadow map stands apart, with its own texture
 * and framebuffer, and is used in the order BeginShadowMap, SelectCascade for each part,
 * EndShadowMap.
 */
#include <GLES3/gl31.h>
// After the core header, whose types it uses.
#include <GLES2/gl2ext.h>

#include "engine/base/block_pool.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/device/device.h"
#include "engine/graphics/gl/driver.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/read_back.h"

namespace qx {
namespace gl {
namespace {

// Uploads happen here, so that they never disturb what a draw has bound.
constexpr int kScratchUnit = 15;

// A few more fetches where a texture is seen at a slant keep it sharp there; more than this costs much and
// is hardly seen on a phone's screen.
constexpr float kAnisotropy = 4;

struct Sampling {
  bool operator==(const Sampling&) const = default;

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = false;
  // The largest level that is sampled: 0 is full size, and each step halves it.
  int base_level = 0;
  bool anisotropic = false;
};

// The driver's side of one texture. `kind` changes from 2D when an array or a target with slices
// is uploaded. An empty `sampling` makes the next bind set every parameter. Only flat targets get
// a framebuffer, and `depth` only if they ask for a depth buffer.
struct GpuTexture {
  Object texture{Object::Kind::Texture};
  GLenum kind = GL_TEXTURE_2D;
  uint32_t version = 0;
  bool has_mipmaps = false;  // For this version.
  std::optional<Sampling> sampling;
  std::optional<Object> framebuffer, depth;
};

class ScratchUnit {
 public:
  ScratchUnit() {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer_);
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
  }
  ~ScratchUnit() {
    // The driver reports the whole enum with GL_TEXTURE0 in it, so nothing is added here.
    glActiveTexture(unit_);
    // This binds for reading as well as drawing, so a read framebuffer bound before an upload does
    // not survive it. Look up copies first and bind afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }

 private:
  GLint unit_ = 0, framebuffer_ = 0;
};

// The table follows the order of TargetFormat. A value outside it falls back on GL_RGBA8.
GLenum FormatOf(const RenderTexture& target) {
  constexpr GLenum kFormats[] = {GL_RGBA8, GL_R8, GL_RGBA16F};
  const auto index = static_cast<size_t>(target.Spec().format);
  return kFormats[HasIndex(kFormats, index) ? index : 0];
}

// Expects the framebuffer that is to have the depth to be bound, and leaves the new texture bound
// to the active unit.
void AttachDepth(GLuint texture, GLenum format, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
}

void CreateTarget(GpuTexture& gpu, const RenderTexture& target) {
  const TargetSpec& spec = target.Spec();
  // A target with slices is a 3D texture for compute shaders. It gets no framebuffer, and
  // FramebufferOf refuses it.
  if (spec.slices > 0) {
    glBindTexture(gpu.kind = GL_TEXTURE_3D, gpu.texture);
    return glTexStorage3D(gpu.kind, 1, FormatOf(target), spec.width, spec.height, spec.slices);
  }
  glBindTexture(gpu.kind, gpu.texture);
  glTexStorage2D(gpu.kind, 1, FormatOf(target), spec.width, spec.height);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer.emplace(Object::Kind::Framebuffer));
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, gpu.kind, gpu.texture, 0);
  if (spec.depth_buffer)
    AttachDepth(gpu.depth.emplace(Object::Kind::Texture), GL_DEPTH_COMPONENT24, spec.width, spec.height);
  // New storage has undefined contents, so a target that is sampled before it is drawn into would
  // show noise.
  Clear(kClear, true);
}

void UploadLayers(GpuTexture& gpu, const TextureArray& array) {
  const int width = array.Width(), height = array.Height(), count = static_cast<int>(array.layers.size());
  glBindTexture(gpu.kind = GL_TEXTURE_2D_ARRAY, gpu.texture);
  // Reserves all layers without contents; the loop fills them one by one.
  glTexImage3D(gpu.kind, 0, GL_RGBA8, width, height, count, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (int i = 0; i < count; ++i) {
    const Ref<Texture>& layer = array.layers[i];
    // The upload reads width * height pixels, so a layer that is missing or of another size is
    // passed over.
    if (layer && std::ssize(layer->Pixels().pixels) == width * height)
      glTexSubImage3D(gpu.kind, 0, 0, 0, i, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      layer->Pixels().pixels.data());
  }
}

void Upload(GpuTexture& gpu, const Texture& texture) {
  const ScratchUnit scratch;
  // What was derived from the old contents is forgotten here: the next BindTexture sets the
  // sampling again and makes new smaller levels.
  gpu.version = texture.Version();
  gpu.has_mipmaps = false;
  gpu.sampling.reset();
  // Render targets and arrays are recognised by their type before the plain path, which takes a
  // single image from Pixels().
  if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) return CreateTarget(gpu, *target);
  if (const auto* array = dynamic_cast<const TextureArray*>(&texture)) return UploadLayers(gpu, *array);
  const Image& image = texture.Pixels();
  glBindTexture(gpu.kind, gpu.texture);
  glTexImage2D(gpu.kind, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
}

GpuTexture& CopyOf(const Texture& texture) {
  const bool is_new = !texture.gpu.object;
  // Each tile streamed in brings textures of its own.
  if (is_new) texture.gpu.object = MakePooled<GpuTexture>();
  auto& gpu = *static_cast<GpuTexture*>(texture.gpu.object.get());
  // A new copy starts at version 0, which the texture may have too, so being new is checked by
  // itself.
  if (is_new || gpu.version != texture.Version()) Upload(gpu, texture);
  return gpu;
}

GLuint FramebufferOf(const RenderTexture& target) {
  const GpuTexture& gpu = CopyOf(target);
  if (!gpu.framebuffer) throw Error("a 3D texture cannot be drawn into or read");
  return *gpu.framebuffer;
}

// 0 when the driver cannot filter anisotropically. The software rasteriser can, but it walks every texel
// under a pixel's whole footprint at the level that it picks; where the footprint is wider than a texture's
// smallest level, as on far ground at a slant, that walk has no bound and a frame may never end. So there it
// is left plain.
float Anisotropy() {
  // Asked once, at the first use, and kept from then on.
  static const float anisotropy = [] {
    if (!HasExtension("GL_EXT_texture_filter_anisotropic") || Contains(DriverName(), "llvmpipe")) return 0.0f;
    float most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    return std::min(most, kAnisotropy);
  }();
  return anisotropy;
}

// What the texture asks for, within the limits of the quality settings.
Sampling SamplingOf(const Texture& texture) {
  Sampling sampling{.filter = texture.filter, .wrap = texture.wrap, .mipmaps = texture.mipmaps};
  // Without mipmaps there is only the full-size level, so the quality limit cannot apply.
  if (!texture.mipmaps) return sampling;
  const DrawQuality& quality = Graphics::Quality();
  // The number of halvings down to a single texel: 1024 has 11 bits and gives 10, 300 has 9 and
  // gives 8. A size of 0 gives -1, which the next line raises to 0.
  const int last_level =
      std::bit_width(static_cast<unsigned>(std::max(texture.Width(), texture.Height()))) - 1;
  // A limit of 2 draws a texture of 1024 from its level of 256. The clamp keeps a small texture
  // from being asked for a level that it lacks.
  sampling.base_level = Clamp(quality.texture_limit, 0, std::max(last_level, 0));
  // Drivers may blend texels for it, which a texture that asks for points must not see.
  sampling.anisotropic = quality.anisotropic_filtering && texture.filter == TextureFilter::Linear;
  return sampling;
}

// Acts on the texture bound to the active unit.
void SetSampling(GLenum kind, const Sampling& sampling) {
  const bool smooth = sampling.filter == TextureFilter::Linear;
  const GLint plain = smooth ? GL_LINEAR : GL_NEAREST;
  // One level at a time: blending two would double the cost of each fetch.
  const GLint levelled = smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, plain);
  // A filter that uses levels would make a texture without them incomplete, and it would not be
  // sampled properly.
  glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, sampling.mipmaps ? levelled : plain);
  const GLint wrap = sampling.wrap == TextureWrap::Repeat   ? GL_REPEAT
                     : sampling.wrap == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                                            : GL_CLAMP_TO_EDGE;
  // The third axis matters for 3D textures; the others ignore it.
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    glTexParameteri(kind, axis, wrap);
  glTexParameteri(kind, GL_TEXTURE_BASE_LEVEL, sampling.base_level);
  // Without the extension its parameter must not be set at all. The first texture that would have
  // used it leaves one line in the log.
  if (Anisotropy() > 0) {
    glTexParameterf(kind, GL_TEXTURE_MAX_ANISOTROPY_EXT, sampling.anisotropic ? Anisotropy() : 1);
  } else if (static bool told = false; sampling.anisotropic && !std::exchange(told, true)) {
    Log::Info("the driver cannot filter textures anisotropically; they are filtered plainly");
  }
}

struct ShadowMap {
  Object texture{Object::Kind::Texture}, framebuffer{Object::Kind::Framebuffer};
  // The number and size for which the texture was made. BeginShadowMap makes a new one when either
  // differs.
  int cascades = 0, resolution = 0;
};
auto& shadow_map = *new std::optional<ShadowMap>;

// Writes four bytes for each pixel, rows without gaps. While a pixel pack buffer is bound,
// `destination` is an offset into it, so null means its start. Half-float and 3D targets throw
// before anything is bound.
void ReadPixels(const RenderTexture& target, void* destination) {
  if (target.Spec().format == TargetFormat::RgbaHalf) throw Error("a half-float target cannot be read back");
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(target));
  glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, destination);
}

}  // namespace

void BindTexture(const Texture& texture, SamplingOverride override) {
  if (const RenderTexture* owner = texture.DepthOf()) {
    // The depth is read as it is stored, texel by texel: depth formats cannot be filtered or compared here.
    GpuTexture& gpu = CopyOf(*owner);
    // A target without a depth buffer leaves the unit with no texture.
    glBindTexture(GL_TEXTURE_2D, gpu.depth ? static_cast<GLuint>(*gpu.depth) : 0);
    SetSampling(GL_TEXTURE_2D, {.filter = TextureFilter::Point, .wrap = TextureWrap::Clamp});
    // With comparison off, an ordinary sampler can read the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    return;
  }
  // CopyOf may upload first, but on the scratch unit, so the unit chosen by the caller is still
  // active here.
  GpuTexture& gpu = CopyOf(texture);
  glBindTexture(gpu.kind, gpu.texture);
  Sampling sampling = SamplingOf(texture);
  // The driver's copy holds the sampling of the last draw, and the next that wants another sets it again.
  if (override.clamped) sampling.wrap = TextureWrap::Clamp;
  if (override.full_detail) sampling.base_level = 0;
  // Two draws that sample a texture alike set its parameters once. Upload empties the stored
  // value, so a refreshed texture gets past this line.
  if (std::exchange(gpu.sampling, sampling) == sampling) return;
  // The smaller levels are made from the full-size one, whatever level is drawn from.
  if (sampling.mipmaps && !std::exchange(gpu.has_mipmaps, true)) {
    // glGenerateMipmap starts from the base level, which an earlier draw may have left higher.
    // SetSampling then puts the wanted one in place.
    glTexParameteri(gpu.kind, GL_TEXTURE_BASE_LEVEL, 0);
    glGenerateMipmap(gpu.kind);
  }
  SetSampling(gpu.kind, sampling);
}

void BindImage(int unit, const RenderTexture& texture) {
  // A target with slices is bound with all its layers, so that a shader can write anywhere in the
  // volume.
  glBindImageTexture(unit, CopyOf(texture).texture, 0, texture.Spec().slices > 0, 0, GL_READ_WRITE,
                     FormatOf(texture));
}

void BindTarget(const RenderTexture& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
  glViewport(0, 0, target.Width(), target.Height());
  // BeginShadowMap switches the offset on, and EndShadowMap leaves it so. Binding an ordinary
  // target ends it.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void BindTarget(const RenderTexture& target, const RenderTexture& depth_of) {
  if (target.Width() != depth_of.Width() || target.Height() != depth_of.Height() || target.Spec().slices > 0)
    throw Error("a target borrows the depth only of a target of its own size");
  const GpuTexture& colour = CopyOf(target);
  const GpuTexture& depth = CopyOf(depth_of);
  if (!depth.depth) throw Error("a target without depth lends none");
  // One framebuffer serves all such pairs, and both attachments are replaced at each call.
  static auto& framebuffer = *new Object(Object::Kind::Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.texture, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *depth.depth, 0);
  glViewport(0, 0, target.Width(), target.Height());
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Clear(std::optional<Color> color, bool depth) {
  // glClear obeys the write masks, which the last draw may have left off.
  glColorMask(true, true, true, true);
  glDepthMask(true);
  if (color) glClearColor(color->r, color->g, color->b, color->a);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void CopyTarget(const RenderTexture& source, const RenderTexture* destination) {
  const Vector2Int from(source.Width(), source.Height());
  const Vector2Int to = destination ? Vector2Int(destination->Width(), destination->Height())
                                    : Vector2Int(Screen::Width(), Screen::Height());
  // Both are looked up before either is bound: making the destination's copy restores the old
  // framebuffer for reading too, and would undo a source bound earlier.
  const GLuint reading = FramebufferOf(source), drawing = destination ? FramebufferOf(*destination) : 0;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, reading);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawing);
  // Equal sizes are copied texel for texel; others are smoothed as they are stretched.
  glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT,
                    from == to ? GL_NEAREST : GL_LINEAR);
}

void BeginShadowMap(int cascades, int resolution) {
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  if (!shadow_map || shadow_map->cascades != cascades || shadow_map->resolution != resolution) {
    ShadowMap& map = shadow_map.emplace();
    map.cascades = cascades;
    map.resolution = resolution;
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    // The cascades lie side by side: 3 at a resolution of 1024 make a texture of 3072 by 1024.
    AttachDepth(map.texture, GL_DEPTH_COMPONENT16, cascades * resolution, resolution);
    SetSampling(GL_TEXTURE_2D, {.filter = TextureFilter::Linear, .wrap = TextureWrap::Clamp});
    // The shader gets the result of comparing a depth with the stored one, and the linear filter
    // blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  }
  // Takes the map off its unit while it is drawn into, since sampling a texture that is also the
  // target is undefined. EndShadowMap puts it back.
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_map->framebuffer);
  // The viewport does not limit a clear, so this empties all cascades at once, before the first is
  // selected.
  Clear({}, true);
  // Keeps a surface from shadowing itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 4);
}

// Limits drawing to one square: at 1024, index 2 covers x from 2048 to 3072. BeginShadowMap must
// have made the map.
void SelectCascade(int index) {
  glViewport(index * shadow_map->resolution, 0, shadow_map->resolution, shadow_map->resolution);
}

void EndShadowMap() {
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_map->texture);
}

}  // namespace gl

bool RenderTexture::CanDrawInto(TargetFormat format) {
  switch (format) {
    case TargetFormat::Rgba8:
    case TargetFormat::R8:
      return true;
    case TargetFormat::RgbaHalf:
      // Asking for extensions needs the context, which may not exist yet when this is called.
      gl::Start();
      return gl::HasExtension("GL_EXT_color_buffer_half_float") ||
             gl::HasExtension("GL_EXT_color_buffer_float");
  }
  return false;
}

// Waits until the driver has finished drawing the target, which may hold up the frame.
// ReadBack::Request avoids that wait.
Image RenderTexture::Read() const {
  gl::Start();
  Image image(Width(), Height());
  gl::ReadPixels(*this, image.pixels.data());
  return image;
}

// Has the target copied into a buffer of the driver's, and fetches it from there in a task posted
// to the main thread. The caller gets the request at once, before its image is filled.
std::shared_ptr<ReadBack> ReadBack::Request(const RenderTexture& source) {
  gl::Start();
  const auto request = std::make_shared<ReadBack>();
  request->image_ = Image(source.Width(), source.Height());
  const auto size = static_cast<GLsizeiptr>(request->image_.pixels.size() * sizeof(Color32));
  // The posted task holds the buffer and the request by shared pointers, so both last until it has
  // run, even if the caller drops the request.
  const auto buffer = std::make_shared<gl::Object>(gl::Object::Kind::Buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, *buffer);
  glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
  // With the pack buffer bound, null is an offset and the call returns without waiting. If the
  // target cannot be read, `started` is false, nothing is mapped below, and the request still
  // finishes, with the error.
  const bool started = Guarded([&] { gl::ReadPixels(source, nullptr); });
  // Left bound, the buffer would catch the next ordinary read, whose pointer would be taken for an
  // offset.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Sends the commands on their way, so that the copy goes ahead while the frame continues.
  glFlush();

  // A frame later the copy has normally been made, and mapping the buffer does not wait.
  MainThread::Post([=] {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, *buffer);
    const void* bytes = started ? glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, size, GL_MAP_READ_BIT) : nullptr;
    if (bytes) {
      std::memcpy(request->image_.pixels.data(), bytes, size);
      glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    request->Finish(bytes ? "" : "the target could not be read back");
  });
  return request;
}

}  // namespace qx
