/*
 * Turns the calls of UiEvents into control state, and shows that state through linked graphics,
 * rectangles and labels. A press or drag on a slider becomes a share of its track and goes to
 * SetValue; keys typed into a field being edited go through TakeKeys to SetText. Both setters
 * store first, then redraw with Show, and raise their event last and only on a change, so
 * listeners find everything up to date.
 */
#include "engine/canvas/ui_controls.h"

#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(UiControl, Component) {
  type.Field("interactable", &UiControl::interactable).Field("target", &UiControl::target);
  type.Field("hoverTint", &UiControl::hover_tint).Field("pressedTint", &UiControl::pressed_tint);
  type.Field("disabledTint", &UiControl::disabled_tint);
}

QX_TYPE(UiButton, UiControl) {}

QX_TYPE(UiSlider, UiControl) {
  type.Field("value", &UiSlider::value_);
  type.Field("minValue", &UiSlider::min_value).Field("maxValue", &UiSlider::max_value);
  type.Field("wholeNumbers", &UiSlider::whole_numbers).Field("vertical", &UiSlider::vertical);
  type.Field("fill", &UiSlider::fill).Field("handle", &UiSlider::handle);
}

QX_TYPE(UiInputField, UiControl) {
  type.Field("text", &UiInputField::text_).Field("label", &UiInputField::label);
  type.Field("placeholder", &UiInputField::placeholder);
  type.Field("characterLimit", &UiInputField::character_limit).Field("password", &UiInputField::password);
}

bool UiControl::IsInteractable() const {
  bool allowed = interactable;
  Object().WalkComponents(SceneObject::Scope::Ancestors, Inactive::Include, [&](Component& component) {
    // One enabled group with its flag off is enough to refuse. A disabled group holds nothing
    // back.
    if (const auto* group = dynamic_cast<UiGroup*>(&component))
      allowed &= group->interactable || !group->IsEnabled();
    return allowed;
  });
  return allowed;
}

void UiControl::OnCreate() {
  if (!target) target = Object().GetComponent<UiGraphic>();
}

void UiControl::LateUpdate() {
  constexpr float kTintRate = 20;  // Share of the remaining way, a second.
  if (!target) return;
  // The first state that applies wins, so a held press keeps its tint when the pointer slides off.
  const Color wanted = !IsInteractable() ? disabled_tint
                       : pressed_        ? pressed_tint
                       : hovered_        ? hover_tint
                                         : kWhite;
  // In a frame of 0.01 seconds the share is 0.2, so a channel at 1 heading for 0.7 goes to 0.94,
  // then 0.892.
  target->tint = Lerp(target->tint, wanted, kTintRate * Time::UnscaledDelta());
}

void UiButton::OnPointerClick(PointerEvent&) {
  // UiEvents asks only whether the component is running, so interactability has to be tested here.
  if (IsInteractable()) on_click();
}

void UiSlider::SetValue(float value) {
  // A track of no width can yield NaN. Once stored it would differ even from itself, and each call
  // would raise the event.
  if (std::isnan(value)) return;
  const float before = value_;
  value_ = Clamp(whole_numbers ? RoundHalfToEven(value) : value, min_value, max_value);
  Show();
  if (value_ != before) on_value_changed(value_);
}

void UiSlider::Show() {
  const float share = InverseLerp(min_value, max_value, value_);
  const Vector2 end = vertical ? Vector2(1, share) : Vector2(share, 1);
  // On a horizontal slider from 0 to 10, a value of 4 anchors the fill from (0, 0) to (0.4, 1),
  // and the handle from (0.4, 0) to (0.4, 1).
  if (fill) fill->SetAnchors(Vector2(0), end);
  if (handle) handle->SetAnchors(vertical ? Vector2(0, share) : Vector2(share, 0), end);
}

void UiSlider::OnPointerDown(PointerEvent& event) {
  UiControl::OnPointerDown(event);
  OnDrag(event);
}

void UiSlider::OnDrag(PointerEvent& event) {
  // The anchors that Show sets are shares of the parent's rectangle, so the pointer is measured
  // against that parent. Past the ends of the track SetValue clamps the result.
  const Handle<UiRect> moving = handle ? handle : fill;
  const Handle<SceneObject> holder = moving ? moving->Object().Parent() : Object();
  const Handle<UiRect> track = holder ? holder->GetComponent<UiRect>() : nullptr;
  if (!track || !IsInteractable()) return;
  const Rect area = track->LocalRect();
  const Vector2 share = (track->ScreenToLocal(event.position) - area.Min()) / area.Size();
  SetValue(Lerp(min_value, max_value, vertical ? share.y : share.x));
}

namespace {

std::u32string Characters(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += TakeCodePoint(text);
  return characters;
}

std::string Encoded(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) AppendCodePoint(text, character);
  return text;
}

}  // namespace

void UiInputField::SetText(std::string_view text) {
  std::u32string characters = Characters(text);
  if (character_limit > 0) characters = characters.substr(0, static_cast<size_t>(character_limit));
  const std::string before = std::exchange(text_, Encoded(characters));
  // Needed for an unchanged text too, since TakeKeys may have moved just the caret.
  Show();
  if (text_ != before) on_value_changed(text_);
}

void UiInputField::OnSelect(bool selected) {
  const bool was_editing = std::exchange(editing_, selected && IsInteractable());
  caret_ = Characters(text_).size();
  Show();
  if (was_editing && !editing_) on_end_edit(text_);
}

void UiInputField::OnDisable() {
  UiControl::OnDisable();
  // Cleared before deselecting, so that OnSelect finds no edit to end and on_end_edit stays
  // silent.
  editing_ = false;
  if (UiEvents::Selected() == &Object()) UiEvents::Select(nullptr);
}

void UiInputField::Update() {
  if (!editing_) return;
  // Comes first, so that what was typed in the same frame as Return is in the text that
  // on_end_edit gets.
  TakeKeys();
  if (Input::WasPressed(Key::Return) || Input::WasPressed(Key::Escape)) UiEvents::Select(nullptr);
}

void UiInputField::TakeKeys() {
  std::u32string characters = Characters(text_);
  // SetText may have shortened the text since the last frame, and inserting or erasing past the
  // end would throw.
  caret_ = std::min(caret_, characters.size());
  for (const char32_t typed : Characters(Input::TypedText())) {
    const bool is_full = character_limit > 0 && std::ssize(characters) >= character_limit;
    if (typed < ' ' || is_full) continue;
    if (const char32_t added = Validate(characters, typed)) characters.insert(caret_++, 1, added);
  }
  // With "abc" and the caret at 2, this removes "b" and leaves the caret at 1. Delete, below,
  // removes nothing when the caret is at the end.
  if (Input::WasPressed(Key::Backspace) && caret_ > 0) characters.erase(--caret_, 1);
  if (Input::WasPressed(Key::Delete)) characters.erase(caret_, 1);
  if (Input::WasPressed(Key::LeftArrow) && caret_ > 0) --caret_;
  if (Input::WasPressed(Key::RightArrow) && caret_ < characters.size()) ++caret_;
  SetText(Encoded(characters));
}

char32_t UiInputField::Validate(const std::u32string& characters, char32_t typed) const {
  if (validators.empty()) return typed;
  const std::string text = Encoded(characters);
  for (const Validator& validator : validators) {
    if (!validator || !typed) continue;
    typed = validator(text, static_cast<int>(caret_), typed);
  }
  return typed;
}

void UiInputField::Show() {
  if (placeholder) placeholder->SetActive(text_.empty() && !editing_);
  if (!label) return;
  std::u32string shown = Characters(text_);
  if (password) shown.assign(shown.size(), '*');
  // Comes after the masking, or the caret would become a star too. The min is for SetText, which
  // can shorten the text while caret_ still holds its old place.
  if (editing_) shown.insert(std::min(caret_, shown.size()), 1, '|');
  // What the player types is never markup.
  label->rich_text = false;
  label->text = Encoded(shown);
}

}  // namespace qx
