/*
 * Fills a row of photo slots from files that the phone's picker returns, and hands their bytes on
 * for upload. A press on the button asks for permission or opens the picker; the chosen paths come
 * back through NativeFillTexture, and FillOne puts each into a slot. Slots and cache share the
 * decoded textures, so the cache has to outlast the pictures shown from it. Deleting a photo
 * empties its slot but leaves the cache alone, whereas ResetFileItemInfos clears both.
 */
#include "ui/select_image_proxy.h"

#include <filesystem>

#include "core/log_subsystem.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_layout.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/bridge.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "resources/cdn/cdn_device_util.h"
#include "script/lua_kernel.h"
#include "script/proxies/ui_proxies.h"

namespace qx {

QX_TYPE(SelectImageProxy, Component) { type.Field("ImageIsFill", &SelectImageProxy::ImageIsFill); }

namespace {

// Accepts an empty handle, and calls SetActive only on a real change.
void Show(const Handle<SceneObject>& object, bool shown) {
  if (object && object->IsActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Without a picture all handles stay empty, which is why the other methods test them one by one.
// The button search includes inactive objects, since the button is hidden while the slot is empty.
FileItemInfo::FileItemInfo(Handle<UiRawImage> raw_image) {
  if (!raw_image) return;
  RawImage = raw_image;
  SceneObject& picture = raw_image->Object();
  DeleteBtn = picture.GetComponentInChildren<UiButton>(Inactive::Include);
  for (SceneObject* child : picture.Children()) {
    if (child->Name() == "Icon") {
      IconObj = child;
      break;
    }
  }
  if (DeleteBtn) Show(DeleteBtn->Object(), false);
}

// The listener is added here and not in the constructor because a weak_ptr needs the shared_ptr to
// exist first. Holding it weakly keeps the button from prolonging the slot's life.
std::shared_ptr<FileItemInfo> FileItemInfo::Make(Handle<UiRawImage> raw_image) {
  const auto slot = std::make_shared<FileItemInfo>(raw_image);
  if (slot->DeleteBtn) {
    slot->DeleteBtn->on_click.Add([weak = std::weak_ptr<FileItemInfo>(slot)] {
      if (const auto alive = weak.lock()) alive->OnDeleteCallBack();
    });
  }
  return slot;
}

bool FileItemInfo::IsFileImageExist(const std::string& file_path) {
  // With an error_code the check answers false on failure where the plain overload would throw.
  std::error_code error;
  return !file_path.empty() && std::filesystem::is_regular_file(file_path, error);
}

// Leaves TextureData alone, so the caller has to set it afterwards. The picture moves among its
// siblings before the layout runs, so that the layout sees the new order; the slot's place in
// FileInfos does not change.
void FileItemInfo::FillTexture(Ref<Texture> texture_2d, const std::string& file_path) {
  if (!RawImage) return;
  RawImage->texture = std::move(texture_2d);
  RawImage->color = FillColor;
  // Filled slots stand in front, the latest first.
  RawImage->Object().SetSiblingIndex(0);
  if (ReBuildLayout) ReBuildLayout();
  if (DeleteBtn) Show(DeleteBtn->Object(), true);
  Show(IconObj, false);
  FilePath = file_path;
  isFill = true;
}

void FileItemInfo::FillTextureWithPath(const std::string& file_path, TextureCache& cache_dic) {
  if (!RawImage || !IsFileImageExist(file_path)) return;
  Bytes bytes;
  try {
    // The file can vanish between the check above and this read, hence the catch. Each failure
    // returns before the slot or the cache has been touched.
    bytes = ReadFile(file_path);
  } catch (const std::exception&) {
    return;
  }
  if (bytes.empty()) return;
  Ref<Texture> texture;
  try {
    texture = MakeAsset<Texture>(Image::Decode(bytes));
  } catch (const std::exception&) {
    return;  // An unreadable picture leaves the slot empty.
  }
  FillTexture(texture, file_path);
  // The slot takes a copy first, because the next line moves the bytes into the cache.
  TextureData = bytes;
  cache_dic[file_path] = {texture, std::move(bytes)};
}

void FileItemInfo::OnDeleteCallBack() {
  // Forgetting the path lets the same photo be chosen again. The cache still has it, so it then
  // comes back without a read from disk.
  FilePath.reset();
  TextureData.reset();
  if (RawImage) {
    RawImage->texture = nullptr;
    RawImage->color = NormalColor;
    SceneObject& picture = RawImage->Object();
    // The emptied picture goes behind its siblings, so the filled ones close up in front.
    if (picture.Parent()) picture.SetSiblingIndex(picture.Parent()->ChildCount() - 1);
    if (ReBuildLayout) ReBuildLayout();
    isFill = false;
  }
  if (DeleteBtn) Show(DeleteBtn->Object(), false);
  Show(IconObj, true);
}

// Unlike a deletion, this neither reorders the pictures nor runs the layout.
void FileItemInfo::Reset() {
  if (DeleteBtn) Show(DeleteBtn->Object(), false);
  Show(IconObj, true);
  if (RawImage) {
    RawImage->texture = nullptr;
    RawImage->color = NormalColor;
  }
  isFill = false;
  FilePath.reset();
  TextureData.reset();
}

void SelectImageProxy::OnStart() {
  if (const Handle<UiButton> button = Object().GetComponent<UiButton>()) {
    button->on_click.Add([self = Handle<SelectImageProxy>(this)] {
      if (self) self->OnSelectBtnClick();
    });
  }
  LayoutGroup = Object().GetComponent<UiHorizontalLayout>();
  for (const Handle<UiRawImage>& picture :
       Object().GetComponents<UiRawImage>(SceneObject::Scope::Descendants, Inactive::Include)) {
    const auto slot = FileItemInfo::Make(picture);
    slot->ReBuildLayout = [self = Handle<SelectImageProxy>(this)] {
      if (self) self->ReBuildLayout();
    };
    FileInfos.push_back(slot);
  }
}

void SelectImageProxy::OnDestroy() {
  for (const auto& slot : FileInfos) slot->ReBuildLayout = nullptr;
}

void SelectImageProxy::ReBuildLayout() {
  if (LayoutGroup) LayoutGroup->LayOut();
}

// Also false when there are no slots at all.
bool SelectImageProxy::IsAllowFill() const {
  return std::ranges::any_of(FileInfos, [](const auto& slot) { return !slot->IsFillImage(); });
}

void SelectImageProxy::OnSelectBtnClick() {
  if (isStartSelect || !IsAllowFill()) return;
  isStartSelect = true;
  // The answer comes later; the player presses again once he has granted it.
  const bool granted = CDNDeviceUtil::CheckPermission(PermissionType::ExternalStorageRead);
  if (!granted) CDNDeviceUtil::RequestPermission(PermissionType::ExternalStorageRead, false, [](bool) {});
  if (granted) {
    const auto texts = LuaKernel::GetProxy<LuaLanguageManagerProxy>();
    const int language = texts ? static_cast<int>(texts->GetLanguage()) : 1;
    // A picker that cannot be opened is only logged, so control still reaches the line that clears
    // isStartSelect.
    try {
      BridgeClass::Open(kPickerClass).Call("TakePhoto", {language});
    } catch (const std::exception& error) {
      LogSubsystem::LogError("打开相册失败, {}", error.what());
    }
  }
  isStartSelect = false;
}

void SelectImageProxy::FillOne(const std::string& file_path) {
  for (const auto& slot : FileInfos) {
    if (slot->FilePath == file_path) {
      if (OnTipsAciton) OnTipsAciton(ImageIsFill);
      return;
    }
    if (slot->IsFillImage()) continue;
    if (const auto cached = ImageCacheDic.find(file_path); cached != ImageCacheDic.end()) {
      // The cached texture is used as it is, so this works even if the file has gone since.
      slot->FillTexture(cached->second.texture, file_path);
      slot->TextureData = cached->second.bytes;
    } else {
      slot->FillTextureWithPath(file_path, ImageCacheDic);
    }
    return;
  }
}

void SelectImageProxy::NativeFillTexture(const std::string& content) {
  if (content.empty()) return;
  LogSubsystem::LogError("接受到的数据为:{}", content);
  for (const std::string_view path : Split(content, '|')) {
    // Empty parts are skipped: "a||b" yields two paths. Paths left over once the slots are full
    // have no effect.
    if (!path.empty()) FillOne(std::string(path));
  }
}

void SelectImageProxy::FillTextureWithOneByOne(const std::string& file_path) {
  if (file_path.empty()) return LogSubsystem::LogError("FillTextureWithOneByOne 传入的路径为空");
  if (!FileItemInfo::IsFileImageExist(file_path))
    return LogSubsystem::LogError("FillTextureWithOneByOne 传入的路径不存在");
  FillOne(file_path);
}

void SelectImageProxy::ResetFileItemInfos() {
  if (FileInfos.empty()) return;
  // The slots let go of their textures before these are destroyed; the other way round, pictures
  // would still refer to destroyed ones.
  for (const auto& slot : FileInfos) slot->Reset();
  for (auto& [path, image] : ImageCacheDic) {
    if (image.texture) image.texture->Destroy();
  }
  ImageCacheDic.clear();
}

// No value means no slots, while an empty list means that no slot holds a photo. The bytes are
// copied, so the result stays valid after a reset.
std::optional<std::vector<Bytes>> SelectImageProxy::GetAllTextureData() const {
  if (FileInfos.empty()) return std::nullopt;
  std::vector<Bytes> all;
  for (const auto& slot : FileInfos) {
    if (const Bytes* bytes = slot->GetTextureData()) all.push_back(*bytes);
  }
  return all;
}

std::optional<std::string> OpenFileDialog::OpenDiaLog() { return std::nullopt; }

}  // namespace qx
