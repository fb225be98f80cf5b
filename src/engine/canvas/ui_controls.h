#pragma once

#include "engine/base/event.h"
#include "engine/canvas/ui_events.h"
#include "engine/math/color.h"

namespace qx {

class UiGraphic;
class UiRect;
class UiText;

// What buttons, sliders and input fields share: being selected, and tinting a graphic by their state.
class UiControl : public Component, public PressHandler, public HoverHandler, public SelectHandler {
 public:
  // Its own flag, and those of the groups above it.
  bool IsInteractable() const;

  void OnCreate() override;
  void OnDisable() override { pressed_ = hovered_ = false; }
  void LateUpdate() override;
  void OnPointerDown(PointerEvent&) override { pressed_ = true; }
  void OnPointerUp(PointerEvent&) override { pressed_ = false; }
  void OnPointerEnter(PointerEvent&) override { hovered_ = true; }
  void OnPointerExit(PointerEvent&) override { hovered_ = false; }
  void OnSelect(bool) override {}

  bool interactable = true;
  Handle<UiGraphic> target;  // The graphic on its own object if none is given.
  Color hover_tint{0.92f, 0.92f, 0.92f, 1}, pressed_tint{0.7f, 0.7f, 0.7f, 1};
  Color disabled_tint{0.6f, 0.6f, 0.6f, 0.5f};

 private:
  bool pressed_ = false, hovered_ = false;
};

class UiButton : public UiControl, public ClickHandler {
 public:
  void OnPointerClick(PointerEvent&) override;

  Event<> on_click;
};

// Stretches `fill` and moves `handle` within their parents' rectangles. Without interaction it is a progress
// bar.
class UiSlider : public UiControl, public DragHandler {
 public:
  float Value() const { return value_; }
  // Kept within the limits. Listeners hear of a change.
  void SetValue(float value);

  void OnEnable() override { Show(); }
  void OnFieldsChanged() override { SetValue(value_); }
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;

  float min_value = 0, max_value = 1;
  bool whole_numbers = false, vertical = false;
  Handle<UiRect> fill, handle;
  Event<float> on_value_changed;

 private:
  friend Declaration<UiSlider>;
  void Show();

  float value_ = 0;
};

// One line of text, typed while the field is selected.
class UiInputField : public UiControl {
 public:
  // Sees the text, the caret's place in characters and a typed character, and gives the character to add, or
  // 0 to refuse it. Validators run in order, each on what the one before gave.
  using Validator = Callback<char32_t(const std::string& text, int index, char32_t added)>;

  const std::string& Text() const { return text_; }
  // Cut to the limit. Listeners hear of a change.
  void SetText(std::string_view text);
  bool IsEditing() const { return editing_; }

  void OnEnable() override { Show(); }
  void OnDisable() override;
  void Update() override;
  void OnSelect(bool selected) override;

  Handle<UiText> label;
  Handle<SceneObject> placeholder;  // Shown while it is empty.
  int character_limit = 0;          // 0 is none.
  bool password = false;
  Event<const std::string&> on_value_changed, on_end_edit;
  std::vector<Validator> validators;

 private:
  friend Declaration<UiInputField>;
  char32_t Validate(const std::u32string& characters, char32_t typed) const;
  void TakeKeys();
  void Show();

  std::string text_;
  bool editing_ = false;
  size_t caret_ = 0;  // In characters.
};

}  // namespace qx
