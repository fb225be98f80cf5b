/*
 * Polls keyboard and mouse once a frame and turns them into calls on the build manager's builder.
 * The mode is read from the builder itself, so a key that changes it decides what the mouse does
 * in the same frame. The wheel and the on-screen buttons share SelectedIndex, which picks a
 * template by its place in the manager's PieceTemplates.
 */
#include "building/builder/builder_desktop_input.h"

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "engine/canvas/ui_events.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"

namespace qx {

using Building::Builder::BuilderDesktopInput;

QX_TYPE(BuilderDesktopInput, Component) {
  using D = BuilderDesktopInput;
  type.Field("UseShortcuts", &D::UseShortcuts).Field("UIBlocking", &D::UIBlocking);
  type.Field("BuilderPlacementModeKey", &D::BuilderPlacementModeKey);
  type.Field("BuilderDestructionModeKey", &D::BuilderDestructionModeKey);
  type.Field("BuilderValidateModeKey", &D::BuilderValidateModeKey).Field("SelectedIndex", &D::SelectedIndex);
}

namespace Building::Builder {

namespace {

// The header's key defaults are the bare numbers 8 and 21; if Key is renumbered, the build stops
// here instead of the shortcuts quietly moving.
static_assert(static_cast<int>(Key::E) == 8 && static_cast<int>(Key::R) == 21);

BuilderBehaviour* Builder() { return BuildManager::Instance().BuilderBehaviourInstance.Get(); }

// Undoes MouseButton: -1 gives button 0 and -2 gives button 1, as -1 - (-2) = 1. Codes from 0 up
// are keys.
bool WentDown(int32_t code) {
  if (code < 0) return Input::WasMousePressed(-1 - code);
  return Input::WasPressed(static_cast<Key>(code));
}

// Signed, so that count - 1 is -1 for an empty registry rather than a huge unsigned number.
int TemplateCount() { return static_cast<int>(BuildManager::Instance().PieceTemplates.size()); }

}  // namespace

void BuilderDesktopInput::Update() {
  BuilderBehaviour* builder = Builder();
  if (!builder) return;
  if (UseShortcuts) {
    if (WentDown(BuilderPlacementModeKey)) builder->ChangeMode(BuildMode::Placement);
    if (WentDown(BuilderDestructionModeKey)) builder->ChangeMode(BuildMode::Editor);
    // In placement the wheel turns the preview instead, and the selection is not requested anew.
    if (builder->CurrentMode != BuildMode::Placement) UpdateTemplateSelection();
  }
  switch (builder->CurrentMode) {
    case BuildMode::Editor:
      if (IsPointerOverUIElement()) return;
      if (WentDown(BuilderValidateModeKey) && builder->CurrentEditorPreview) builder->DestroyTemplate();
      break;
    case BuildMode::Placement:
      if (IsPointerOverUIElement()) return;
      if (Input::Scroll() > 0) builder->RotatePreview(true);
      if (Input::Scroll() < 0) builder->RotatePreview(false);
      break;
    default:
      break;
  }
}

// Wraps at both ends: with five templates, next from 4 gives 0 and back from 0 gives 4. With none,
// back from 0 gives -1, which SelectAt refuses.
void BuilderDesktopInput::Step(bool next, bool select) {
  const int count = TemplateCount();
  if (next) {
    SelectedIndex = SelectedIndex < count - 1 ? SelectedIndex + 1 : 0;
  } else {
    SelectedIndex = SelectedIndex >= 1 ? SelectedIndex - 1 : count - 1;
  }
  if (select) SelectAt(SelectedIndex);
}

void BuilderDesktopInput::SelectAt(int index) const {
  BuilderBehaviour* builder = Builder();
  if (!builder || index < 0 || index >= TemplateCount()) return;
  const auto& [pieceDataID, piece] = *std::next(BuildManager::Instance().PieceTemplates.begin(), index);
  // An entry whose piece is gone is still requested, by its map key.
  builder->SelectTemplate(piece ? piece->PieceDataID : pieceDataID, 0, nullptr);
}

void BuilderDesktopInput::UpdateTemplateSelection() {
  if (!Builder()) return;
  const float wheel = Input::Scroll();
  // Step is told not to select, as SelectAt below does so in this frame whether or not the wheel
  // moved.
  if (wheel > 0) Step(true, false);
  if (wheel < 0) Step(false, false);
  if (SelectedIndex == -1 || TemplateCount() == 0) return;
  SelectAt(SelectedIndex);
}

// Neither the locked cursor nor a missing event system can happen here: nothing locks the cursor (see
// GameUtil::LockMouseLockState), and the interface's events are always running.
bool BuilderDesktopInput::IsPointerOverUIElement() const {
  if (!UIBlocking) return false;
  return static_cast<bool>(UiEvents::Hit(Input::MousePosition()));
}

void BuilderDesktopInput::DoPlacement() {
  if (BuilderBehaviour* builder = Builder()) builder->ChangeMode(BuildMode::Placement);
}

void BuilderDesktopInput::DoPlaceTemplate() {
  if (BuilderBehaviour* builder = Builder()) builder->PlaceTemplate();
}

void BuilderDesktopInput::DoChannel() {
  if (BuilderBehaviour* builder = Builder()) builder->ChangeMode(BuildMode::None);
}

void BuilderDesktopInput::DODestruction() {
  if (BuilderBehaviour* builder = Builder()) builder->ChangeMode(BuildMode::Editor);
}

// Selects at once, since Update does not follow SelectedIndex in placement or with UseShortcuts
// off.
void BuilderDesktopInput::DOChangeLast() {
  if (Builder()) Step(false, true);
}

void BuilderDesktopInput::DoChangeNext() {
  if (Builder()) Step(true, true);
}

}  // namespace Building::Builder
}  // namespace qx
