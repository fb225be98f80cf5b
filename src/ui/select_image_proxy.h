#pragma once

#include <optional>
#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/base/bytes.h"
#include "engine/base/callback.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace qx {

class Texture;
class UiButton;
class UiHorizontalLayout;
class UiRawImage;

// One photo slot of the row: its picture, with a delete button on it and an "Icon" child that shows while
// it is empty.
class FileItemInfo {
 public:
  // A decoded photo with its file's bytes, which the upload wants even once the file has gone.
  struct CachedImage {
    Ref<Texture> texture;
    Bytes bytes;
  };
  using TextureCache = std::unordered_map<std::string, CachedImage>;

  explicit FileItemInfo(Handle<UiRawImage> raw_image);
  // With its delete button listened to.
  static std::shared_ptr<FileItemInfo> Make(Handle<UiRawImage> raw_image);

  const Bytes* GetTextureData() const { return TextureData ? &*TextureData : nullptr; }
  void OnDeleteCallBack();
  static bool IsFileImageExist(const std::string& file_path);
  bool IsFillImage() const { return isFill; }
  void FillTexture(Ref<Texture> texture_2d, const std::string& file_path);
  // Reads and decodes the file, and keeps the texture and the bytes in the cache under its path.
  void FillTextureWithPath(const std::string& file_path, TextureCache& cache_dic);
  void Reset();

  Callback<void()> ReBuildLayout;
  std::optional<std::string> FilePath;
  std::optional<Bytes> TextureData;  // The file, for the upload.
  Handle<UiRawImage> RawImage;
  Handle<UiButton> DeleteBtn;
  Handle<SceneObject> IconObj;
  bool isFill = false;
  Color NormalColor{1, 1, 1, 0}, FillColor = kWhite;
};

// The row of photos that a form uploads: its button opens the phone's photo picker, whose answer the scripts
// hand back; each new photo fills the first free slot.
class SelectImageProxy : public Component {
 public:
  // What the photo picker of the phone is called.
  static constexpr std::string_view kPickerClass = "com.QXGame.OpenTakePhoto";

  void UpdateTipsAction(Callback<void(uint32_t)> action) { OnTipsAciton = std::move(action); }
  // The chosen files' paths, parted by "|".
  void NativeFillTexture(const std::string& content);
  void ResetFileItemInfos();
  // The files of the shown photos, in slot order; none without slots.
  std::optional<std::vector<Bytes>> GetAllTextureData() const;

  void OnSelectBtnClick();
  bool IsAllowFill() const;
  void FillTextureWithOneByOne(const std::string& file_path);
  void ReBuildLayout();

  void OnStart() override;
  void OnDestroy() override;

  uint32_t ImageIsFill = 1;  // The tip for a photo that is shown already.
  Callback<void(uint32_t)> OnTipsAciton;
  bool isStartSelect = false;
  Handle<UiHorizontalLayout> LayoutGroup;
  std::vector<std::shared_ptr<FileItemInfo>> FileInfos;
  FileItemInfo::TextureCache ImageCacheDic;

 private:
  void FillOne(const std::string& file_path);
};

// Where a desktop would look for pictures; the phone has its picker instead.
class OpenFileDialog {
 public:
  static constexpr std::string_view filters[] = {"Image files", "png,jpg,jpeg"};
  static std::optional<std::string> OpenDiaLog();
};

}  // namespace qx
