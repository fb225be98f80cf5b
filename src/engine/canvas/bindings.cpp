/*
 * Makes the canvas system usable by the rest of the engine: its assets can be loaded, its work
 * runs in every frame and its types are open to Lua scripts. RegisterCanvas is the entry point and
 * calls the rest. Two functions go into the frame loop, one at the stage for pointer events and
 * one at the layout stage. The Bind functions only describe classes to the binder, so widget
 * behaviour lives in the member functions they name.
 */
#include "engine/assets/asset_loader.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_drawing.h"
#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_scroll_area.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

// The rect stays empty, which Sprite::Area reads as the whole texture. Both the loader for images
// and the constructor given to scripts come through here.
Ref<Sprite> SpriteOf(Ref<Texture> texture) {
  const Ref<Sprite> sprite = MakeAsset<Sprite>();
  sprite->texture = std::move(texture);
  return sprite;
}

// For "Icons.asset.json#Axe" the path is the atlas file and the part is "Axe". GetSprite returns
// null for an unknown name, and that becomes an error here so that a misspelt reference fails
// while loading.
Ref<Asset> LoadAtlasSprite(AssetFile& file) {
  if (const Ref<Sprite> sprite = file.Load<SpriteAtlas>(file.path)->GetSprite(file.part)) return sprite;
  throw Error("the atlas has no sprite \"{}\"", file.part);
}

void RegisterLoaders() {
  // Loaders are registered by ending and wanted type together. Those for atlases and images load
  // the same path again as another type, SpriteAtlas or Texture, and take the sprite from the
  // result.
  RegisterAssetLoader(".sprite.json", TypeOf<Sprite>(), LoadStoredAsset);
  RegisterAssetLoader(".asset.json", TypeOf<Sprite>(), LoadAtlasSprite);
  RegisterAssetLoader(".png", TypeOf<Sprite>(),
                      [](AssetFile& file) -> Ref<Asset> { return SpriteOf(file.Load<Texture>(file.path)); });
  // Both endings pass the whole file to the Font constructor, which throws unless it holds a
  // scalable outline font.
  for (const char* ending : {".ttf", ".ttc"}) {
    RegisterAssetLoader(ending, TypeOf<Font>(),
                        [](AssetFile& file) -> Ref<Asset> { return MakeAsset<Font>(file.Read()); });
  }
}

void BindLayout() {
  // A property bound with one function has no setter, so "rect" can be read while "position" can
  // also be assigned.
  lua::Class<UiRect>("UiRect")
      .Property("position", &UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition)
      .Property("rect", &UiRect::LocalRect)
      .Method("SetSize", &UiRect::SetSize)
      .Method("ScreenToLocal", &UiRect::ScreenToLocal)
      .Method("ScreenToWorld", &UiRect::ScreenToWorld)
      .Method("LocalToScreen", &UiRect::LocalToScreen);
  lua::Enum<CanvasMode>("CanvasMode");
  lua::Class<Canvas>("Canvas")
      .Property("root", &Canvas::RootCanvas)
      .Property("scaleFactor", &Canvas::ScaleFactor);
  lua::Class<UiGroup>("UiGroup");
  lua::Class<UiMask>("UiMask");
  lua::Class<UiScrollArea>("UiScrollArea")
      .Property("normalizedPosition", &UiScrollArea::NormalizedPosition, &UiScrollArea::SetNormalizedPosition)
      .Property("horizontalNormalizedPosition", &UiScrollArea::HorizontalNormalizedPosition,
                &UiScrollArea::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &UiScrollArea::VerticalNormalizedPosition,
                &UiScrollArea::SetVerticalNormalizedPosition)
      .Property("isDragging", &UiScrollArea::IsDragging)
      .Property("velocity", &UiScrollArea::Velocity)
      .Method("StopMovement", &UiScrollArea::StopMovement)
      .Field("onValueChanged", &UiScrollArea::on_value_changed);
}

void BindGraphics() {
  lua::Class<Sprite>("Sprite").New(&SpriteOf);
  lua::Class<SpriteAtlas>("SpriteAtlas")
      .Method("GetSprite", &SpriteAtlas::GetSprite)
      .Property("spriteCount", &SpriteAtlas::SpriteCount);
  lua::Class<Font>("Font");
  lua::Class<UiGraphic>("UiGraphic");
  lua::Enum<ImageFill>("ImageFill");
  lua::Class<UiImage>("UiImage").Method("SetNativeSize", &UiImage::SetNativeSize);
  lua::Class<UiRawImage>("UiRawImage");
  lua::Enum<TextAlignment>("TextAlignment");
  lua::Class<UiText>("UiText")
      .Property("preferredWidth", &UiText::PreferredWidth)
      .Property("preferredHeight", &UiText::PreferredHeight);
}

void BindControls() {
  lua::Class<PointerEvent>("PointerEvent")
      .New<>()
      .Field("pointerId", &PointerEvent::pointer_id)
      .Field("position", &PointerEvent::position)
      .Field("pressPosition", &PointerEvent::press_position)
      .Field("delta", &PointerEvent::delta)
      .Field("hit", &PointerEvent::hit);
  // Reading "selected" calls Selected, and assigning to it calls Select.
  lua::Module("UiEvents")
      .Static("Hit", &UiEvents::Hit)
      .Static("HitAll", &UiEvents::HitAll)
      .StaticProperty("selected", &UiEvents::Selected, &UiEvents::Select);
  lua::Class<UiButton>("UiButton").Field("onClick", &UiButton::on_click);
  lua::Class<UiSlider>("UiSlider")
      .Property("value", &UiSlider::Value, &UiSlider::SetValue)
      .Field("onValueChanged", &UiSlider::on_value_changed);
  lua::Class<UiInputField>("UiInputField")
      .Property("text", &UiInputField::Text, &UiInputField::SetText)
      .Property("isEditing", &UiInputField::IsEditing)
      .Field("onValueChanged", &UiInputField::on_value_changed)
      .Field("onEndEdit", &UiInputField::on_end_edit);
}

}  // namespace

void RegisterCanvas() {
  RegisterLoaders();
  FrameLoop::On(Stage::UiEvents).Add(&UiEvents::Process);
  // This one handler both lays out the canvases and submits their draw lists.
  FrameLoop::On(Stage::Layout).Add(&DrawCanvases);
  BindLayout();
  BindGraphics();
  BindControls();
}

}  // namespace qx
