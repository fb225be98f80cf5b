#include "avatar/texture_packer.h"
#include "core/log_subsystem.h"
#include "engine/graphics/texture.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class Atlases : public EngineTest {
 protected:
  Atlases() { LogSubsystem::bPrintLogImmediate = true; }
};

std::vector<const PackerInfo*> Pointers(const std::vector<PackerInfo>& infos) {
  std::vector<const PackerInfo*> pointers;
  for (const PackerInfo& info : infos) pointers.push_back(&info);
  return pointers;
}

// Every rectangle inside the atlas, and none over another.
void ExpectApart(const std::vector<Rect>& rects) {
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].x, 0);
    EXPECT_GE(rects[i].y, 0);
    EXPECT_LE(rects[i].Max().x, 1 + 1e-6f);
    EXPECT_LE(rects[i].Max().y, 1 + 1e-6f);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j])) << i << " and " << j;
  }
}

TEST_F(Atlases, TexturesArePlacedOnceEachAndMissingOnesGetNothing) {
  std::vector<Rect> rects;
  const PackerInfo big(512, 512, 100);
  ASSERT_TRUE(TexturePacker::PackTextureAtlasSimple(4096, 512, 1, {&big}, rects, 0));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], TexturePackerNode::MinMaxRect(0, 0, 0.2f, 1));  // The width is at most 2560.

  const Texture skin(256, 256), hair(128, 64);
  const PackerInfo first = PackerInfo::GetPackerInfoFromTexture(skin, 100), again(skin, 50), other(hair, 100);
  const PackerInfo sized_a(64, 64, 100), sized_b(64, 64, 100);
  rects.clear();
  ASSERT_TRUE(TexturePacker::PackTextureAtlasSimple(
      512, 512, 6, {&first, nullptr, &other, &again, &sized_a, &sized_b}, rects, 2));
  ASSERT_EQ(rects.size(), 6u);
  EXPECT_EQ(rects[1], Rect{});
  EXPECT_EQ(rects[3], rects[0]);
  // Infos made from sizes are not one texture, however alike.
  EXPECT_NE(rects[4], rects[5]);
  EXPECT_EQ(TexturePacker::uniqueTextures.size(), 4u);
  EXPECT_NEAR(rects[0].width, 0.5f, 1e-6f);
  EXPECT_NEAR(rects[2].width * 512, 128, 1e-3f);
  EXPECT_NEAR(rects[2].height * 512, 64, 1e-3f);
  ExpectApart({rects[0], rects[2], rects[4], rects[5]});
}

TEST_F(Atlases, WhatDoesNotFitShrinksByQuartersUntilItDoes) {
  // As wide as the atlas is never placed as it is.
  std::vector<Rect> rects(1);
  ASSERT_TRUE(TexturePacker::PackTextureAtlas(2560, 2560, 1, {PackerInfo(2560, 1000, 100)}, rects, 0));
  EXPECT_NEAR(rects[0].width, 0.75f, 1e-6f);
  EXPECT_NEAR(rects[0].height * 2560, 750, 1e-3f);

  // Twice the atlas's area: each shrinks to three quarters, and again, until all fit.
  std::vector<PackerInfo> many(8, PackerInfo(512, 512, 100));
  rects.assign(8, {});
  ASSERT_TRUE(TexturePacker::PackTextureAtlas(1024, 1024, 8, many, rects, 1));
  ExpectApart(rects);
  for (const Rect& rect : rects) EXPECT_LT(rect.width * 1024, 512);

  // Larger than the atlas: halved first.
  rects.assign(1, {});
  ASSERT_TRUE(TexturePacker::PackTextureAtlas(256, 256, 1, {PackerInfo(1024, 512, 100)}, rects, 0));
  EXPECT_NEAR(rects[0].width * 256, 256 * 0.75f, 1e-3f);  // Halved to 256 x 128, then as wide as the atlas.

  // Tiny ones never shrink, so too many of them never fit; what was there stays.
  std::vector<PackerInfo> tiny(50, PackerInfo(3, 3, 100));
  std::vector<Rect> untouched(2, Rect{1, 2, 3, 4});
  EXPECT_FALSE(TexturePacker::PackTextureAtlasSimple(8, 8, 50, Pointers(tiny), untouched, 0));
  EXPECT_EQ(untouched, std::vector<Rect>(2, Rect{1, 2, 3, 4}));

  EXPECT_FALSE(TexturePacker::PackTextureAtlas(8, 8, 0, tiny, untouched, 0));
  EXPECT_FALSE(TexturePacker::PackTextureAtlas(8, 8, 3, tiny, untouched, 0));  // Only two rectangles to fill.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("PackTexture ERROR"), HasSubstr("PackTexture ERROR")));
}

TEST_F(Atlases, FittingShrinksOnlyWhatItsWeightAllowsAndClampsToTheCell) {
  std::vector<PackerInfo> infos{PackerInfo(1024, 1024, 100), PackerInfo(512, 256, 4),
                                PackerInfo(2048, 64, 100)};
  PackerInfo::FitPackerInfos(infos, 1, 1024);
  EXPECT_EQ(infos[0].CompressedArea(), 1024 * 1024);
  // At most 100 / 4: 4, 16, then 25 for the other passes.
  EXPECT_EQ(infos[1].CompressedArea(), 512 * 256 / 25);
  EXPECT_EQ(infos[1].Width(), 72);
  EXPECT_EQ(infos[1].Height(), 72);
  // Wider than a cell: the cell, square.
  EXPECT_EQ(infos[2].Width(), 1024);
  EXPECT_EQ(infos[2].Height(), 1024);

  PackerInfo stop(512, 256, 4);
  std::vector<PackerInfo> one{stop};
  PackerInfo::FitPackerInfos(one, 512 * 256 / 4, 4096);
  EXPECT_EQ(one[0].CompressedArea(), 512 * 256 / 4);  // It stopped once it fitted.

  PackerInfo odd(100, 100, 0);  // No weight at all shrinks as far as weight 1 allows.
  odd.Compress(4, 4096);
  EXPECT_EQ(odd.CompressedArea(), 100);

  for (const auto& [v, power] :
       std::vector<std::pair<unsigned, unsigned>>{{1, 1}, {5, 8}, {64, 64}, {65, 128}})
    EXPECT_EQ(TexturePacker::NextPowerOfTwo(v), power);
}

}  // namespace
}  // namespace qx
