/*
 * Checks a photo panel with three slots: choosing, deleting and uploading photos, and opening the
 * picker. The fixture builds the slots, adds the proxy to the panel and writes four small pictures
 * to the test folder. Tests hand the proxy paths joined by "|", as a picker would return them, and
 * then read the slots, the order of the panel's children and the bytes for the upload. Deleted
 * photos stay in a cache, from which they can come back.
 */
#include "core/log_subsystem.h"
#include "engine/base/files.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_layout.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/bridge.h"
#include "engine/graphics/image.h"
#include "tests/support/engine_test.h"
#include "ui/select_image_proxy.h"

namespace qx {
namespace {

class SelectImageTest : public EngineTest {
 protected:
  SelectImageTest() {
    LogSubsystem::bPrintLogImmediate = true;
    panel_.AddComponent<UiImage>();
    panel_.AddComponent<UiButton>();
    panel_.AddComponent<UiHorizontalLayout>().spacing = 10;
    // Each slot has a "Delete" button and an "Icon" as children. The tests find them by these
    // names, so the names must stay as they are.
    for (const char* name : {"One", "Two", "Three"}) {
      SceneObject& slot = SceneObject::Create(name, panel_);
      slot.AddComponent<UiRawImage>().GetRect().SetSize({100, 100});
      SceneObject& remove = SceneObject::Create("Delete", slot);
      remove.AddComponent<UiImage>();
      remove.AddComponent<UiButton>();
      SceneObject::Create("Icon", slot);
    }
    // Added when the slots are already in the panel, and given a step before its tips callback is
    // set.
    proxy_ = panel_.AddComponent<SelectImageProxy>();
    for (const char* name : {"a", "b", "c", "d"}) {
      Image picture(2, 3, {10, 20, 30, 255});
      WriteFile(folder_ / fmt::format("{}.png", name), picture.EncodePng());
    }
    Step();
    proxy_->UpdateTipsAction([this](uint32_t tip) { tips_.push_back(tip); });
  }
  std::string Path(const char* name) const { return (folder_ / fmt::format("{}.png", name)).string(); }
  // Lists the slots in the order of FileInfos, with "-" for an empty one. Filling or deleting
  // reorders the panel's children but not this list, so the two are checked apart.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& slot : proxy_->FileInfos) shown.push_back(slot->FilePath.value_or("-"));
    return shown;
  }
  // Needs a panel with slots: without them GetAllTextureData() gives null, which must not be
  // dereferenced.
  size_t Uploads() const { return proxy_->GetAllTextureData()->size(); }

  // Built before the constructor's body runs, which adds the slots to it.
  SceneObject& panel_ =
      SceneObject::Create("Photos", SceneObject::Create("Canvas").AddComponent<Canvas>().Object());
  Handle<SelectImageProxy> proxy_;
  std::vector<uint32_t> tips_;
};

TEST_F(SelectImageTest, ChosenPhotosFillTheFreeSlotsOnceEach) {
  EXPECT_EQ(Uploads(), 0u);
  proxy_->NativeFillTexture(Path("a") + "|" + Path("b") + "|" + Path("a"));
  // The second "a" takes no slot, because that photo is already shown.
  EXPECT_THAT(Shown(), ElementsAre(Path("a"), Path("b"), "-"));
  EXPECT_THAT(tips_, ElementsAre(1u));
  EXPECT_EQ(Uploads(), 2u);
  EXPECT_EQ(panel_.Child(0).Name(), "Two");  // The latest in front.
  // A filled slot hides its icon and offers its delete button.
  EXPECT_FALSE(panel_.Find("Two/Icon")->IsActiveSelf());
  EXPECT_TRUE(panel_.Find("Two/Delete")->IsActiveSelf());

  proxy_->NativeFillTexture(Path("c") + "|" + Path("d") + "|" + (folder_ / "missing.png").string());
  // One slot was free, and "c" takes it. The two paths after it change nothing.
  EXPECT_THAT(Shown(), ElementsAre(Path("a"), Path("b"), Path("c")));
  EXPECT_TRUE(WasLogged("接受到的数据为:"));
  TakeErrors();
}

TEST_F(SelectImageTest, ADeletedPhotoLeavesTheUploadAndComesBackFromTheCache) {
  proxy_->NativeFillTexture(Path("a") + "|" + Path("b"));
  panel_.Find("One/Delete")->GetComponent<UiButton>()->on_click();
  EXPECT_THAT(Shown(), ElementsAre("-", Path("b"), "-"));
  EXPECT_EQ(Uploads(), 1u);
  // The emptied slot moves behind the others, where free slots wait.
  EXPECT_EQ(panel_.Child(2).Name(), "One");
  EXPECT_TRUE(panel_.Find("One/Icon")->IsActiveSelf());

  // The file has gone since: the photo comes back from the cache, with the bytes for the upload.
  const Bytes a = ReadFile(Path("a"));
  std::filesystem::remove(Path("a"));
  proxy_->NativeFillTexture(Path("a"));
  // The photo returns to the first free slot, which is again the one it had.
  EXPECT_THAT(Shown(), ElementsAre(Path("a"), Path("b"), "-"));
  EXPECT_EQ(Uploads(), 2u);
  EXPECT_THAT(*proxy_->GetAllTextureData(), ::testing::Contains(a));
  TakeErrors();
  proxy_->FillTextureWithOneByOne("");
  EXPECT_TRUE(WasLogged("FillTextureWithOneByOne 传入的路径为空"));
  TakeErrors();

  // Clears the cache as well as the slots, so a removed file could not come back after this.
  proxy_->ResetFileItemInfos();
  EXPECT_THAT(Shown(), ElementsAre("-", "-", "-"));
  EXPECT_TRUE(proxy_->ImageCacheDic.empty());
}

TEST_F(SelectImageTest, TheButtonOpensThePickerOnlyWhileASlotIsFree) {
  proxy_->OnSelectBtnClick();  // The host's own picker, which has nothing to choose from.
  EXPECT_TRUE(WasLogged("the photo picker opens in language 1"));
  EXPECT_THAT(TakeErrors(), IsEmpty());

  std::vector<int> languages;
  // Stands in for the picker and notes the language it is called with. The list has to outlive the
  // calls, as it is captured by reference.
  BridgeClass::Define(SelectImageProxy::kPickerClass).Add("TakePhoto", [&](const Json::Array& arguments) {
    languages.push_back(arguments.at(0).AsInt());
    return Json();
  });
  proxy_->OnSelectBtnClick();
  EXPECT_THAT(languages, ElementsAre(1));
  proxy_->NativeFillTexture(Path("a") + "|" + Path("b") + "|" + Path("c"));
  proxy_->OnSelectBtnClick();
  // All three slots are taken, so the second click adds no call.
  EXPECT_THAT(languages, ElementsAre(1));
  TakeErrors();
}

TEST_F(SelectImageTest, APanelWithoutSlotsHasNothingToUpload) {
  SceneObject& bare = SceneObject::Create("Bare");
  SelectImageProxy& proxy = bare.AddComponent<SelectImageProxy>();
  Step();
  // Null, not an empty list: a panel whose slots are all empty gives a list of size 0 instead.
  EXPECT_FALSE(proxy.GetAllTextureData());
  proxy.OnSelectBtnClick();  // No slot is free.
}

}  // namespace
}  // namespace qx
