/*
 * Renders cubes into small targets, has them captured under a key, and loads the pictures back as
 * textures. A capture reaches the disk only when the frame ends, so the tests step once between
 * capturing and loading. Keys that are not plain names and files that are not pictures give null
 * and a logged error.
 */
#include "avatar/head_icon_manager.h"
#include "engine/base/files.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics_support.h"

namespace qx {
namespace {

using Portraits = GraphicsTest;

TEST_F(Portraits, ACaptureIsWrittenAtTheFrameEndAndLoadsAgainAtItsOwnSize) {
  EXPECT_EQ(HeadIconManager::GetHeadIcon("hero"), nullptr);
  Put(Primitive::Cube, kZero, 6, Painted(kPureGreen));
  const auto green = MakeAsset<RenderTexture>(TargetSpec{.width = 24, .height = 16, .depth_buffer = true});
  camera_.target = green;
  Graphics::RenderNow(camera_);

  // Without a callback it still writes.
  HeadIconManager::CaptureCamera(green, "hero");
  // Still nothing to load, as the frame has not ended.
  EXPECT_EQ(HeadIconManager::GetHeadIcon("hero"), nullptr);
  Step();
  const Ref<Texture> loaded = HeadIconManager::GetHeadIcon("hero");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 24);
  EXPECT_EQ(loaded->Height(), 16);
  EXPECT_THAT(loaded->Pixels().At(12, 8), LooksLike(kPureGreen));
  EXPECT_NE(HeadIconManager::GetHeadIcon("hero"), loaded);  // Each call makes its own.
  EXPECT_TRUE(WasLogged("生成了一张屏幕快照"));

  // Two in one frame: the second stays, and the scripts get both.
  RunScript(R"(
    captured = {}
    HeadIconManager.Init(function(texture) captured[#captured + 1] = texture.width end)
  )");
  // Another size as well as another colour, so a width alone tells the captures apart.
  const auto red = MakeAsset<RenderTexture>(TargetSpec{.width = 8, .height = 8, .depth_buffer = true});
  Put(Primitive::Cube, kZero, 7, Painted(kPureRed));
  camera_.target = red;
  Graphics::RenderNow(camera_);
  HeadIconManager::CaptureCamera(green, "hero");
  HeadIconManager::CaptureCamera(red, "hero");
  Step();
  // The callback hears the captures in the order they were asked for, 24 wide and then 8, and the
  // later one is what remains under the key.
  EXPECT_EQ(RunScript("return #captured .. ' ' .. captured[1] .. ' ' .. captured[2]").ToText(), "2 24 8");
  EXPECT_EQ(HeadIconManager::GetHeadIcon("hero")->Width(), 8);
  EXPECT_THAT(HeadIconManager::GetHeadIcon("hero")->Pixels().At(4, 4), LooksLike(kPureRed));
}

TEST_F(Portraits, AKeyThatIsNoPlainNameReachesNoOtherFile) {
  const char* keys[] = {"../escape", "a/b", "", "..\\up"};
  for (const char* key : keys) EXPECT_EQ(HeadIconManager::GetHeadIcon(key), nullptr) << key;
  RunScript("HeadIconManager.CaptureCamera(RenderTexture.New(4, 4), '../x')");
  Step();
  // Where "../x" would end up if it were joined to the data folder as it is.
  EXPECT_FALSE(FileExists(Device::DataFolder().parent_path() / "x.png"));
  // Four errors come from the loads and the fifth from the script's capture.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no portrait's name"), HasSubstr("no portrait's name"),
                                        HasSubstr("no portrait's name"), HasSubstr("no portrait's name"),
                                        HasSubstr("\"../x\" is no portrait's name")));
}

TEST_F(Portraits, ADamagedFileGivesNoPortrait) {
  // A portrait is kept in the data folder under its key with .png added.
  WriteFile(Device::DataFolder() / "hero.png", ToBytes("not a picture"));
  EXPECT_EQ(HeadIconManager::GetHeadIcon("hero"), nullptr);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("the portrait hero cannot be read")));
}

}  // namespace
}  // namespace qx
