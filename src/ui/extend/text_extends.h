#pragma once

#include "engine/canvas/ui_controls.h"
#include "engine/canvas/ui_text.h"

namespace qx {

// A text that, with best fit, takes the largest whole size between its limits at which all of it fits its
// rectangle; the smallest if none does.
class ShrinkText : public UiText {
 public:
  void Paint(UiPainter& painter, const Rect& rect) override;

  bool best_fit = false;
  int best_fit_min_size = 10, best_fit_max_size = 40;

 private:
  int FittingSize(const Rect& rect) const;

  // What the last fit was made for.
  std::string fitted_text_;
  Vector2 fitted_area_;
  int fitted_limits_[2] = {0, 0};
  int fitted_size_ = 0;
};

// An input field that tells its length.
class InputFieldExtend : public UiInputField {
 public:
  // In UTF-16 code units.
  int GetLength() const;
};

// Pastes a copied code of letters and digits into the input field beside it when the field is shown empty.
class InputFocusPaste : public Component {
 public:
  // Only ASCII letters and digits, and at least one of each.
  static bool IsPastable(std::string_view text);
  void CopyString(bool is_empty);

  void OnCreate() override { inputField = Object().GetComponent<UiInputField>(); }
  void OnEnable() override { CopyString(true); }
  void OnFocus(bool focused) override;

  Handle<UiInputField> inputField;
};

// Counts a CJK ideograph as `CharLength` characters against the limit of the input field beside it.
class InputValidate : public Component {
 public:
  int GetCharLength(char16_t unit) const { return unit >= 0x4E00 && unit <= 0x9FA5 ? CharLength : 1; }
  // `added` goes to the end whatever the index; 0 refuses it.
  char32_t OnValidateChineseChar(const std::string& text, int char_index, char32_t added) const;

  void OnStart() override;

  int maxLimit = 0;
  int CharLength = 2;
};

// The scale limits of a pinch on the templates that have one.
class PinchZoom : public Component {
 public:
  float GetMaxSize() const { return MaxScale; }
  float GetMinSize() const { return MinScale; }

  float MaxScale = 6;
  float MinScale = 0.6f;
};

// A mark that templates may carry.
class Propertyobserver : public Component {};

}  // namespace qx
