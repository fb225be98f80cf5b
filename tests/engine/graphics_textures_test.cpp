#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/gl/driver.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics_support.h"

namespace qx {
namespace {

Ref<Material> Showing(Ref<Texture> texture) {
  const Ref<Material> material = MakeAsset<Material>(Shader::BuiltIn("unlit"));
  material->SetColor(kColorProperty, kWhite);
  material->SetTexture(kTextureProperty, std::move(texture));
  return material;
}

float Brightness(const Color32& pixel) { return pixel.ToColor().r; }

// Four by four texels, black and white in turn: one level down every texel is grey.
TEST_F(GraphicsTest, TheTextureLimitDrawsMipmappedTexturesFromASmallerLevelFromTheNextDrawOn) {
  Image board(4, 4, Color32::From(kWhite));
  for (int y = 0; y < 4; ++y) {
    for (int x = (y + 1) % 2; x < 4; x += 2) board.At(x, y) = Color32::From(kBlack);
  }
  const auto mipmapped = MakeAsset<Texture>(board), plain = MakeAsset<Texture>(board);
  const auto dot = MakeAsset<Texture>(1, 1, Color32::From(kWhite));
  for (const Ref<Texture>& texture : {mipmapped, plain, dot}) texture->filter = TextureFilter::Point;
  mipmapped->mipmaps = dot->mipmaps = true;
  const struct {
    Ref<Texture> texture;
    float x;
  } quads[] = {{mipmapped, -4}, {plain, 0}, {dot, 4}};
  for (const auto& [texture, x] : quads) Put(Primitive::Quad, {x, 0, 0}, 3, Showing(texture));

  // The centres of two neighbouring texels of the bottom row.
  const auto texels = [&](float x) {
    return std::pair(Brightness(PixelAt({x - 1.125f, -1.125f, 0})),
                     Brightness(PixelAt({x - 0.375f, -1.125f, 0})));
  };
  const struct {
    int limit;
    bool sharp;  // Of the mipmapped board.
  } cases[] = {{0, true}, {1, false}, {5, false}, {0, true}};
  for (const auto& [limit, sharp] : cases) {
    Graphics::Quality().texture_limit = limit;
    Shoot();
    const auto [left, right] = texels(-4);
    if (sharp) {
      EXPECT_NEAR(std::abs(left - right), 1, 0.05f) << limit;
    } else {
      EXPECT_NEAR(left, 0.5f, 0.05f) << limit;
      EXPECT_NEAR(right, 0.5f, 0.05f) << limit;
    }
    const auto [plain_left, plain_right] = texels(0);
    EXPECT_NEAR(std::abs(plain_left - plain_right), 1, 0.05f) << "without mipmaps, at " << limit;
    EXPECT_THAT(PixelAt({4, 0, 0}), LooksLike(kWhite))
        << "a texture has no level below its last, at " << limit;
  }
}

// The interface draws its pictures about their own size, so it draws them at full detail in its own draws:
// the world that shows the same texture keeps to the limit.
TEST_F(GraphicsTest, TheInterfaceDrawsAPictureAtFullDetailWhereTheWorldKeepsToTheTextureLimit) {
  Image board(4, 4, Color32::From(kWhite));
  for (int y = 0; y < 4; ++y) {
    for (int x = (y + 1) % 2; x < 4; x += 2) board.At(x, y) = Color32::From(kBlack);
  }
  const auto texture = MakeAsset<Texture>(board);
  texture->filter = TextureFilter::Point;
  texture->mipmaps = true;
  Put(Primitive::Quad, {-4, 0, 0}, 3, Showing(texture));
  // Forty pixels square about (130, 60), ten to a texel.
  SceneObject& picture =
      SceneObject::Create("Picture", SceneObject::Create("Canvas").AddComponent<Canvas>().Object());
  picture.AddComponent<UiRect>().SetAnchoredPosition({50, 0});
  picture.GetComponent<UiRect>()->SetSize({40, 40});
  picture.AddComponent<UiRawImage>().texture = texture;
  Graphics::Quality().texture_limit = 1;

  for (int frame = 0; frame < 2; ++frame) {
    Shoot();
    EXPECT_NEAR(Brightness(PixelAt({-5.125f, -1.125f, 0})), 0.5f, 0.05f) << "the world's, frame " << frame;
    EXPECT_NEAR(std::abs(Brightness(picture_.At(115, 45)) - Brightness(picture_.At(125, 45))), 1, 0.05f)
        << "the interface's, frame " << frame;
  }
}

TEST_F(GraphicsTest, AMirroredTextureRepeatsTurnedRoundPastItsRim) {
  Image halves(2, 1, Color32::From(kBlack));
  halves.At(1, 0) = Color32::From(kWhite);
  const auto texture = MakeAsset<Texture>(halves);
  texture->filter = TextureFilter::Point;
  // Twice across.
  MeshData twice = *Mesh::Of(Primitive::Quad);
  for (Vector2& uv : twice.uvs) uv.x *= 2;
  MeshRenderer::Create(MakeAsset<Mesh>(std::move(twice)), Showing(texture))
      .Object()
      .SetLocalScale(Vector3(4));

  const struct {
    TextureWrap wrap;
    bool turned;  // Black, white, white, black, rather than black, white, black, white.
  } cases[] = {{TextureWrap::Mirror, true}, {TextureWrap::Repeat, false}};
  for (const auto& [wrap, turned] : cases) {
    texture->wrap = wrap;
    Shoot();
    std::array<float, 4> quarters;
    for (int i = 0; i < 4; ++i) quarters[i] = Brightness(PixelAt({-1.5f + static_cast<float>(i), 0, 0}));
    EXPECT_NEAR(std::abs(quarters[0] - quarters[1]), 1, 0.05f) << static_cast<int>(wrap);
    EXPECT_EQ(quarters[0] == quarters[3] && quarters[1] == quarters[2], turned) << static_cast<int>(wrap);
  }
}

// Stripes along the view, on the ground far ahead: seen at a slant they are squeezed into few pixels from
// front to back, which plain mipmapping answers with a level so small that they blur into grey.
TEST_F(GraphicsTest, AnisotropicFilteringKeepsTexturesSeenAtASlantSharp) {
  Image stripes(64, 64, Color32::From(kWhite));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (x / 4 % 2) stripes.At(x, y) = Color32::From(kBlack);
    }
  }
  const auto texture = MakeAsset<Texture>(stripes);
  texture->mipmaps = true;
  Put(Primitive::Plane, {0, 0, 25}, 40, Showing(texture));
  camera_.Object().SetPosition({0, 1, -10});

  // The darkest and the brightest pixel of a row far ahead.
  const auto extremes = [&] {
    Shoot();
    const int row = FloorToInt(camera_.WorldToScreenPoint({0, 0, 30}).y);
    std::pair range(1.0f, 0.0f);
    for (int x = 40; x < 120; ++x) {
      range.first = std::min(range.first, Brightness(picture_.At(x, row)));
      range.second = std::max(range.second, Brightness(picture_.At(x, row)));
    }
    return range;
  };
  Graphics::Quality().anisotropic_filtering = false;
  const auto [plain_darkest, plain_brightest] = extremes();
  EXPECT_NEAR(plain_darkest, 0.5f, 0.1f);
  EXPECT_NEAR(plain_brightest, 0.5f, 0.1f);
  Graphics::Quality().anisotropic_filtering = true;
  const auto [darkest, brightest] = extremes();
  if (Contains(gl::DriverName(), "llvmpipe")) {
    // The software rasteriser is left without it: its filter can take minutes over one frame of far ground.
    EXPECT_EQ(darkest, plain_darkest);
    EXPECT_EQ(brightest, plain_brightest);
  } else {
    EXPECT_LT(darkest, 0.2f);
    EXPECT_GT(brightest, 0.8f);
  }
}

}  // namespace
}  // namespace qx
