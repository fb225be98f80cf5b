/*
 * Passes each widget straight on to Dear ImGui, so widgets appear in the order of the calls.
 * Window, Overlay, Box and Tree run the caller's body between the library's opening and closing
 * calls, which places what it draws inside them. Text and tooltips first report their characters
 * to DebugPanels.
 */
#include "engine/graphics/panel.h"

#include <imgui.h>

#include "engine/graphics/debug_panels.h"

namespace qx {

void Panel::Window(const char* title, const Rect& place, bool* open, Body body) {
  ImGui::SetNextWindowPos({place.x, place.y}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({place.width, place.height}, ImGuiCond_FirstUseEver);
  // Begin gives false when the window is collapsed, and the body is skipped, but End must follow
  // either way. The same holds for a child's pair in Box.
  if (ImGui::Begin(title, open)) body();
  ImGui::End();
}

void Panel::Overlay(const char* name, const Vector2& position, Body body) {
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::SetNextWindowPos({position.x, position.y});
  ImGui::SetNextWindowBgAlpha(0.4f);
  if (ImGui::Begin(name, nullptr, kFlags)) body();
  ImGui::End();
}

void Panel::Box(const char* name, float height, Body body) {
  if (ImGui::BeginChild(name, {0, height}, true)) body();
  ImGui::EndChild();
}

void Panel::KeepAtBottom() {
  // Scrolls to the point reached so far, so call it after the box's lines are drawn.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1);
}

void Panel::SameLine() { ImGui::SameLine(); }

void Panel::Text(const std::string& text, const Color& color) {
  DebugPanels::NeedGlyphs(text);
  // Passing the text through "%s" keeps percent signs in it from being read as formats.
  ImGui::TextColored({color.r, color.g, color.b, color.a}, "%s", text.c_str());
}

void Panel::Tooltip(const std::string& text) {
  if (text.empty() || !ImGui::IsItemHovered()) return;
  DebugPanels::NeedGlyphs(text);
  ImGui::SetTooltip("%s", text.c_str());
}

bool Panel::Button(const char* label) { return ImGui::Button(label); }
bool Panel::Checkbox(const char* label, bool& value) { return ImGui::Checkbox(label, &value); }

bool Panel::Drag(const char* label, Vector3& value, float per_pixel) {
  return ImGui::DragFloat3(label, &value.x, per_pixel);
}

bool Panel::TextField(const char* label, std::span<char> text) {
  if (!label) ImGui::SetNextItemWidth(-1);
  // The "##" hides the label but still gives the field an ID.
  return ImGui::InputText(label ? label : "##text", text.data(), text.size(),
                          ImGuiInputTextFlags_EnterReturnsTrue);
}

void Panel::FocusNext() { ImGui::SetKeyboardFocusHere(); }

bool Panel::Tree(const Branch& branch, Body children) {
  const ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                                   (branch.is_leaf ? ImGuiTreeNodeFlags_Leaf : 0) |
                                   (branch.is_selected ? ImGuiTreeNodeFlags_Selected : 0);
  const bool unfolded = ImGui::TreeNodeEx(branch.id, flags, "%s", branch.label.c_str());
  // Asks about the last item, so it must come before the children draw theirs.
  const bool clicked = ImGui::IsItemClicked();
  if (unfolded) {
    children();
    ImGui::TreePop();
  }
  return clicked;
}

}  // namespace qx
