/*
 * Runs an ImGui frame on demand and turns its triangles into one overlay draw list. RunAll permits
 * panels, calls the components and then closes the frame if one was opened. Window and Overlay go
 * through OpenFrame, which starts the frame at the first panel and does nothing for later ones, so
 * a frame without panels never enters the library. The state that ties these steps together, with
 * the font texture and scratch buffers, is held in `panels`.
 */
#include "engine/graphics/debug_panel.h"

#include <imgui.h>

#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/graphics.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kFontPixels = 17;
// Bytes, not characters: Chinese characters of three bytes each in UTF-8 fit 341 times.
constexpr size_t kMaxTyped = 1024;

// Used both to set up the library's key map and to report held keys in each frame, so a key
// missing here never reaches it. The engine's key numbers serve as indices into KeysDown and must
// stay within that array.
constexpr std::pair<ImGuiKey, Key> kEditingKeys[] = {{ImGuiKey_Tab, Key::Tab},
                                                     {ImGuiKey_LeftArrow, Key::LeftArrow},
                                                     {ImGuiKey_RightArrow, Key::RightArrow},
                                                     {ImGuiKey_UpArrow, Key::UpArrow},
                                                     {ImGuiKey_DownArrow, Key::DownArrow},
                                                     {ImGuiKey_Delete, Key::Delete},
                                                     {ImGuiKey_Enter, Key::Return},
                                                     {ImGuiKey_Backspace, Key::Backspace},
                                                     {ImGuiKey_Escape, Key::Escape}};

struct Panels {
  // `may_open` holds only while the components are being called; `open` tells that a library frame
  // has begun and still has to be closed.
  bool may_open = false, open = false;
  Ref<Texture> font;
  std::shared_ptr<DrawList> list = std::make_shared<DrawList>();
  // Scratch for AddTriangles, kept here so that its room is reused from one command to the next.
  std::vector<DrawList::Vertex> vertices;
  std::vector<uint32_t> indices;
  bool wants_mouse = false, wants_keys = false;
};
Panels& panels = *new Panels;

// The library counts y from the top; the same sum leads there and back.
float Flipped(float y) { return static_cast<float>(Screen::Height()) - y; }
ImVec4 ToLibrary(const Color& color) { return {color.r, color.g, color.b, color.a}; }

// Runs once, before the first library frame. OpenFrame takes a missing font texture as the sign
// that it has not run yet.
void CreateContext() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Keeps the library from saving window places to a file, so they last only as long as the
  // process.
  io.IniFilename = nullptr;
  for (const auto& [meaning, key] : kEditingKeys) io.KeyMap[meaning] = static_cast<int>(key);
  // If the file does not exist no font is added, and the library falls back on its built-in one
  // when the pixels are asked for.
  if (const std::string font = Device::Setting("font", kFontFile); FileExists(font)) {
    ImFontConfig config;
    config.OversampleH = 1;
    io.Fonts->AddFontFromFileTTF(font.c_str(), kFontPixels, &config,
                                 io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  Image image(width, height);
  // The atlas owns `pixels`, so they are copied into the image. Both sides hold width times height
  // pixels of four bytes.
  std::memcpy(static_cast<void*>(image.pixels.data()), pixels, image.pixels.size() * sizeof(Color32));
  panels.font = MakeAsset<Texture>(std::move(image));
}

void OpenFrame() {
  if (!panels.may_open) throw Error("debug panels can only be shown from OnDebugPanel");
  // NewFrame may run only once per frame: the first panel gets past this line, and later ones
  // return here.
  if (std::exchange(panels.open, true)) return;
  if (!panels.font) CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // The library needs a step above zero, which a frame without elapsed time would not give.
  io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
  io.MousePos = {Input::MousePosition().x, Flipped(Input::MousePosition().y)};
  io.MouseWheel = Input::Scroll();
  for (int button = 0; button < 3; ++button) io.MouseDown[button] = Input::IsMouseHeld(button);
  for (const auto& [meaning, key] : kEditingKeys) io.KeysDown[static_cast<int>(key)] = Input::IsHeld(key);
  // TakeCodePoint shortens the view by what it reads, which is what ends the loop.
  for (std::string_view typed = Input::TypedText(); !typed.empty();)
    io.AddInputCharacter(TakeCodePoint(typed));
  ImGui::NewFrame();
}

void AddTriangles(const ImDrawList& source, const ImDrawCmd& command) {
  panels.indices.assign(source.IdxBuffer.Data + command.IdxOffset,
                        source.IdxBuffer.Data + command.IdxOffset + command.ElemCount);
  // minmax needs at least one element.
  if (panels.indices.empty()) return;
  const auto [low, high] = std::ranges::minmax(panels.indices);
  // Commands share their source's vertex buffer, so only the stretch this one uses is passed on,
  // with indices counted from its start. Indices 40, 41 and 42 become 0, 1 and 2, with three
  // vertices copied.
  for (uint32_t& index : panels.indices) index -= low;
  panels.vertices.clear();
  for (const ImDrawVert& v : std::span(source.VtxBuffer.Data + low, high - low + 1))
    panels.vertices.push_back(
        {{v.pos.x, Flipped(v.pos.y), 0}, {v.uv.x, v.uv.y}, std::bit_cast<Color32>(v.col)});
  // The library gives left, top, right and bottom, counted from the top. On a screen 720 high,
  // (10, 20, 110, 70) becomes a Rect at (10, 650), 100 wide and 50 high.
  const ImVec4& clip = command.ClipRect;
  panels.list->Add(
      {.texture = panels.font, .clip = Rect{clip.x, Flipped(clip.w), clip.z - clip.x, clip.w - clip.y}},
      panels.vertices, panels.indices);
}

void CloseFrame() {
  ImGui::Render();
  panels.wants_mouse = ImGui::GetIO().WantCaptureMouse;
  panels.wants_keys = ImGui::GetIO().WantTextInput;
  // Emptied just before refilling, since the same list is handed over in each frame that shows
  // panels.
  panels.list->Clear();
  const ImDrawData& data = *ImGui::GetDrawData();
  for (const ImDrawList* source : std::span(data.CmdLists, data.CmdListsCount)) {
    for (const ImDrawCmd& command : source->CmdBuffer) AddTriangles(*source, command);
  }
  Graphics::DrawOverlay(panels.list, std::numeric_limits<int>::max());
}

// The library takes an empty name for a fault, and hides what follows "##".
std::string IdOf(const std::string& label) { return label + "##panel"; }

}  // namespace

void DebugPanel::RunAll() {
  panels.may_open = true;
  FrameLoop::RunDebugPanels();
  // Cleared before CloseFrame sets them anew, so that they fall back to false in a frame that
  // shows no panel.
  panels.may_open = panels.wants_mouse = panels.wants_keys = false;
  if (std::exchange(panels.open, false)) CloseFrame();
}

void DebugPanel::Window(const std::string& title, const Rect& place, FunctionRef<void(DebugPanel&)> fill) {
  OpenFrame();
  // The library places a window by its top left corner. With the place {20, 400, 240, 120} on a
  // screen 720 high, the upper edge is at 520 and the window is put at y 200.
  ImGui::SetNextWindowPos({place.x, Flipped(place.Max().y)}, ImGuiCond_Once);
  ImGui::SetNextWindowSize({place.width, place.height}, ImGuiCond_Once);
  DebugPanel panel;
  if (ImGui::Begin(IdOf(title).c_str(), nullptr, place.width > 0 ? 0 : ImGuiWindowFlags_AlwaysAutoResize))
    Guarded([&] { fill(panel); });
  // The library wants End after each Begin, even when Begin returns false for a collapsed window,
  // so this stands outside the condition.
  ImGui::End();
}

void DebugPanel::Overlay(const Vector2& position, std::string_view text, const Color& color) {
  // Returns before OpenFrame, so empty text alone does not start a library frame.
  if (text.empty()) return;
  OpenFrame();
  ImGui::GetBackgroundDrawList()->AddText({position.x, Flipped(position.y)},
                                          ImGui::GetColorU32(ToLibrary(color)), text.data(),
                                          text.data() + text.size());
}

bool DebugPanel::WantsMouse() { return panels.wants_mouse; }
bool DebugPanel::WantsKeys() { return panels.wants_keys; }

void DebugPanel::Label(std::string_view text, const Color& color) {
  ImGui::PushStyleColor(ImGuiCol_Text, ToLibrary(color));
  // Takes the text as it is, so a percent sign is harmless, and by its two ends, so it needs no
  // closing zero.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

bool DebugPanel::Button(const std::string& label) { return ImGui::Button(IdOf(label).c_str()); }
bool DebugPanel::Toggle(const std::string& label, bool& value) {
  return ImGui::Checkbox(IdOf(label).c_str(), &value);
}
void DebugPanel::SameLine() { ImGui::SameLine(); }

bool DebugPanel::Slider(const std::string& label, float& value, float min, float max) {
  return ImGui::SliderFloat(IdOf(label).c_str(), &value, min, max);
}

bool DebugPanel::TextField(const std::string& label, std::string& text) {
  // The library writes into the string's own memory, so it is widened first. "hello" grows from 5
  // to 1024 bytes padded with zeros, and the size passed on is 1025, counting the string's closing
  // zero. Afterwards the length is cut back to the first zero.
  text.resize(std::max(text.size(), kMaxTyped));
  const bool entered = ImGui::InputText(IdOf(label).c_str(), text.data(), text.size() + 1,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
  text.resize(std::strlen(text.c_str()));
  return entered;
}

}  // namespace qx
