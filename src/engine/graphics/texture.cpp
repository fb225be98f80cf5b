/*
 * Checks the sizes of textures, arrays and render targets, and hands out shared ones. Apply takes
 * a texture's size from its image and raises the version, by which a copy can be known to be out
 * of date. A render target has no pixels here, only its spec. Its depth view is made on demand,
 * and Temporary lends targets from a pool that tells free ones by their reference count.
 */
#include "engine/graphics/texture.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_ENUM(TextureFilter, {"Point", TextureFilter::Point}, {"Linear", TextureFilter::Linear});
QX_ENUM(TextureWrap, {"Repeat", TextureWrap::Repeat}, {"Clamp", TextureWrap::Clamp},
        {"Mirror", TextureWrap::Mirror});

QX_TYPE(Texture, Asset) { type.Field("filter", &Texture::filter).Field("wrap", &Texture::wrap); }
QX_TYPE(TextureArray, Texture) { type.Field("layers", &TextureArray::layers); }
QX_TYPE(RenderTexture, Texture) {}

Texture::Texture(Image image) : image_(std::move(image)) { Apply(); }

const Ref<Texture>& Texture::White() {
  static auto& white = *new Ref<Texture>(MakeAsset<Texture>(1, 1, Color32{255, 255, 255, 255}));
  return white;
}

const Ref<Texture>& Texture::Black() {
  static auto& black = *new Ref<Texture>(MakeAsset<Texture>(1, 1));
  return black;
}

void Texture::Apply() {
  // A failed check throws before anything changes, so the old size and version stand.
  if (image_.pixels.empty() || image_.pixels.size() != static_cast<size_t>(image_.width) * image_.height)
    throw Error("a texture's pixels do not match its size");
  width_ = image_.width;
  height_ = image_.height;
  ++version_;
}

void Texture::OnDestroy() {
  image_ = {};
  gpu = {};
}

TextureArray::TextureArray(std::vector<Ref<Texture>> textures) : TextureArray() {
  layers = std::move(textures);
  TextureArray::OnLoaded();
}

void TextureArray::OnLoaded() {
  if (layers.empty()) throw Error("a texture array needs layers");
  width_ = layers[0]->Width();
  height_ = layers[0]->Height();
  for (const Ref<Texture>& layer : layers) {
    // Read from the images, not from Width, so the first layer fails too if its image changed size
    // without an Apply.
    if (layer->Pixels().width != width_ || layer->Pixels().height != height_)
      throw Error("the layers of a texture array differ in size");
  }
}

RenderTexture::RenderTexture(const TargetSpec& spec)
    : Texture(Vector2Int(spec.width, spec.height)), spec_(spec) {
  if (std::min(width_, height_) < 1 || std::max({width_, height_, spec.slices}) > Image::kMaxSide)
    throw Error("a render texture cannot be {} by {} pixels", width_, height_);
  wrap = TextureWrap::Clamp;
}

namespace {

// Shares the depth buffer of its owner, which the driver binds in its place.
class DepthView final : public Texture {
 public:
  explicit DepthView(const RenderTexture& owner) : Texture(Vector2Int(owner.Width(), owner.Height())) {
    // A plain pointer, since a Ref here and the owner's Ref to this view would keep each other
    // alive. The view must not outlive its owner.
    depth_of_ = &owner;
    filter = TextureFilter::Point;
    wrap = TextureWrap::Clamp;
  }
};

}  // namespace

const Ref<Texture>& RenderTexture::Depth() const {
  if (!spec_.depth_buffer || spec_.slices > 0)
    throw Error("a render texture without a depth buffer has no depth");
  if (!depth_) depth_ = MakeAsset<DepthView>(*this);
  return depth_;
}

Ref<RenderTexture> RenderTexture::Temporary(const TargetSpec& spec) {
  // A window that is being resized asks for many sizes, so the idle ones must not stay.
  constexpr int kIdleFrames = 8;
  struct Pooled {
    Ref<RenderTexture> texture;
    int last_frame;
  };
  static auto& pool = *new std::vector<Pooled>;
  // Age counts from the last handing out: a target lent in frame 100 leaves the pool with the
  // first call from frame 109 on.
  std::erase_if(
      pool, [](const Pooled& p) { return !p.texture || Time::FrameCount() - p.last_frame > kIdleFrames; });
  for (auto& [texture, last_frame] : pool) {
    // A count of 1 means that only the pool holds it. The copy returned below raises it to 2, so
    // nobody else is given the same target.
    if (texture.Untyped().use_count() > 1 || texture->Spec() != spec) continue;
    last_frame = Time::FrameCount();
    return texture;
  }
  return pool.emplace_back(MakeAsset<RenderTexture>(spec), Time::FrameCount()).texture;
}

}  // namespace qx
