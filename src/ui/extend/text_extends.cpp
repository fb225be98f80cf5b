/*
 * Fits text to its rectangle, pastes copied codes and limits input by weight. A fit is searched
 * for while painting, and only when the text, the area or the size limits differ from those of the
 * last fit. The length limit works through a validator that is added to the input field at start
 * and weighs the text as it would be with the new character.
 */
#include "ui/extend/text_extends.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/canvas/font.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/clipboard.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(ShrinkText, UiText) {
  type.Field("bestFit", &ShrinkText::best_fit)
      .Field("bestFitMinSize", &ShrinkText::best_fit_min_size)
      .Field("bestFitMaxSize", &ShrinkText::best_fit_max_size);
}
QX_TYPE(InputFieldExtend, UiInputField) {}
QX_TYPE(InputFocusPaste, Component) {}
QX_TYPE(InputValidate, Component) { type.Field("CharLength", &InputValidate::CharLength); }
QX_TYPE(PinchZoom, Component) {
  type.Field("MaxScale", &PinchZoom::MaxScale).Field("MinScale", &PinchZoom::MinScale);
}
QX_TYPE(Propertyobserver, Component) {}

namespace {

// Layouts are in floats; a hair over the rectangle still fits.
constexpr float kFitTolerance = 0.01f;

}  // namespace

// Tries whole sizes from the largest down. With limits 10 and 40 it lays the text out at most 30
// times, for 40 to 11, and then returns 10 unmeasured.
int ShrinkText::FittingSize(const Rect& rect) const {
  const Ref<Font>& used = font ? font : Font::Default();
  // A maximum below the minimum makes the loop start at the minimum, so it runs no pass and the
  // minimum is returned.
  const int largest = std::max(best_fit_max_size, best_fit_min_size);
  for (int size = largest; size > best_fit_min_size; --size) {
    const TextOptions options{{.size = static_cast<float>(size), .bold = bold},
                              rich_text,
                              wrap ? rect.width : kInfinity,
                              line_spacing};
    const Vector2 laid = LayOutText(text, *used, options).size;
    if (laid.y <= rect.height + kFitTolerance && laid.x <= rect.width + kFitTolerance) return size;
  }
  return best_fit_min_size;
}

void ShrinkText::Paint(UiPainter& painter, const Rect& rect) {
  // FittingSize dereferences the font, so a text with neither its own font nor a default one must
  // stop here.
  if (!(font ? font : Font::Default())) return;
  if (best_fit) {
    const int limits[2] = {best_fit_min_size, best_fit_max_size};
    if (text != fitted_text_ || rect.Size() != fitted_area_ ||
        !std::equal(limits, limits + 2, fitted_limits_)) {
      fitted_text_ = text;
      fitted_area_ = rect.Size();
      std::copy(limits, limits + 2, fitted_limits_);
      fitted_size_ = FittingSize(rect);
    }
    // With best fit on, a font size set elsewhere lasts only until the next paint.
    font_size = static_cast<float>(fitted_size_);
  }
  UiText::Paint(painter, rect);
}

int InputFieldExtend::GetLength() const { return static_cast<int>(ToUtf16(Text()).size()); }

// "AB12" passes; "1234", "ABCD", "AB-12" and an empty text do not. A byte of a non-ASCII character
// matches neither range and ends the test.
bool InputFocusPaste::IsPastable(std::string_view text) {
  bool letter = false, digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      letter = true;
    } else {
      return false;
    }
  }
  return letter && digit;
}

void InputFocusPaste::CopyString(bool is_empty) {
  if (!is_empty || !inputField) return;
  const std::string copied = Clipboard::Text();
  if (IsPastable(copied)) inputField->SetText(copied);
}

void InputFocusPaste::OnFocus(bool focused) {
  if (focused && inputField) CopyString(inputField->Text().empty());
}

void InputValidate::OnStart() {
  const Handle<UiInputField> field = Object().GetComponent<UiInputField>();
  if (!field) {
    Log::Error("InputValidate: {} needs an input field", Object().Name());
    return;
  }
  maxLimit = field->character_limit;
  if (maxLimit <= 0) return;
  field->validators.push_back(
      [self = Handle<InputValidate>(this)](const std::string& text, int index, char32_t added) -> char32_t {
        return self ? self->OnValidateChineseChar(text, index, added) : added;
      });
}

// With a limit of 6 and a CharLength of 2, three ideographs weigh 6 and are let in; a further "a"
// makes 7 and is refused.
char32_t InputValidate::OnValidateChineseChar(const std::string& text, int, char32_t added) const {
  std::string whole = text;
  AppendCodePoint(whole, added);
  int weight = 0;
  for (const char16_t unit : ToUtf16(whole)) weight += GetCharLength(unit);
  return weight > maxLimit ? 0 : added;
}

}  // namespace qx
